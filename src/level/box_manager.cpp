/*
 * Supplies box colliders from a stock of switched-off children. AddBox works out a box's place,
 * size and facing from a matrix, takes the first free child and moves it under the caller's
 * object; ReleaseBox brings it back. The manager's child list is itself the free list, so nothing
 * else may be parented under it.
 */
#include "level/box_manager.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/game.h"

namespace level {

namespace {
engine::Ref<BoxManager> s_instance;
}  // namespace

void BoxManager::Describe(engine::Type<BoxManager>&) {}

BoxManager* BoxManager::Instance() {
    if (s_instance) return s_instance.Get();
    Game* game = Game::Instance();
    if (!game) return nullptr;
    s_instance = &game->GetScene()->CreateObject("BoxManager").AddComponent<BoxManager>();
    return s_instance.Get();
}

BoxManager* BoxManager::Existing() { return s_instance.Get(); }

void BoxManager::MakeBatch() {
    // With no release in between, the total made grows 350, 366, 382.
    int32_t count = boxesCreated == 0 ? kFirstBatch : kLaterBatch;
    for (int32_t i = 0; i < count; ++i) {
        engine::SceneObject& box = GetScene()->CreateObject("Box", &Owner());
        box.SetActive(false);
        box.AddComponent<engine::BoxCollider>();
        box.AddComponent<engine::RigidBody>().SetIsKinematic(true);
        ++boxesCreated;
    }
}

engine::SceneObject* BoxManager::AddBox(engine::SceneObject& parent, int layer, const std::string& tag,
                                        const engine::Mat4& matrix, const engine::Vec3& center,
                                        const engine::Vec3& size, float maxXPos) {
    auto at = [&](const engine::Vec3& p) { return engine::Vec3(matrix * engine::Vec4(p, 1.0f)); };
    // The centre and a point one full size along each axis are transformed; the distances between
    // them are the box's size with the matrix's scale included. A size of (2, 1, 4) under a
    // uniform scale of 1.5 gives (3, 1.5, 6).
    engine::Vec3 c0 = at(center);
    engine::Vec3 cx = at(center + engine::Vec3(size.x, 0.0f, 0.0f));
    engine::Vec3 cy = at(center + engine::Vec3(0.0f, size.y, 0.0f));
    engine::Vec3 cz = at(center + engine::Vec3(0.0f, 0.0f, size.z));
    engine::Vec3 extents{glm::length(cx - c0), glm::length(cy - c0), glm::length(cz - c0)};
    // Written as a negated test so that NaN is refused too. Both refusals come before a box is
    // taken, so they use up no stock.
    if (!(extents.x > 0.0f && extents.y > 0.0f && extents.z > 0.0f)) return nullptr;
    if (maxXPos > 0.0f && std::abs(c0.x) >= maxXPos) return nullptr;
    if (Owner().ChildCount() == 0) MakeBatch();
    engine::SceneObject& box = Owner().Child(0);
    box.SetLocalPosition(c0);
    box.SetLocalScale(extents);
    box.SetLocalRotation(engine::math::LookRotation(cz - c0, cy - c0));
    box.SetParent(&parent, false);
    box.SetLayer(layer);
    box.SetActive(true);
    box.SetTag(tag);
    ++boxesInUse;
    return &box;
}

// Pass only a box that AddBox returned, and once: each call lowers the count in use.
void BoxManager::ReleaseBox(engine::SceneObject* box) {
    if (!box) return;
    box->SetActive(false);
    box->SetParent(&Owner(), false);
    --boxesInUse;
}

}  // namespace level
