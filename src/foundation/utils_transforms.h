#pragma once

// Transforms and their matrices. Matrices are column-major: translation in elements 12, 13 and 14. Every
// operation taking an object does nothing, or answers the neutral value, for nullptr.

#include "engine/math/math.h"

namespace engine {
class SceneObject;
}

namespace Utils {

void SetLocalXPosition(engine::SceneObject* object, float x);
void SetLocalYPosition(engine::SceneObject* object, float y);
void SetLocalZPosition(engine::SceneObject* object, float z);

engine::Vec3 GetTranslation(const engine::Mat4& matrix);
/// The rotation looking along the matrix's transformed forward with its transformed up; identity when either axis
/// collapses to zero.
engine::Quat GetRotation(const engine::Mat4& matrix);
/// The lengths of the first three columns, x negated for a mirroring matrix.
engine::Vec3 GetScale(const engine::Mat4& matrix);
/// Translation, rotation and scale of the local placement; identity for nullptr.
engine::Mat4 GetLocalTransformMatrix(const engine::SceneObject* object);
void SetLocalTransformMatrix(engine::SceneObject* object, const engine::Mat4& matrix);
/// A point in the parent's space, in world space; the point itself without an object or a parent.
engine::Vec3 TransformLocalParentPoint(const engine::SceneObject* object, const engine::Vec3& point);

}  // namespace Utils
