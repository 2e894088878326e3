/*
 * Builds meshes with the shape builders and compares them with plain geometry: volume, bounds,
 * front area and vertex colours. Solids go to mesh_checks together with a volume worked out here
 * by formula, independently of the builders, so a builder cannot confirm its own mistake. The last
 * test leaves the builders and calls TriangulatePolygon directly, checking its triangles for
 * winding, total area and empty circumcircles.
 */
#include "engine/render/shape_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/tessellate.h"
#include "mesh_checks.h"

using namespace engine;

namespace {

const Color kRed{1, 0, 0, 1};

// Cuts a regular polygon from its centre into equal triangles. With 6 sides and radius 0.5 this
// gives 6 * 0.5 * 0.25 * 0.866 = 0.65, against 0.785 for the full circle, so expected volumes must
// use the facets.
double PolygonArea(int sides, double radius) { return sides * 0.5 * radius * radius * std::sin(2 * M_PI / sides); }

// Takes in every position, even one that no triangle uses, so a stray vertex shows up in the
// limits.
Bounds BoundsOf(const MeshData& m) {
    Bounds b;
    for (const Vec3& p : m.positions) b.Encapsulate(p);
    return b;
}

}  // namespace

TEST(ShapeBuilders, AreClosedOutwardSolidsOfTheRightVolume) {
    // A bevel takes a triangular prism off each edge and all but a small tetrahedron off each corner.
    auto bevelledBox = [](double x, double y, double z, double b) {
        // Each edge loses b at both ends because the corner term counts those pieces. For a unit
        // cube with b = 0.1 the edges take 4 * 2.4 * 0.01 / 2 = 0.048 and the corners 0.0067,
        // leaving 0.9453.
        double edges = 4 * ((x - 2 * b) + (y - 2 * b) + (z - 2 * b)) * b * b / 2;
        return x * y * z - edges - 8 * (5.0 / 6.0) * b * b * b;
    };
    // The square root term holds because both ends are similar polygons. For 8 sides tapering from
    // 0.5 to 0.25 over height 1: (0.707 + 0.177 + 0.354) / 3 = 0.412.
    auto frustum = [](int n, double r0, double r1, double h) {
        double a0 = PolygonArea(n, r0), a1 = PolygonArea(n, r1);
        return h / 3 * (a0 + a1 + std::sqrt(a0 * a1));
    };
    // Profile points are radius and height. This one never touches the axis, so the solid is
    // closed only if the builder caps both ends.
    const std::vector<Vec2> column{{1, 0}, {1, 2}};
    const std::vector<Vec2> columnDownwards{{1, 2}, {1, 0}};
    const std::vector<Vec2> vase{{0, 0}, {0.5f, 0}, {0.8f, 1}, {0.3f, 2}, {0, 2}};
    const std::vector<std::vector<Vec2>> ell{{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}};
    // The hole runs clockwise inside an anticlockwise outline and leaves an area of 16 - 4 = 12.
    const std::vector<std::vector<Vec2>> frame{{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 3}, {3, 3}, {3, 1}}};
    const struct {
        std::string name;
        // Held as a function so that the builder runs inside the loop, under the trace that names
        // its case.
        std::function<MeshData()> build;
        double volume;
    } cases[] = {
        {"sharp box",
         [] {
             return shapes::Box({2, 1, 0.5f}, 0, kRed);
         },
         1.0},
        {"bevelled box",
         [] {
             return shapes::Box({1, 1, 1}, 0.1f, kRed);
         },
         bevelledBox(1, 1, 1, 0.1)},
        {"flat bevelled box",
         [] {
             return shapes::Box({2, 0.3f, 1}, 0.05f, kRed);
         },
         bevelledBox(2, 0.3, 1, 0.05)},
        {"hexagonal post", [] { return shapes::Cylinder(2, 0.5f, 0.5f, 6, kRed); }, PolygonArea(6, 0.5) * 2},
        {"tapered post", [] { return shapes::Cylinder(1, 0.5f, 0.25f, 8, kRed); }, frustum(8, 0.5, 0.25, 1)},
        {"cone", [] { return shapes::Cylinder(3, 1, 0, 5, kRed); }, PolygonArea(5, 1) * 3 / 3},
        {"upside-down cone", [] { return shapes::Cylinder(3, 0, 1, 5, kRed); }, PolygonArea(5, 1) * 3 / 3},
        {"wedge",
         [] {
             return shapes::Wedge({2, 1, 3}, kRed);
         },
         3.0},
        {"lathe column", [&] { return shapes::Lathe(column, 7, kRed); }, PolygonArea(7, 1) * 2},
        {"lathe drawn downwards", [&] { return shapes::Lathe(columnDownwards, 7, kRed); }, PolygonArea(7, 1) * 2},
        {"lathe vase", [&] { return shapes::Lathe(vase, 6, kRed); }, frustum(6, 0.5, 0.8, 1) + frustum(6, 0.8, 0.3, 1)},
        {"extruded ell", [&] { return shapes::Extrude(ell, 0.5f, kRed); }, 5 * 0.5},
        {"extruded frame with a hole", [&] { return shapes::Extrude(frame, 2, kRed); }, 12 * 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mesh_checks::ExpectSolid(c.build(), c.volume);
    }
}

