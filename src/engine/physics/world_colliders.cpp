// Colliders: which holder carries each one, the Bullet shapes built from them, and following their objects.

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_internal.h"
#include "engine/platform/log.h"

namespace engine {

namespace {
// Bullet's rounding of convex shapes. Boxes take it from inside; hulls are shrunk by it first, so sizes hold.
constexpr float kMargin = 0.04f;
constexpr float kMinExtent = 1e-3f;  // half a millimetre: smaller makes no sensible shape
// Limits the shrinking to this fraction of the hull's inner radius, so thin hulls do not vanish:
// with an inner radius of 0.1 the faces move in by 0.025 at most, not by the full margin.
constexpr float kHullShrinkClamp = 0.25f;

std::unique_ptr<btCollisionShape> BoxShape(const BoxCollider& c, const Vec3& scale) {
    Vec3 half = glm::max(glm::abs(c.Size() * scale) * 0.5f, Vec3(kMinExtent));
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // The margin is at most half the thinnest half extent, which leaves a core inside it. A half
    // extent of 0.02 gets a margin of 0.01; from 0.08 upwards it is the full 0.04.
    shape->setMargin(std::min(kMargin, 0.5f * std::min({half.x, half.y, half.z})));
    return shape;
}

// The radius follows the larger of the two scales across the axis, the height the scale along it.
// Radius 0.5 and height 2 along Y under scale (2, 3, 1) give radius 1 and a total height of 6.
std::unique_ptr<btCollisionShape> CapsuleShape(const CapsuleCollider& c, const Vec3& scale) {
    int axis = static_cast<int>(c.GetDirection());
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float radius = std::max(c.Radius() * across, kMinExtent);
    // Bullet wants the distance between the cap centres, not the total height: 6 - 2 * 1 = 4 in
    // that case. A capsule shorter than its two caps gets 0 and becomes a sphere.
    float straight = std::max(0.0f, c.Height() * scale[axis] - 2.0f * radius);
    switch (c.GetDirection()) {
        case CapsuleCollider::Direction::X: return std::make_unique<btCapsuleShapeX>(radius, straight);
        case CapsuleCollider::Direction::Y: return std::make_unique<btCapsuleShape>(radius, straight);
        case CapsuleCollider::Direction::Z: return std::make_unique<btCapsuleShapeZ>(radius, straight);
    }
    return nullptr;
}

// Builds a convex hull of the scaled points, or returns null when they cannot enclose a volume.
// The scale is baked into the points, so Bullet's own shape scaling stays at one.
std::unique_ptr<btCollisionShape> HullShape(const MeshCollider& c, const Vec3& scale) {
    if (c.Points().size() < 4) return nullptr;
    std::vector<Vec3> points;
    points.reserve(c.Points().size());
    for (const Vec3& p : c.Points()) points.push_back(p * scale);
    btConvexHullComputer hull;
    // Returns how far the faces were really moved in, which the clamp may make less than kMargin,
    // or a negative number when the shrinking fails. Using that same amount as the margin brings
    // the surface back to its original size.
    float shrunk = hull.compute(&points[0].x, sizeof(Vec3), static_cast<int>(points.size()), kMargin, kHullShrinkClamp);
    if (hull.vertices.size() < 4 || shrunk < 0.0f) return nullptr;
    auto shape = std::make_unique<btConvexHullShape>();
    // The false puts off the bounds, which are then computed once after the last point.
    for (int i = 0; i < hull.vertices.size(); ++i) shape->addPoint(hull.vertices[i], false);
    shape->recalcLocalAabb();
    shape->setMargin(shrunk);
    return shape;
}

// Picks the Bullet shape for a collider. A null result is an expected outcome: RebuildHolder warns
// and leaves the collider without a child.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, const Vec3& scale) {
    switch (c.GetShape()) {
        case Collider::Shape::Box: return BoxShape(static_cast<const BoxCollider&>(c), scale);
        case Collider::Shape::Sphere: {
            // A sphere cannot be stretched, so the largest axis wins: radius 0.5 under scale (1,
            // 2, 1) becomes 1.
            float s = std::max({scale.x, scale.y, scale.z});
            float radius = std::max(static_cast<const SphereCollider&>(c).Radius() * s, kMinExtent);
            return std::make_unique<btSphereShape>(radius);
        }
        case Collider::Shape::Capsule: return CapsuleShape(static_cast<const CapsuleCollider&>(c), scale);
        case Collider::Shape::ConvexHull: return HullShape(static_cast<const MeshCollider&>(c), scale);
    }
    return nullptr;
}

// Sizes ignore mirroring: a scale of -2 counts as 2. RebuildHolder stores this value and
// PollColliders compares against it, so both must get it from here.
Vec3 ScaleOf(const SceneObject& o) { return glm::abs(o.LossyScale()); }

/// The farthest corner of the box Bullet gives the shape in its own frame: every point of the shape is within it,
/// however the shape is turned.
float ReachOf(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    return glm::length(glm::max(glm::abs(ToVec3(lo)), glm::abs(ToVec3(hi))));
}
}  // namespace

