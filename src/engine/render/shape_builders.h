#pragma once

#include <span>
#include <vector>

#include "engine/render/mesh.h"

namespace engine::shapes {

// The building blocks of models. Each is closed, flat shaded (every face has its own vertices and normal), wound
// clockwise seen from outside, and centred on the origin unless its own points say otherwise.

/// A box of `size` whose edges are cut off at 45 degrees by `bevel` (0 for sharp edges).
MeshData Box(const Vec3& size, float bevel, const Color& color);
/// An upright prism of `segments` sides, `height` tall, narrowing from `radiusBottom` to `radiusTop` (0 for a
/// cone). A flat side faces +z.
MeshData Cylinder(float height, float radiusBottom, float radiusTop, int segments, const Color& color);
/// A ball of `segments` around and `rings` from pole to pole.
MeshData Sphere(float radius, int segments, int rings, const Color& color);
/// A ramp in a box of `size`: full height at -z, sloping down to nothing at +z.
MeshData Wedge(const Vec3& size, const Color& color);
/// The profile (radius, height), turned about the y axis in `segments` steps. Ends off the axis get flat caps.
MeshData Lathe(std::span<const Vec2> profile, int segments, const Color& color);
/// The outline (x, y) and its holes, extruded `depth` along z and centred on z = 0: the front faces -z.
MeshData Extrude(std::span<const std::vector<Vec2>> outlineAndHoles, float depth, const Color& color);

/// Gives `color` to every face that looks mostly upwards.
void PaintTops(MeshData& mesh, const Color& color);

}  // namespace engine::shapes
