#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/math.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"

namespace engine {

struct ColliderRecord;

/// A shape that touches. It belongs to the nearest live `RigidBody` on its object or above it, and is static when
/// there is none. Sizes are in the object's local space, so the transform's scale sizes them too. A trigger
/// pushes nothing and reports overlaps instead. The layer is its object's.
///
/// A collider moved to another body by re-parenting keeps its old body until it is disabled and enabled again.
class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Capsule, ConvexHull };

    static void Describe(Type<Collider>& type);
    ~Collider() override;

    Shape GetShape() const { return shape; }
    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool trigger);
    /// In the object's local space.
    const Vec3& Center() const { return center; }
    void SetCenter(const Vec3& local);

    /// Where the collider is in the world now, as the physics has it.
    Bounds WorldBounds() const;
    /// Where the last step left it, for questions asked while the frame is drawn (see
    /// `PhysicsWorld::OverlapSphereAsLastStepped`).
    Bounds WorldBoundsAsLastStepped() const;
    /// True only if every point of the collider is above `height` (world units) where the last step left it, and
    /// then by more than a centimetre. Far cheaper than the bounds, and false whenever it cannot tell: ask the
    /// bounds then.
    bool ClearlyAboveAsLastStepped(float height) const;
    /// Cubic units, at the transform's present scale.
    float Volume() const;
    /// Never 0; distinguishes colliders in ignore pairs and contact keys.
    uint32_t Serial() const { return serial; }

protected:
    explicit Collider(Shape shape);
    /// Call after changing anything that changes the shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;

    void OnEnable() override;
    void OnDisable() override;

    Shape shape;
    bool isTrigger = false;
    Vec3 center{0.0f};
    uint32_t serial = 0;
    ColliderRecord* record = nullptr;  ///< The world's side of this collider while it is live.
};

/// A box of `size` (full edge lengths) around `center`.
class BoxCollider final : public Collider {
public:
    static void Describe(Type<BoxCollider>& type);
    BoxCollider() : Collider(Shape::Box) {}

    const Vec3& Size() const { return size; }
    void SetSize(const Vec3& local);

private:
    Vec3 size{1.0f};
};

class SphereCollider final : public Collider {
public:
    static void Describe(Type<SphereCollider>& type);
    SphereCollider() : Collider(Shape::Sphere) {}

    /// Scaled by the largest of the transform's scales.
    float Radius() const { return radius; }
    void SetRadius(float local);

private:
    float radius = 0.5f;
};

/// A cylinder with round ends along one of the object's axes. `height` is end to end, round caps included, and is
/// never less than the diameter.
class CapsuleCollider final : public Collider {
public:
    enum class Direction { X, Y, Z };

    static void Describe(Type<CapsuleCollider>& type);
    CapsuleCollider() : Collider(Shape::Capsule) {}

    float Radius() const { return radius; }
    void SetRadius(float local);
    float Height() const { return height; }
    void SetHeight(float local);
    Direction GetDirection() const { return direction; }
    void SetDirection(Direction axis);

private:
    float radius = 0.5f;
    float height = 2.0f;
    Direction direction = Direction::Y;
};

/// The convex hull of a list of points in the object's local space (the render layer owns meshes; their vertices
/// can be handed over as points). Fewer than four points, or points in one plane, make no shape.
class MeshCollider final : public Collider {
public:
    static void Describe(Type<MeshCollider>& type);
    MeshCollider() : Collider(Shape::ConvexHull) {}

    const std::vector<Vec3>& Points() const { return points; }
    void SetPoints(std::vector<Vec3> local);

private:
    std::vector<Vec3> points;
};

}  // namespace engine