// Registers the collider and nothing more. ResolveAttachments picks its holder later, and the
// shape comes when that holder is rebuilt.
void PhysicsWorld::Impl::AddCollider(Collider& component) {
    auto record = std::make_unique<ColliderRecord>();
    record->world = this;
    record->component = &component;
    component.record = record.get();
    colliders.push_back(std::move(record));
    attachmentsDirty = true;
}

void PhysicsWorld::Impl::RemoveCollider(Collider& component) {
    ColliderRecord* r = component.record;
    if (!r) return;
    // Must come before the record is freed: it takes the record out of the holder's members and,
    // for a collider without a body, removes its own holder from the world.
    Attach(*r, nullptr);
    std::erase_if(colliders, [r](const auto& p) { return p.get() == r; });
    component.record = nullptr;
}

// Drops every ignored pair that names this collider. A key packs two 32 bit serials, so both
// halves are compared.
void PhysicsWorld::Impl::ForgetCollider(uint32_t serial) {
    if (ignoredPairs.empty()) return;
    ignoredPairs.EraseIf([serial](uint64_t key) {
        return static_cast<uint32_t>(key >> 32) == serial || static_cast<uint32_t>(key) == serial;
    });
}

// Makes the holder of a collider that has no body. The null body is what marks it as immovable for
// MayTouch and VelocityAt. The user pointer stays good because the Holder is on the heap and only
// its unique_ptr moves.
std::unique_ptr<Holder> PhysicsWorld::Impl::MakeStaticHolder(bool trigger) {
    auto h = std::make_unique<Holder>(trigger ? Holder::Kind::Trigger : Holder::Kind::Static, nullptr, this);
    h->object = std::make_unique<btCollisionObject>();
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    h->object->setCollisionFlags(flags);
    h->object->setFriction(kFriction);
    h->object->forceActivationState(ISLAND_SLEEPING);
    h->object->setUserPointer(h.get());
    h->compound = std::make_unique<btCompoundShape>();
    h->object->setCollisionShape(h->compound.get());
    return h;
}

// Gives each collider the holder it belongs to now: that of the nearest RigidBody on its object or
// above, else one of its own. A RigidBody without a record is passed over and the search goes on
// upwards. Attach returns early when nothing changed, so running this again costs no rebuild.
void PhysicsWorld::Impl::ResolveAttachments() {
    attachmentsDirty = false;
    for (auto& up : colliders) {
        ColliderRecord& r = *up;
        Collider& c = *r.component;
        BodyRecord* body = nullptr;
        for (const SceneObject* o = &c.Owner(); o && !body; o = o->Parent())
            if (const RigidBody* rb = o->GetComponent<RigidBody>()) body = rb->record;
        if (body) {
            Attach(r, c.IsTrigger() ? &body->trigger : &body->solid);
            continue;
        }
        // A holder's kind is fixed when it is made, so a changed trigger setting means dropping
        // the old holder and making another.
        if (r.own && r.own->IsTrigger() != c.IsTrigger()) Attach(r, nullptr);
        if (!r.own) r.own = MakeStaticHolder(c.IsTrigger());
        Attach(r, r.own.get());
    }
}

