// The onlookers by the street: where every world's chunks put them, against the camera of a walk, and what a
// figure does when its character changes or is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "figure_fixture.h"
#include "foundation/inventory.h"
#include "foundation/save_test_support.h"
#include "game/game.h"
#include "game/game_test_support.h"
#include "game/world/world.h"
#include "game/world/world_type.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/figure.h"
#include "gameplay/spawn_bystander_biped.h"
#include "presentation/camera/main_camera.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
// What an onlooker may fill: a little wider than a figure's shoulders and taller than its hat.
constexpr float kHalfWidth = 0.45f, kHeight = 2.6f;
// The walking strip either side of its middle, and how far apart the points on it are tested.
constexpr float kHalfStrip = 0.65f, kAlong = 0.1f, kAcross = 0.1f;
constexpr float kChunkLength = 15.0f;

struct Placement {
    std::string chunk, character;
    Vec3 at{0.0f};
};

/// Every onlooker the chunks of a world place, at its place in its chunk.
std::vector<Placement> PlacementsOf(const std::string& world) {
    std::vector<Placement> found;
    const fs::path folder = fs::path(WENDLE_ASSET_DIR) / "Level/Chunks" / world;
    for (const auto& item : fs::directory_iterator(folder)) {
        if (item.path().extension() != ".json") continue;
        const std::string chunk = "Level/Chunks/" + world + "/" + item.path().stem().string();
        const auto* t = engine::Resources::Load<engine::Template>(chunk);
        if (!t) continue;
        struct Walk {
            static void Into(const engine::SceneObject& o, const Vec3& parent, const std::string& chunk,
                             std::vector<Placement>& out) {
                const Vec3 at = parent + o.LocalPosition();
                if (const auto* b = o.GetComponent<gameplay::SpawnBystanderBiPed>())
                    out.push_back({chunk, b->characterName, at});
                for (size_t i = 0; i < o.ChildCount(); ++i) Into(o.Child(i), at, chunk, out);
            }
        };
        Walk::Into(t->Root(), Vec3(0.0f), chunk, found);
    }
    return found;
}

/// Whether the line from `from` to `to` passes through the box.
bool SegmentHitsBox(const Vec3& from, const Vec3& to, const Vec3& lo, const Vec3& hi) {
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = to[axis] - from[axis];
        if (std::abs(d) < 1e-6f) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return false;
            continue;
        }
        float a = (lo[axis] - from[axis]) / d, b = (hi[axis] - from[axis]) / d;
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) return false;
    }
    return true;
}

class BystanderPlacement : public ::testing::TestWithParam<WorldType> {};

std::string NameOf(WorldType type) {
    for (const WorldTypeName& n : kWorldTypeNames)
        if (n.type == type) return std::string(n.name);
    return "Unknown";
}

}  // namespace

