// Two faces of different colours that lie in one plane and face the same way fight over the same pixels, and the
// street shows them flickering as the camera moves: a window pane flush with its frame, a band that ends exactly
// where the wall does. Every model the street draws keeps such faces apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/authored_json.h"
#include "engine/assets/resources.h"
#include "engine/render/palette.h"
#include "engine/render/shape_model.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Faces this close count as one plane: the depth buffer cannot tell them apart at the distances the street is seen.
constexpr float kSamePlane = 0.003f;
// Overlaps thinner than this along any side do not show.
constexpr float kSliver = 0.002f;
// The most two shapes may share in one plane, in square units, before the flicker is plain to see.
constexpr float kMostShared = 0.03f;

struct Face {
    Vec3 corner[3];
    Vec3 normal;
    float offset;  // Of the plane along its normal.
    VertexColor color;
    size_t shape;  // Which placed copy of which shape drew it.
};

/// Where a placed copy came from: its shape's place in the file's list and its colour, to name it by.
struct Copy {
    size_t listed;
    std::string color;
};

Vec3 ReadVec3(const nlohmann::json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

/// Every face of the model's own shapes, each placed copy of a shape (its repeats and mirror images) counted apart.
std::vector<Face> PlacedFaces(const std::string& text, const std::string& file, std::vector<Copy>& copies) {
    nlohmann::json root = ParseAuthoredJson(text, file);
    std::vector<Face> faces;
    if (!root.contains("shapes")) return faces;
    size_t shape = 0;
    for (size_t listed = 0; listed < root["shapes"].size(); ++listed) {
        nlohmann::json s = root["shapes"][listed];
        int count = 1;
        Vec3 offset(0.0f);
        if (s.contains("repeat")) {
            count = s["repeat"].value("count", 1);
            offset = ReadVec3(s["repeat"]["offset"]);
            s.erase("repeat");
        }
        bool mirror = s.value("mirror", false);
        s.erase("mirror");
        Vec3 position = s.contains("position") ? ReadVec3(s["position"]) : Vec3(0.0f);
        for (int i = 0; i < count; ++i) {
            Vec3 p = position + offset * static_cast<float>(i);
            s["position"] = {p.x, p.y, p.z};
            nlohmann::json one = {{"shapes", nlohmann::json::array({s})}};
            auto model = ParseShapeModel(one.dump(), file, Palette::Shared(), ModelKeeps::Whole);
            const MeshData& mesh = model->Data();
            for (bool flipped : {false, true}) {
                if (flipped && !mirror) continue;
                for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
                    Face f;
                    for (int j = 0; j < 3; ++j) {
                        f.corner[j] = mesh.positions[mesh.indices[k + j]];
                        if (flipped) f.corner[j].x = -f.corner[j].x;
                    }
                    // A mirror image turns the winding round; keep each face looking out.
                    if (flipped) std::swap(f.corner[1], f.corner[2]);
                    Vec3 n = glm::cross(f.corner[1] - f.corner[0], f.corner[2] - f.corner[0]);
                    float length = glm::length(n);
                    if (length < 1e-8f) continue;
                    f.normal = n / length;
                    f.offset = glm::dot(f.normal, f.corner[0]);
                    f.color = mesh.colors.empty() ? VertexColor{} : mesh.colors[mesh.indices[k]];
                    f.shape = shape;
                    faces.push_back(f);
                }
                copies.push_back({listed, s.value("color", "")});
                ++shape;
            }
        }
    }
    return faces;
}

float Cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

/// The area two triangles of one plane share, each given in the plane's own two coordinates.
float SharedArea(const Vec2 (&a)[3], const Vec2 (&b)[3]) {
    std::vector<Vec2> shared(a, a + 3);
    float winding = Cross2(b[1] - b[0], b[2] - b[0]) > 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i < 3 && !shared.empty(); ++i) {
        Vec2 from = b[i], to = b[(i + 1) % 3];
        float length = glm::length(to - from);
        if (length < 1e-7f) return 0.0f;
        // Cut away what lies outside this side, less a sliver's width so that faces that only touch share nothing.
        auto inside = [&](Vec2 p) { return winding * Cross2(to - from, p - from) / length - kSliver; };
        std::vector<Vec2> kept;
        for (size_t k = 0; k < shared.size(); ++k) {
            Vec2 p = shared[k], q = shared[(k + 1) % shared.size()];
            float sp = inside(p), sq = inside(q);
            if (sp >= 0.0f) kept.push_back(p);
            if ((sp >= 0.0f) != (sq >= 0.0f)) kept.push_back(p + (q - p) * (sp / (sp - sq)));
        }
        shared = std::move(kept);
    }
    float area = 0.0f;
    for (size_t k = 0; shared.size() >= 3 && k < shared.size(); ++k)
        area += Cross2(shared[k], shared[(k + 1) % shared.size()]);
    return std::fabs(area) * 0.5f;
}