TEST(ShapeBuilders, SphereIsAClosedBallInsideItsRadius) {
    MeshData ball = shapes::Sphere(2, 8, 6, kRed);
    mesh_checks::ExpectClosed(ball);
    mesh_checks::ExpectFlatNormalsMatchWinding(ball);
    double volume = mesh_checks::SignedVolume(ball);
    // Flat facets cut inside the true ball, whose volume is 33.5 (the 8 is the radius cubed), so
    // the mesh must fall between 25.1 and that.
    EXPECT_GT(volume, 0.75 * 4.0 / 3.0 * M_PI * 8);
    EXPECT_LT(volume, 4.0 / 3.0 * M_PI * 8);
    Bounds b = BoundsOf(ball);
    EXPECT_NEAR(b.max.y, 2, 1e-5);
    EXPECT_NEAR(b.min.y, -2, 1e-5);
    // Only an upper limit, unlike the poles: the facets need not put a vertex on the x axis.
    EXPECT_LE(b.max.x, 2 + 1e-5);
}

TEST(ShapeBuilders, AreCentredWithTheirSizeAsBounds) {
    const struct {
        std::string name;
        MeshData mesh;
        Vec3 min, max;
    } cases[] = {
        {"box", shapes::Box({2, 1, 0.5f}, 0.1f, kRed), {-1, -0.5f, -0.25f}, {1, 0.5f, 0.25f}},
        {"wedge", shapes::Wedge({2, 1, 3}, kRed), {-1, -0.5f, -1.5f}, {1, 0.5f, 1.5f}},
        // A square post turned half a step has its sides, not its corners, on the axes.
        {"square post", shapes::Cylinder(2, 1, 1, 4, kRed), {-0.70711f, -1, -0.70711f}, {0.70711f, 1, 0.70711f}},
    };
    for (const auto& c : cases) {
        Bounds b = BoundsOf(c.mesh);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(b.min[axis], c.min[axis], 1e-4) << c.name << " axis " << axis;
            EXPECT_NEAR(b.max[axis], c.max[axis], 1e-4) << c.name << " axis " << axis;
        }
    }
}

TEST(ShapeBuilders, ExtrusionFrontCoversExactlyTheOutline) {
    const struct {
        std::string name;
        std::vector<std::vector<Vec2>> contours;
        double area;
    } cases[] = {
        {"clockwise ell", {{{0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}, {0, 0}}}, 5},
        {"comb",
         {{{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
         11},
        {"window with two panes",
         {{{0, 0}, {5, 0}, {5, 3}, {0, 3}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}, {{3, 1}, {4, 1}, {4, 2}, {3, 2}}},
         13},
    };
    for (const auto& c : cases) {
        MeshData m = shapes::Extrude(c.contours, 1, kRed);
        double front = 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], d = m.positions[m.indices[i + 2]];
            Vec3 n = glm::cross(b - a, d - a);
            // Side walls run along z and have no z in their normal, and the back faces the other
            // way, so only the front is summed. Areas are added unsigned: an overlap raises the
            // total and a gap lowers it.
            if (n.z < 0) front += glm::length(n) / 2;
        }
        EXPECT_NEAR(front, c.area, 1e-4) << c.name;
    }
}

TEST(ShapeBuilders, TopsCanBePaintedApart) {
    const Color kGreen{0, 1, 0, 1};
    MeshData hedge = shapes::Box({1, 1, 1}, 0, kRed);
    shapes::PaintTops(hedge, kGreen);
    // A sharp box has normals along the axes only, so y is 1 on top and 0 or -1 elsewhere.
    for (size_t v = 0; v < hedge.positions.size(); ++v)
        EXPECT_EQ(hedge.colors[v], hedge.normals[v].ToVec3().y > 0.5f ? kGreen : kRed) << "vertex " << v;
}

TEST(Tessellation, FillsTheOutlineWithFairTriangles) {
    // A long thin strip with points along both edges: ear clipping fans it into slivers, Delaunay does not.
    std::vector<Vec2> strip;
    for (int i = 0; i <= 10; ++i) strip.emplace_back(static_cast<float>(i), 0.0f);
    // Walking back along the top keeps the outline anticlockwise. The half step puts each top
    // point above the middle of a bottom edge, so no four neighbouring points share a circle and
    // the Delaunay answer has no ties.
    for (int i = 10; i >= 0; --i) strip.emplace_back(static_cast<float>(i) + 0.5f, 1.0f);
    std::vector<std::vector<Vec2>> contours{strip};
    Triangulation t = TriangulatePolygon(contours);
    double area = 0;
    for (size_t i = 0; i + 2 < t.triangles.size(); i += 3) {
        Vec2 a = t.points[t.triangles[i]], b = t.points[t.triangles[i + 1]], c = t.points[t.triangles[i + 2]];
        double twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(twice, 0) << "triangle " << i / 3 << " is not anticlockwise";
        area += twice / 2;
        // No point of the polygon lies inside this triangle's circumcircle.
        Vec2 ab = b - a, ac = c - a;
        // Twice the value above, so positive for an anticlockwise triangle. For (0,0), (1,0),
        // (0.5,1) it is 2, the centre is (0.5, 0.375) and the radius 0.625.
        double d = 2 * (ab.x * ac.y - ab.y * ac.x);
        glm::dvec2 centre(a.x + (ac.y * glm::dot(ab, ab) - ab.y * glm::dot(ac, ac)) / d,
                          a.y + (ab.x * glm::dot(ac, ac) - ac.x * glm::dot(ab, ab)) / d);
        double radius = glm::distance(centre, glm::dvec2(a));
        // The triangle's own corners are among these points and lie on the circle, hence the small
        // slack.
        for (const Vec2& p : t.points) EXPECT_GE(glm::distance(centre, glm::dvec2(p)), radius - 1e-4);
    }
    EXPECT_NEAR(area, std::fabs(SignedArea2(strip)) / 2, 1e-4);
}