// The game is played in the world to learn where its camera stands over a walk; then each onlooker of each chunk
// is slid along the street past that camera, and no line of sight from the camera to the walking strip, the
// opponent's lane included, may pass through it, on a tall screen or a wide one.
TEST_P(BystanderPlacement, OnlookersOfSeveralCharactersNeverStandBetweenTheCameraAndThePavement) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    const std::string world = NameOf(GetParam());
    const std::vector<Placement> placements = PlacementsOf(world);
    std::set<std::string> characters;
    for (const Placement& p : placements) characters.insert(p.character);
    EXPECT_GE(characters.size(), 2u) << world << " has onlookers of several characters";

    engine::Random::Seed(1);
    testing_support::FreshSave save;
    Inventory::Instance().SelectedWorldType->SetValue(static_cast<int32_t>(GetParam()));
    engine::Engine engine;
    testing_support::LoadShippedWorlds();
    for (const auto& [width, height] : {std::pair{540.0f, 960.0f}, std::pair{960.0f, 540.0f}}) {
        engine.GetInput().Feed({engine::InputEvent::Kind::Resize, engine::Key::None, 0, width, height});
        if (!Game::Instance()) engine::LoadSceneInto(engine.CurrentScene(), "Scenes/Game");
        Game* game = Game::Instance();
        ASSERT_TRUE(game);
        for (int i = 0; i < 900 && !game->IsInGameplay(); ++i) engine.RunFrame({kFrame, false});
        for (int i = 0; i < 120; ++i) engine.RunFrame({kFrame, false});
        ASSERT_TRUE(game->IsInGameplay());
        const World* w = World::Instance();
        ASSERT_TRUE(w);
        engine::Camera* camera = MainCamera::Instance();
        ASSERT_TRUE(camera);
        const Vec3 eye = camera->ScreenPointToRay({width * 0.5f, height * 0.5f}).origin;
        const float nearSide = kHalfStrip, farSide = -(w->opponentPlayerOffset + kHalfStrip);
        // The test itself sees a figure on the verge between the camera and the walker.
        const gameplay::BiPed* walker = gameplay::BiPed::Instance();
        ASSERT_TRUE(walker);
        const Vec3 verge{1.2f, 0.0f, walker->averageFootPos().z + 1.0f};
        EXPECT_TRUE(SegmentHitsBox(eye, {0.0f, 0.0f, verge.z}, verge - Vec3(kHalfWidth, 0.0f, kHalfWidth),
                                   verge + Vec3(kHalfWidth, kHeight, kHalfWidth)));

        for (const Placement& p : placements) {
            // The chunk's start slides from well behind the camera to well ahead of it.
            for (float start = eye.z - 2.0f * kChunkLength; start <= eye.z + kChunkLength; start += 0.5f) {
                const Vec3 foot{p.at.x, p.at.y, start + p.at.z};
                const Vec3 lo = foot - Vec3(kHalfWidth, 0.0f, kHalfWidth);
                const Vec3 hi = foot + Vec3(kHalfWidth, kHeight, kHalfWidth);
                bool hidden = false;
                Vec3 where{0.0f};
                for (float z = foot.z - 6.0f; z <= foot.z + 6.0f && !hidden; z += kAlong)
                    for (float x = farSide; x <= nearSide && !hidden; x += kAcross) {
                        const Vec3 slab{x, 0.0f, z};
                        const Vec3 s = camera->WorldToScreenPoint(slab);
                        if (s.z <= 0.0f || s.x < 0.0f || s.y < 0.0f || s.x > width || s.y > height) continue;
                        if (SegmentHitsBox(eye, slab, lo, hi)) hidden = true, where = slab;
                    }
                EXPECT_FALSE(hidden) << p.character << " of " << p.chunk << " at " << p.at.x << ", " << p.at.z
                                     << " hides the pavement at " << where.x << ", " << where.z << " on a " << width
                                     << "x" << height << " screen";
                if (hidden) break;
            }
        }
    }
}

namespace {
class Onlooker : public gameplay_test::FigureFixture {
protected:
    gameplay::SpawnBystanderBiPed& Place(const std::string& character) {
        engine::SceneObject& o = engine.CurrentScene().CreateObject("Onlooker");
        o.SetPosition({-2.6f, 0.0f, 3.0f});
        auto& b = o.AddComponent<gameplay::SpawnBystanderBiPed>();
        b.characterName = character;
        b.danceScale = 0.3f;
        return b;
    }
};
}  // namespace

