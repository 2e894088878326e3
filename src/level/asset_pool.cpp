/*
 * Recycles instances of templates instead of making and destroying them. Taking an instance marks
 * it in use; switching it off runs OnDisable, which hands it to its pool, where it waits in the
 * idle queue. Its move under the pool's holder is queued separately in the container, and happens
 * when that queue is emptied.
 */
#include "level/asset_pool.h"

#include "engine/assets/template.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/game.h"

namespace level {

namespace {

engine::Ref<AssetPoolContainer> s_container;

engine::Scene* CurrentScene() {
    Game* game = Game::Instance();
    return game ? game->GetScene() : nullptr;
}

}  // namespace

void PoolableAsset::Describe(engine::Type<PoolableAsset>& type) {
    type.Field("rigidBodyToReset", &PoolableAsset::rigidBodyToReset);
}

// A body is stopped first, so that the next user does not inherit the speed it had when released.
void PoolableAsset::OnDisable() {
    if (engine::RigidBody* body = rigidBodyToReset.Get()) {
        body->SetVelocity(engine::Vec3(0.0f));
        body->SetAngularVelocity(engine::Vec3(0.0f));
    }
    if (AssetPool* p = pool.Get()) p->DeactivateAsset(*this);
}

void AssetPool::Describe(engine::Type<AssetPool>&) {}

AssetPool* AssetPool::GetOrCreateAssetPoolForAsset(const engine::Template* baseAsset) {
    AssetPoolContainer* container = AssetPoolContainer::Instance();
    if (!baseAsset || !container) return nullptr;
    auto it = container->pools.find(baseAsset);
    // The reference can be empty when the pool's object has been destroyed; a new pool then
    // replaces it in the map.
    if (it != container->pools.end() && it->second) return it->second.Get();
    engine::SceneObject& holder =
        container->GetScene()->CreateObject(baseAsset->Root().Name() + "_Pool", &container->Owner());
    holder.SetActive(false);
    auto& pool = holder.AddComponent<AssetPool>();
    pool.baseAsset = baseAsset;
    container->pools[baseAsset] = &pool;
    return &pool;
}

engine::SceneObject* AssetPool::InstantiateNewPoolableAsset() {
    PoolableAsset* taken = nullptr;
    while (!inactivePool.empty() && !taken) {
        PoolableAsset* p = inactivePool.front().Get();
        inactivePool.pop_front();
        // Entries whose object is gone, or which are in use, are dropped from the queue on the way
        // to the first free one.
        if (p && !p->isActive) taken = p;
    }
    const engine::SceneObject& original = baseAsset->Root();
    if (!taken) {
        // Made inside the switched-off holder, so that it starts off whatever the template says.
        engine::SceneObject& copy = GetScene()->Instantiate(original, &Owner());
        copy.SetActive(false);
        taken = copy.GetComponent<PoolableAsset>();
        if (!taken) taken = &copy.AddComponent<PoolableAsset>();
        // Set only after the copy is switched off, so that switching it off cannot hand it to this
        // pool before it has been taken.
        taken->pool = this;
        ++copiesMade;
    }
    engine::SceneObject& o = taken->Owner();
    // The last user may have scaled or turned the instance. Its position is not reset, so the
    // caller must set it.
    o.SetLocalScale(original.LocalScale());
    o.SetLocalRotation(original.LocalRotation());
    taken->isActive = true;
    return &o;
}

void AssetPool::DeactivateAsset(PoolableAsset& asset) {
    if (!asset.isActive) return;
    // Cleared before switching off, because that can run OnDisable and come back here; the check
    // above then ends the second call, and the instance is queued once.
    asset.isActive = false;
    asset.Owner().SetActive(false);
    AssetPoolContainer::DetatchParent(asset);
    inactivePool.emplace_back(&asset);
}

void AssetPoolContainer::Describe(engine::Type<AssetPoolContainer>&) {}

AssetPoolContainer* AssetPoolContainer::Instance() {
    if (s_container) return s_container.Get();
    engine::Scene* scene = CurrentScene();
    if (!scene) return nullptr;
    engine::SceneObject& o = scene->CreateObject("Pools");
    scene->KeepAcrossLoads(o);
    s_container = &o.AddComponent<AssetPoolContainer>();
    return s_container.Get();
}

void AssetPoolContainer::DetatchParent(PoolableAsset& asset) {
    if (AssetPoolContainer* c = Instance()) c->objectsThatHaventDetatchedThereParents.emplace_back(&asset);
}

void AssetPoolContainer::AttachObjectsToTherePool(bool now) {
    // Reads the reference rather than calling Instance(), so that having nothing to move does not
    // create the container.
    AssetPoolContainer* c = s_container.Get();
    if (!c) return;
    if (!now) {
        c->isQueued = true;
        return;
    }
    c->isQueued = false;
    // Each entry leaves the queue before it is checked. An instance released, taken and released
    // again before this runs has two entries, and the second only sets the same parent again.
    while (!c->objectsThatHaventDetatchedThereParents.empty()) {
        PoolableAsset* p = c->objectsThatHaventDetatchedThereParents.front().Get();
        c->objectsThatHaventDetatchedThereParents.pop_front();
        // One taken again since it was queued is in use: it stays where its new owner put it.
        if (!p || p->isActive || !p->ownerPool()) continue;
        p->Owner().SetActive(false);
        p->Owner().SetParent(&p->ownerPool()->Owner(), false);
    }
}

size_t AssetPoolContainer::CopyCount() {
    AssetPoolContainer* c = s_container.Get();
    if (!c) return 0;
    size_t n = 0;
    // Counts copies ever made, so the number does not fall when a copy is destroyed; only a pool
    // that is itself gone drops out.
    for (const auto& [base, pool] : c->pools)
        if (pool) n += pool->CopyCount();
    return n;
}

void AssetPoolContainer::OnAfterFrame() { AttachObjectsToTherePool(true); }

bool ReleaseObject(engine::SceneObject& object) {
    PoolableAsset* pooled = object.GetComponent<PoolableAsset>();
    bool wasActive = object.ActiveSelf();
    // Switching it off hands a pooled object back to its pool.
    object.SetActive(false);
    if (pooled && pooled->ownerPool()) {
        // An instance that was already off, such as one taken but never switched on, gets no
        // hand-back from the switch above, so it is returned directly.
        if (!wasActive && pooled->isActive) pooled->ownerPool()->DeactivateAsset(*pooled);
        return true;
    }
    if (engine::Scene* scene = object.GetScene()) scene->Destroy(object);
    return false;
}

}  // namespace level