// Moves a collider from one holder to another, or to none, and marks both dirty so that their
// shapes are rebuilt. A collider's own holder exists only while the collider is attached to it.
void PhysicsWorld::Impl::Attach(ColliderRecord& r, Holder* holder) {
    if (r.holder == holder) return;
    if (Holder* old = r.holder) {
        std::erase(old->members, &r);
        old->dirty = true;
        // The old compound keeps this child until it is rebuilt. A null collider tells
        // ContactLog::Scan and ChildrenMayTouch to skip it until then.
        if (r.child) r.child->collider = nullptr;
        r.child = nullptr;
        if (old == r.own.get()) {
            // Bullet holds a raw pointer to the object, so it leaves the world before it is freed.
            RemoveFromWorld(*r.own);
            r.own.reset();
        }
    } else if (r.own && holder != r.own.get()) {
        RemoveFromWorld(*r.own);
        r.own.reset();
    }
    r.holder = holder;
    if (holder) {
        holder->members.push_back(&r);
        holder->dirty = true;
    }
}

Pose PhysicsWorld::Impl::WorldPlacement(const ColliderRecord& r) const {
    const SceneObject& o = r.component->Owner();
    return {o.TransformPoint(r.component->Center()), o.Rotation()};
}

// The placement relative to the body's object, for holders that have a body. It is measured from
// the object's origin, not the centre of mass, and in world units since scale is already in the
// shapes: a body at x = 1 and a collider at x = 3, both unrotated, give 2.
Pose PhysicsWorld::Impl::PlacementInHolder(const ColliderRecord& r, const Holder& h) const {
    const SceneObject& node = h.body->component->Owner();
    Pose world = WorldPlacement(r);
    Quat inverse = glm::inverse(node.Rotation());
    return {inverse * (world.position - node.Position()), math::Normalised(inverse * world.rotation)};
}

// Builds a fresh compound from the holder's members and then swaps it in. A holder with a body is
// left out of the world with its children placed from the object's origin, and RebuildBody
// finishes it; one without a body is placed and put back here.
void PhysicsWorld::Impl::RebuildHolder(Holder& h) {
    RemoveFromWorld(h);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(h.members.size()));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<ChildInfo>> children;
    shapes.reserve(h.members.size());
    children.reserve(h.members.size());
    for (ColliderRecord* m : h.members) {
        const SceneObject& o = m->component->Owner();
        m->child = nullptr;
        m->scale = ScaleOf(o);
        m->placementVersion = o.PlacementVersion();
        m->local = h.body ? PlacementInHolder(*m, h) : Pose{};
        std::unique_ptr<btCollisionShape> shape = BuildShape(*m->component, m->scale);
        if (!shape) {
            Log::Warning("{} on '{}' makes no shape", m->component->GetType().name, o.PathName());
            continue;
        }
        auto child = std::make_unique<ChildInfo>();
        child->holder = &h;
        child->collider = m;
        // Counts the shapes made so far, not the members, so the index is the same in the
        // compound, shapes and children. If the second of three members makes no shape, the third
        // gets index 1.
        child->index = static_cast<int>(children.size());
        child->layer = LayerIndex(o.Layer());
        child->reach = ReachOf(*shape);
        shape->setUserPointer(child.get());
        compound->addChildShape(m->local.ToBt(), shape.get());
        m->child = child.get();
        shapes.push_back(std::move(shape));
        children.push_back(std::move(child));
    }
    // The object is pointed at the new compound before the old one is freed, and the old compound
    // goes before the child shapes it refers to.
    h.object->setCollisionShape(compound.get());
    h.compound = std::move(compound);
    h.shapes = std::move(shapes);
    h.children = std::move(children);
    h.dirty = false;
    UpdateHolderLayers(h);
    if (h.body || h.members.empty()) return;
    // A holder without a body has a single member whose local pose is the identity, so the object
    // itself carries the collider's placement.
    h.object->setWorldTransform(WorldPlacement(*h.members.front()).ToBt());
    if (!h.children.empty()) AddToWorld(h);
}