/// The worst pair of shapes of different colours sharing a plane, named by their places in the file's list of
/// shapes, or empty when none shares more than `kMostShared`. Faces that look down or away from the street are
/// never seen and are left out.
std::string WorstFlicker(const std::string& text, const std::string& file) {
    std::vector<Copy> copies;
    std::vector<Face> faces = PlacedFaces(text, file, copies);
    std::map<std::pair<size_t, size_t>, float> shared;
    for (size_t i = 0; i < faces.size(); ++i) {
        const Face& a = faces[i];
        if (a.normal.y < -0.9f || a.normal.z > 0.9f) continue;
        Vec3 n = glm::abs(a.normal);
        int drop = n.x > n.y ? (n.x > n.z ? 0 : 2) : (n.y > n.z ? 1 : 2);
        int u = (drop + 1) % 3, v = (drop + 2) % 3;
        for (size_t j = i + 1; j < faces.size(); ++j) {
            const Face& b = faces[j];
            if (b.shape == a.shape || b.color == a.color) continue;
            if (glm::dot(a.normal, b.normal) < 0.9999f || std::fabs(a.offset - b.offset) > kSamePlane) continue;
            Vec2 pa[3], pb[3];
            for (int k = 0; k < 3; ++k) {
                pa[k] = {a.corner[k][u], a.corner[k][v]};
                pb[k] = {b.corner[k][u], b.corner[k][v]};
            }
            shared[{a.shape, b.shape}] += SharedArea(pa, pb);
        }
    }
    auto worst = std::max_element(shared.begin(), shared.end(),
                                  [](const auto& x, const auto& y) { return x.second < y.second; });
    if (worst == shared.end() || worst->second <= kMostShared) return "";
    const Copy &a = copies[worst->first.first], &b = copies[worst->first.second];
    return "shape " + std::to_string(a.listed) + " (" + a.color + ") and shape " + std::to_string(b.listed) + " (" +
           b.color + ") share " + std::to_string(worst->second) + " square units of one plane";
}

}  // namespace

TEST(ModelFaces, TheCheckFindsAFlushPaneAndPassesOneSetInFront) {
    Resources::SetRoot(WENDLE_ASSET_DIR);
    const struct {
        const char* model;
        bool flickers;
    } kCases[] = {
        // A pane whose front lies exactly on its wall's front.
        {R"({"shapes": [{"type": "box", "size": [2, 2, 0.2], "position": [0, 1, 0.1], "color": "Brick"},
                        {"type": "box", "size": [1, 1, 0.1], "position": [0, 1, 0.05], "color": "Glass"}]})",
         true},
        // The same pane a little in front of the wall.
        {R"({"shapes": [{"type": "box", "size": [2, 2, 0.2], "position": [0, 1, 0.1], "color": "Brick"},
                        {"type": "box", "size": [1, 1, 0.1], "position": [0, 1, 0.04], "color": "Glass"}]})",
         false},
        // Two of one colour may share a plane: nothing shows.
        {R"({"shapes": [{"type": "box", "size": [2, 2, 0.2], "position": [0, 1, 0.1], "color": "Brick"},
                        {"type": "box", "size": [1, 1, 0.1], "position": [0, 1, 0.05], "color": "Brick"}]})",
         false},
        // A band on top of a container, flush with its roof, and its mirror image on the other side.
        {R"({"shapes": [{"type": "box", "size": [6, 2.4, 2.4], "position": [0, 1.2, 1.2], "color": "Red"},
                        {"type": "box", "size": [0.5, 0.14, 2.4], "position": [2.75, 2.33, 1.2], "color": "RedDark",
                         "mirror": true}]})",
         true},
        // Boxes that only touch along a face share nothing.
        {R"({"shapes": [{"type": "box", "size": [1, 1, 1], "position": [0, 0.5, 0.5], "color": "Red"},
                        {"type": "box", "size": [1, 1, 1], "position": [1, 0.5, 0.5], "color": "Green"}]})",
         false},
    };
    for (const auto& c : kCases) EXPECT_EQ(!WorstFlicker(c.model, "Test.model").empty(), c.flickers) << c.model;
}

TEST(ModelFaces, NoStreetModelHasFacesThatFlicker) {
    Resources::SetRoot(WENDLE_ASSET_DIR);
    fs::path root(WENDLE_ASSET_DIR);
    size_t checked = 0;
    for (const char* folder :
         {"Models/City", "Models/Lava", "Models/Halloween", "Models/Holiday", "Models/CheckpointChallenge",
          "Models/RaceTrack", "Models/Street", "Models/Paving", "Models/Pickups", "Models/Obstacles", "Models/Vehicles",
          "Models/Checkpoint", "Models/Race", "Models/Missions", "Models/Unlockables", "Models/Delivery"}) {
        for (const auto& item : fs::recursive_directory_iterator(root / folder)) {
            if (!item.is_regular_file() || item.path().extension() != ".model") continue;
            std::string file = fs::relative(item.path(), root).generic_string();
            std::optional<std::string> text = ReadWholeFile(item.path());
            ASSERT_TRUE(text) << file;
            EXPECT_EQ(WorstFlicker(*text, file), "") << file;
            ++checked;
        }
    }
    EXPECT_GE(checked, 150u);
}