// A change of sex or character builds a new figure in the same frame; a character cleared, or one the catalogue
// lacks, shows nothing; and the figure stands and idles where it was put rather than walking or falling.
TEST_F(Onlooker, IsRebuiltOnAChangeAndShowsNothingForNoCharacter) {
    gameplay::SpawnBystanderBiPed& b = Place("Granny");
    Run(false, 1);
    ASSERT_TRUE(b.figure());
    EXPECT_EQ(b.figure()->headProperties().characterProperties->name, "Granny");
    EXPECT_EQ(b.GetBiPed()->characterType, gameplay::CharacterType::Bystander);
    const gameplay::Figure* first = b.figure();

    Run(false, 180);
    const gameplay::BiPed& legs = *b.GetBiPed();
    EXPECT_FALSE(legs.hasFallenOver());
    EXPECT_LT(b.figure()->TorsoTilt(), 30.0f);
    EXPECT_NEAR(legs.groinPos().x, -2.6f, 0.3f);
    EXPECT_NEAR(legs.groinPos().z, 3.0f, 0.3f);

    b.beFemale = true;
    Run(false, 1);
    ASSERT_TRUE(b.figure());
    EXPECT_NE(b.figure(), first);
    EXPECT_TRUE(b.figure()->isFemale());

    b.characterName = "Chef";
    Run(false, 1);
    ASSERT_TRUE(b.figure());
    EXPECT_EQ(b.figure()->headProperties().characterProperties->name, "Chef");

    for (const char* nobody : {"", "NoSuchCharacter"}) {
        b.characterName = nobody;
        Run(false, 2);
        EXPECT_FALSE(b.figure()) << "'" << nobody << "'";
    }
}

// Away from the camera an onlooker holds still, every body kinematic, and costs the physics no step; brought near,
// it is simulated again and stands and dances where it was put.
TEST_F(Onlooker, RestsAwayFromTheCameraAndDancesNearIt) {
    // Onlookers are built one a frame, and each engine counts its frames from 0: a frame later than the other
    // tests' first, so that none of them finds its frame already taken.
    Run(false, 1);
    gameplay::SpawnBystanderBiPed& b = Place("Granny");
    const Vec3 near{-2.6f, 0.0f, 3.0f};
    b.Owner().SetPosition(MainCamera::InstancePos() + Vec3(0.0f, 0.0f, 40.0f));
    Run(false, 60);
    ASSERT_TRUE(b.figure());
    auto simulatedBodies = [&] {
        int n = 0;
        b.GetBiPed()->ForAllBodies([&](const gameplay::CharacterRigidbody& body) { n += !body.isKinematic(); });
        return n;
    };
    EXPECT_TRUE(b.figure()->isResting());
    EXPECT_EQ(simulatedBodies(), 0);
    const Vec3 held = b.GetBiPed()->groinPos();
    Run(false, 60);
    EXPECT_EQ(b.GetBiPed()->groinPos(), held) << "a resting figure does not move";

    b.Owner().SetPosition(near);
    Run(false, 180);
    const gameplay::BiPed& legs = *b.GetBiPed();
    EXPECT_FALSE(b.figure()->isResting());
    EXPECT_GT(simulatedBodies(), 5);
    EXPECT_FALSE(legs.hasFallenOver());
    EXPECT_LT(b.figure()->TorsoTilt(), 30.0f);
    EXPECT_NEAR(legs.groinPos().x, near.x, 0.3f);
    EXPECT_NEAR(legs.groinPos().z, near.z, 0.3f);
}

// An onlooker read with its chunk is built in a frame that reads no file: its models and what it wears (the
// Mayor's badge) were read before.
TEST_F(Onlooker, ReadWithItsChunkIsBuiltWithoutReadingAFile) {
    engine::Resources::ClearForTests();
    gameplay::SpawnBystanderBiPed& b = Place("Mayor");
    b.LoadModels();
    engine::Resources::TakeLoadWork();
    const int64_t before = engine::Resources::LoadWorkCount();
    Run(false, 1);
    ASSERT_TRUE(b.figure());
    std::string read;
    for (const std::string& w : engine::Resources::TakeLoadWork()) read += " " + w;
    EXPECT_EQ(engine::Resources::LoadWorkCount(), before) << "read:" << read;
}

INSTANTIATE_TEST_SUITE_P(Worlds, BystanderPlacement,
                         ::testing::Values(WorldType::City, WorldType::Lava, WorldType::Halloween, WorldType::Holiday,
                                           WorldType::CheckpointChallenge, WorldType::RaceTrack, WorldType::Moxbellow),
                         [](const auto& info) { return NameOf(info.param); });