// Carries over layer, scale and placement changes since the last look, doing as little as each
// needs. Colliders whose holder is dirty are skipped, because the rebuild reads all of this anew.
void PhysicsWorld::Impl::PollColliders() {
    for (auto& up : colliders) {
        ColliderRecord& r = *up;
        Holder* h = r.holder;
        if (!h || h->dirty || !r.child) continue;
        const SceneObject& o = r.component->Owner();
        int layer = LayerIndex(o.Layer());
        if (layer != r.child->layer) {
            r.child->layer = layer;
            UpdateHolderLayers(*h);
            RefilterPairsOf(*h);
        }
        if (o.PlacementVersion() == r.placementVersion) continue;
        r.placementVersion = o.PlacementVersion();
        if (ScaleOf(o) != r.scale) {
            h->dirty = true;
            // A resized trigger marks the solid holder as well; RebuildBody handles the two
            // together.
            if (h->body) h->body->solid.dirty = true;
            continue;
        }
        if (!h->body) {
            h->object->setWorldTransform(WorldPlacement(r).ToBt());
            if (h->inWorld) world.updateSingleAabb(h->object.get());
            continue;
        }
        // A collider on the body's own object moves along with it, so its local placement is
        // unchanged.
        if (&o == &h->body->component->Owner()) continue;
        Pose local = PlacementInHolder(r, *h);
        if (local == r.local) continue;
        r.local = local;
        // r.local stays measured from the object's origin, while the compound wants it from the
        // centre of mass. Mass, centre and inertia are not recomputed by this move.
        Pose inCom{local.position - h->body->comLocal, local.rotation};
        h->compound->updateChildTransform(r.child->index, inCom.ToBt());
    }
}

// A cheap test that may answer false for a shape that is above, but not true for one that is not.
// With the holder at y = 5, a child 1 away and a reach of 0.5, the bound is 3.5 less about 0.01,
// so height 3.4 passes and 3.5 does not.
bool PhysicsWorld::Impl::ClearlyAbove(const ColliderRecord& r, float height) const {
    if (!r.child) return false;
    const Holder& h = *r.child->holder;
    // The holder's origin less the child's distance from it and the shape's reach is as low as any point can
    // be, whichever way either is turned; a centimetre more, and a little for the size of the numbers, is kept
    // for rounding.
    constexpr float kSlack = 0.01f;
    constexpr float kRelativeSlack = 1e-5f;
    const float top = h.object->getWorldTransform().getOrigin().y();
    const float drop = h.compound->getChildTransform(r.child->index).getOrigin().length() + r.child->reach;
    return top - drop - kSlack - kRelativeSlack * (std::abs(top) + drop) >= height;
}

// World bounds of one collider as it now stands in Bullet. Without a shape they shrink to a point
// at the collider's centre.
Bounds PhysicsWorld::Impl::ChildBounds(const ColliderRecord& r) const {
    if (!r.child) {
        Vec3 p = WorldPlacement(r).position;
        return Bounds::FromMinMax(p, p);
    }
    const Holder& h = *r.child->holder;
    btTransform t = h.object->getWorldTransform() * h.compound->getChildTransform(r.child->index);
    const btCollisionShape& shape = *h.shapes[static_cast<size_t>(r.child->index)];
    btVector3 lo, hi;
    if (shape.getShapeType() != CONVEX_HULL_SHAPE_PROXYTYPE) {
        shape.getAabb(t, lo, hi);
        return Bounds::FromMinMax(ToVec3(lo), ToVec3(hi));
    }
    // Bullet's own box for a hull counts the margin twice.
    const auto& hull = static_cast<const btConvexHullShape&>(shape);
    lo = hi = t * hull.getUnscaledPoints()[0];
    for (int i = 1; i < hull.getNumPoints(); ++i) {
        btVector3 p = t * hull.getUnscaledPoints()[i];
        lo.setMin(p);
        hi.setMax(p);
    }
    // Added once around the transformed points: corners at 0.46 with a margin of 0.04 reach 0.5,
    // the size before HullShape shrank it.
    btVector3 margin(hull.getMargin(), hull.getMargin(), hull.getMargin());
    return Bounds::FromMinMax(ToVec3(lo - margin), ToVec3(hi + margin));
}

}  // namespace engine
