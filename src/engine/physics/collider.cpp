/*
 * Keeps each collider's settings in step with the physics world and works out its bounds and
 * volume. Enabling a collider registers it with the engine's physics, and from then on `record`
 * links it to the world. Setters store the new value and then mark flags dirty through that link
 * rather than rebuilding anything on the spot. While there is no record, a setter just stores its
 * value and bounds fall back to a single point.
 */
#include "engine/physics/collider.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
uint32_t nextSerial = 1;

// Sums signed tetrahedra over the hull's faces. The scale is applied to the points before the hull
// is built, so uneven scales are handled too.
float HullVolume(const std::vector<Vec3>& points, const Vec3& scale) {
    if (points.size() < 4) return 0.0f;
    std::vector<Vec3> scaled;
    scaled.reserve(points.size());
    for (const Vec3& p : points) scaled.push_back(p * scale);
    btConvexHullComputer hull;
    // The two zeros are Bullet's shrink settings: the hull stays at the points themselves.
    hull.compute(&scaled[0].x, sizeof(Vec3), static_cast<int>(scaled.size()), 0.0f, 0.0f);
    if (hull.vertices.size() < 4) return 0.0f;
    // Tetrahedra from the first vertex to each face's fan of triangles.
    btVector3 apex = hull.vertices[0];
    // Six times the volume, since a triple product is six times its tetrahedron: a cube of edge 1
    // sums to 6 in magnitude, giving 1.
    btScalar six = 0.0f;
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        btVector3 a = hull.vertices[first->getSourceVertex()] - apex;
        // Starts at the face's second edge and stops at the one leading back to the first vertex,
        // so a triangle gives one pass and a four-sided face two.
        for (const auto* e = first->getNextEdgeOfFace(); e->getTargetVertex() != first->getSourceVertex();
             e = e->getNextEdgeOfFace()) {
            btVector3 b = hull.vertices[e->getSourceVertex()] - apex;
            btVector3 c = hull.vertices[e->getTargetVertex()] - apex;
            six += a.dot(b.cross(c));
        }
    }
    return std::abs(six) / 6.0f;
}
}  // namespace

Collider::Collider(Shape shape) : shape(shape), serial(nextSerial++) {}

Collider::~Collider() {
    if (record) record->world->RemoveCollider(*this);
    // Done by serial even when the record is already gone, and skipped once the engine no longer
    // exists.
    if (Engine::Exists()) Engine::Instance().Physics().Internal().ForgetCollider(serial);
}

void Collider::Describe(Type<Collider>& type) {
    type.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

void Collider::OnEnable() {
    if (Engine::Exists()) Engine::Instance().Physics().Internal().AddCollider(*this);
}

void Collider::OnDisable() {
    if (record) record->world->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger) return;
    isTrigger = trigger;
    if (record) record->world->attachmentsDirty = true;
}

void Collider::SetCenter(const Vec3& local) {
    center = local;
    ShapeChanged();
}

// The holder and its body's solid carry separate dirty flags, so both are set.
void Collider::ShapeChanged() {
    if (!record || !record->holder) return;
    record->holder->dirty = true;
    if (BodyRecord* body = record->holder->body) body->solid.dirty = true;
}

Bounds Collider::WorldBounds() const {
    if (!record) return {Owner().TransformPoint(center), Owner().TransformPoint(center)};
    // Brings pending changes into the world first; `WorldBoundsAsLastStepped` leaves this out.
    record->world->Sync();
    return record->world->ChildBounds(*record);
}

bool Collider::ClearlyAboveAsLastStepped(float height) const {
    return record && record->world->ClearlyAbove(*record, height);
}

Bounds Collider::WorldBoundsAsLastStepped() const {
    if (!record) return {Owner().TransformPoint(center), Owner().TransformPoint(center)};
    return record->world->ChildBounds(*record);
}

float Collider::Volume() const {
    Vec3 scale = glm::abs(Owner().LossyScale());
    switch (shape) {
        case Shape::Box: {
            Vec3 size = glm::abs(static_cast<const BoxCollider*>(this)->Size() * scale);
            return size.x * size.y * size.z;
        }
        case Shape::Sphere: {
            float r = static_cast<const SphereCollider*>(this)->Radius() * std::max({scale.x, scale.y, scale.z});
            return 4.0f / 3.0f * math::kPi * r * r * r;
        }
        case Shape::Capsule: {
            const auto& c = *static_cast<const CapsuleCollider*>(this);
            int axis = static_cast<int>(c.GetDirection());
            // The radius takes the larger scale of the two axes across the capsule: for Y (1)
            // these are Z (2) and X (0).
            float r = c.Radius() * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            // Radius 0.5 and height 2 leave a straight part of 1. Scaling the axis by 0.25 gives
            // 0.5 - 1, clamped to 0, so a plain sphere remains.
            float straight = std::max(0.0f, c.Height() * scale[axis] - 2.0f * r);
            return math::kPi * r * r * straight + 4.0f / 3.0f * math::kPi * r * r * r;
        }
        case Shape::ConvexHull: return HullVolume(static_cast<const MeshCollider*>(this)->Points(), scale);
    }
    return 0.0f;
}

void BoxCollider::Describe(Type<BoxCollider>& type) { type.Base<Collider>().Field("size", &BoxCollider::size); }

void BoxCollider::SetSize(const Vec3& local) {
    size = local;
    ShapeChanged();
}

void SphereCollider::Describe(Type<SphereCollider>& type) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius);
}

void SphereCollider::SetRadius(float local) {
    radius = local;
    ShapeChanged();
}

void CapsuleCollider::Describe(Type<CapsuleCollider>& type) {
    // These numbers must match the order of `Direction`, which `Volume` also uses as an index into
    // the scale.
    SetEnumNames<Direction>({{"X", 0}, {"Y", 1}, {"Z", 2}});
    type.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::SetRadius(float local) {
    radius = local;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float local) {
    height = local;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction axis) {
    direction = axis;
    ShapeChanged();
}

void MeshCollider::Describe(Type<MeshCollider>& type) { type.Base<Collider>().Field("points", &MeshCollider::points); }

void MeshCollider::SetPoints(std::vector<Vec3> local) {
    points = std::move(local);
    ShapeChanged();
}

}  // namespace engine
