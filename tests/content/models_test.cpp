// The streets' models as the game will use them: every file loads with the shared palette, stands on its origin and
// keeps to its triangle budget, and every character fits the one skeleton that all characters share.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/render/shape_model.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Budgets that keep a whole frame of play, shadows included, within what a phone draws.
constexpr size_t kPropTriangles = 400;
constexpr size_t kBuildingTriangles = 1500;
constexpr size_t kSliceTriangles = 1500;
constexpr size_t kFaceFrameTriangles = 400;
// Anything this wide or tall is a building, not a prop.
constexpr float kBuildingWidth = 3.0f;
constexpr float kBuildingHeight = 4.5f;
// The physics gives each body part the box of its shape, so a part may differ from the skeleton's box only a little.
constexpr float kPartSizeLow = 0.75f, kPartSizeHigh = 1.35f;

std::unique_ptr<ShapeModel> Load(const std::string& path) {
    return ReadShapeModelFile(path, fs::path(WENDLE_ASSET_DIR) / (path + ".model"));
}

std::vector<std::string> ModelsUnder(const std::string& folder) {
    std::vector<std::string> paths;
    fs::path root(WENDLE_ASSET_DIR);
    for (const auto& item : fs::recursive_directory_iterator(root / folder))
        if (item.is_regular_file() && item.path().extension() == ".model")
            paths.push_back(fs::relative(item.path(), root).replace_extension().generic_string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> CharacterFolders() {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(fs::path(WENDLE_ASSET_DIR) / "Characters"))
        if (item.is_directory()) {
            // A character's folder holds its own file; the others hold shared things, such as the colours.
            const std::string name = item.path().filename().string();
            if (fs::exists(item.path() / (name + ".character"))) names.push_back(name);
        }
    std::sort(names.begin(), names.end());
    return names;
}

/// A body part where the skeleton puts it: its joint in figure space (soles at y 0, facing +z) and the box that
/// the physics gives it, in the part's own z-up space.
struct SkeletonPart {
    const char* slice;
    const char* name;
    Vec3 joint;
    Vec3 boxSize;
};

const SkeletonPart kSkeleton[] = {
    {"Pelvis", "Pelvis", {0, 1.3f, 0}, {0.36f, 0.22f, 0.2f}},
    {"Pelvis", "ThighL", {-0.12f, 1.25f, 0}, {0.13f, 0.13f, 0.57f}},
    {"Pelvis", "ShinL", {-0.12f, 0.68f, 0}, {0.11f, 0.11f, 0.6f}},
    {"Pelvis", "FootL", {-0.12f, 0.08f, 0}, {0.14f, 0.26f, 0.14f}},
    {"Pelvis", "ThighR", {0.12f, 1.25f, 0}, {0.13f, 0.13f, 0.57f}},
    {"Pelvis", "ShinR", {0.12f, 0.68f, 0}, {0.11f, 0.11f, 0.6f}},
    {"Pelvis", "FootR", {0.12f, 0.08f, 0}, {0.14f, 0.26f, 0.14f}},
    {"Belly", "Belly", {0, 1.4f, 0}, {0.34f, 0.24f, 0.32f}},
    {"Belly", "Shoulders", {0, 1.72f, 0}, {0.46f, 0.24f, 0.2f}},
    {"Belly", "ArmL", {-0.28f, 1.86f, 0}, {0.09f, 0.09f, 0.36f}},
    {"Belly", "ForearmL", {-0.28f, 1.52f, 0}, {0.08f, 0.08f, 0.34f}},
    {"Belly", "ArmR", {0.28f, 1.86f, 0}, {0.09f, 0.09f, 0.36f}},
    {"Belly", "ForearmR", {0.28f, 1.52f, 0}, {0.08f, 0.08f, 0.34f}},
    {"Head", "Head", {0, 1.92f, 0}, {0.36f, 0.34f, 0.4f}},
};

const char* const kFaceFrames[] = {"Normal", "Pant", "Blink"};
// Where a body wears its badge: a point on the front of the chest, hung on the shoulders.
constexpr const char* kBadgePoint = "Attachment_Badge";
constexpr float kChestFrontMin = 0.08f, kChestFrontMax = 0.2f;  // Ahead of the spine, figure units.
constexpr float kChestLow = 1.6f, kChestHigh = 1.85f;

void ExpectZUpAt(const ModelPart& part, const Vec3& joint, const std::string& where) {
    const Mat4& m = part.restTransform;
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(m[3][axis], joint[axis], 1e-4f) << where << " pivot";
    // Local z is up and local -y is the way the figure walks.
    Vec3 up = Vec3(m * Vec4(0, 0, 1, 0)), forward = Vec3(m * Vec4(0, -1, 0, 0));
    EXPECT_NEAR(glm::distance(up, Vec3(0, 1, 0)), 0.0f, 1e-4f) << where << " turn";
    EXPECT_NEAR(glm::distance(forward, Vec3(0, 0, 1)), 0.0f, 1e-4f) << where << " turn";
}

}  // namespace

