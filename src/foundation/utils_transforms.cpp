/*
 * Edits single coordinates of a local position and converts between a local placement and a 4x4
 * matrix. SetLocalTransformMatrix takes a matrix apart with the three getters, and
 * GetLocalTransformMatrix builds one from the object's parts. Shear has no place in those parts,
 * so it does not survive the trip.
 */
#include "foundation/utils_transforms.h"

#include "engine/scene/scene_object.h"

namespace Utils {

namespace {
void SetLocalAxis(engine::SceneObject* object, int axis, float value) {
    if (!object) return;
    engine::Vec3 p = object->LocalPosition();
    p[axis] = value;
    object->SetLocalPosition(p);
}
}  // namespace

void SetLocalXPosition(engine::SceneObject* object, float x) { SetLocalAxis(object, 0, x); }
void SetLocalYPosition(engine::SceneObject* object, float y) { SetLocalAxis(object, 1, y); }
void SetLocalZPosition(engine::SceneObject* object, float z) { SetLocalAxis(object, 2, z); }

engine::Vec3 GetTranslation(const engine::Mat4& m) { return engine::Vec3(m[3]); }

engine::Quat GetRotation(const engine::Mat4& m) {
    // The 3x3 part leaves the translation out, so these are directions and not points.
    engine::Mat3 directions(m);
    engine::Vec3 forward = directions * engine::math::kForward;
    engine::Vec3 up = directions * engine::math::kUp;
    if (forward == engine::Vec3(0.0f) || up == engine::Vec3(0.0f)) return engine::math::Identity();
    return engine::math::LookRotation(forward, up);
}

engine::Vec3 GetScale(const engine::Mat4& m) {
    engine::Vec3 scale(glm::length(m[0]), glm::length(m[1]), glm::length(m[2]));
    // The determinant shows that the matrix mirrors, but not along which axis, so x always carries
    // the sign. A scale of (2, -3, 4) comes back as (-2, 3, 4), and GetRotation supplies the half
    // turn that makes up the difference. Two mirrored axes leave the determinant positive and
    // count as a rotation.
    if (glm::determinant(m) < 0.0f) scale.x = -scale.x;
    return scale;
}

engine::Mat4 GetLocalTransformMatrix(const engine::SceneObject* object) {
    if (!object) return engine::Mat4(1.0f);
    return engine::math::TRS(object->LocalPosition(), object->LocalRotation(), object->LocalScale());
}

void SetLocalTransformMatrix(engine::SceneObject* object, const engine::Mat4& matrix) {
    if (!object) return;
    object->SetLocalPosition(GetTranslation(matrix));
    object->SetLocalRotation(GetRotation(matrix));
    object->SetLocalScale(GetScale(matrix));
}

engine::Vec3 TransformLocalParentPoint(const engine::SceneObject* object, const engine::Vec3& point) {
    if (!object || !object->Parent()) return point;
    return object->Parent()->TransformPoint(point);
}

}  // namespace Utils
