#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/math.h"

namespace engine {

/// Triangles that fill a polygon. `points` are the input points followed by any made where outlines cross;
/// every triangle is anticlockwise in the plane (x right, y up).
struct Triangulation {
    std::vector<Vec2> points;
    std::vector<uint32_t> triangles;
};

/// Fills the region inside an odd number of `contours` (an outline and its holes, in either direction), then
/// flips inner edges until every triangle pair meets the Delaunay rule, so that long slivers become fair triangles.
Triangulation TriangulatePolygon(std::span<const std::vector<Vec2>> contours);

/// Twice the signed area: positive for an anticlockwise outline.
float SignedArea2(std::span<const Vec2> outline);

}  // namespace engine