TEST(Models, StandOnTheirOriginWithinTheirBudget) {
    Resources::SetRoot(WENDLE_ASSET_DIR);
    std::vector<std::string> scenery = ModelsUnder("Models/City");
    for (const char* world :
         {"Models/Lava", "Models/Halloween", "Models/Holiday", "Models/CheckpointChallenge", "Models/RaceTrack"}) {
        std::vector<std::string> more = ModelsUnder(world);
        EXPECT_GE(more.size(), 9u) << world;
        scenery.insert(scenery.end(), more.begin(), more.end());
    }
    ASSERT_GE(scenery.size(), 90u);
    for (const std::string& path : scenery) {
        auto model = Load(path);
        const Bounds& b = model->GetBounds();
        EXPECT_NEAR(b.min.y, 0.0f, 1e-3f) << path;
        bool building = b.Size().x > kBuildingWidth || b.Size().z > kBuildingWidth || b.max.y > kBuildingHeight;
        EXPECT_LE(model->TriangleCount(), building ? kBuildingTriangles : kPropTriangles) << path;
    }
}

TEST(Models, EveryCharacterFitsTheSharedSkeleton) {
    Resources::SetRoot(WENDLE_ASSET_DIR);
    std::vector<std::string> characters = CharacterFolders();
    ASSERT_GE(characters.size(), 6u);
    for (const std::string& name : characters) {
        std::string folder = "Characters/" + name + "/";
        // A female version, where a character has one, keeps to the same skeleton.
        std::vector<std::pair<std::string, std::string>> files;
        for (const char* slice : {"Pelvis", "Belly", "Head"}) {
            files.emplace_back(slice, slice);
            if (fs::exists(fs::path(WENDLE_ASSET_DIR) / (folder + slice + "Female.model")))
                files.emplace_back(std::string(slice) + "Female", slice);
        }
        for (const auto& [file, slice] : files) {
            auto model = Load(folder + file);
            // Only one face frame shows at a time; each is held to its own budget below.
            size_t triangles = 0;
            for (const ModelPart& part : model->Parts())
                if (part.mesh && !part.name.starts_with("Frame_")) triangles += part.mesh->TriangleCount();
            EXPECT_LE(triangles, kSliceTriangles) << folder << file;
            std::vector<std::string> names;
            for (const ModelPart& part : model->Parts())
                if (!part.name.empty() && !part.name.starts_with("Frame_")) names.push_back(part.name);
            std::vector<std::string> expected;
            for (const SkeletonPart& s : kSkeleton)
                if (s.slice == slice) expected.push_back(s.name);
            if (slice == std::string("Belly")) expected.push_back(kBadgePoint);
            std::sort(names.begin(), names.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(names, expected) << folder << file;
            for (const SkeletonPart& s : kSkeleton) {
                if (s.slice != slice) continue;
                const ModelPart* part = model->FindPart(s.name);
                if (!part) continue;
                std::string where = folder + file + "#" + s.name;
                ExpectZUpAt(*part, s.joint, where);
                Vec3 size = part->mesh->GetBounds().Size();
                for (int axis = 0; axis < 3; ++axis) {
                    EXPECT_GE(size[axis], s.boxSize[axis] * kPartSizeLow) << where << " axis " << axis;
                    EXPECT_LE(size[axis], s.boxSize[axis] * kPartSizeHigh) << where << " axis " << axis;
                }
            }
        }
        // The badge sits on the chest, facing forward, with the shoulders carrying it.
        for (const auto& [file, slice] : files) {
            if (slice != std::string("Belly")) continue;
            auto body = Load(folder + file);
            const ModelPart* point = body->FindPart(kBadgePoint);
            ASSERT_NE(point, nullptr) << folder << file;
            EXPECT_EQ(body->Parts()[point->parent].name, "Shoulders") << folder << file;
            const Mat4& m = point->restTransform;
            Vec3 at(m[3]), forward(m[2]);
            EXPECT_GE(at.z, kChestFrontMin) << folder << file;
            EXPECT_LE(at.z, kChestFrontMax) << folder << file;
            EXPECT_GE(at.y, kChestLow) << folder << file;
            EXPECT_LE(at.y, kChestHigh) << folder << file;
            EXPECT_GT(forward.z, 0.99f) << folder << file << ": the pin faces the way the figure walks";
        }
        // Each face frame hangs on the head and shares its pivot and turn, so that it sits on the skull.
        auto head = Load(folder + "Head");
        for (const char* frame : kFaceFrames) {
            std::string name = std::string("Frame_") + frame;
            std::string where = folder;
            where.append("Head#").append(name);
            const ModelPart* part = head->FindPart(name);
            ASSERT_NE(part, nullptr) << where;
            EXPECT_EQ(head->Parts()[part->parent].name, "Head") << where;
            ExpectZUpAt(*part, kSkeleton[std::size(kSkeleton) - 1].joint, where);
            EXPECT_LE(part->mesh->TriangleCount(), kFaceFrameTriangles) << where;
        }
    }
}
