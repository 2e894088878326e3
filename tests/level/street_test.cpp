// The shipped street of every world, built chunk by chunk as the player would meet it: every chunk has a template
// to be built from, its row of slabs fills it, every checkpoint has its gate and no joint is too wide to step over.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "collection/mission_landmark.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"
#include "foundation/layers.h"
#include "foundation/save_test_support.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/game_test_support.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"
#include "gameplay/spawn_bystander_biped.h"
#include "level/box_manager.h"
#include "level/persistent_level_chunk.h"
#include "level/persistent_level_chunk_placer.h"

using gameplay::Crack;
using level::PersistentLevelChunk;
using level::PersistentLevelChunkPlacer;

namespace {

constexpr int32_t kChunksToWalk = 200;
constexpr int kCallsToBuildAWindow = 400;
// The widest joint is one with an explosive or a web in it, 0.65 wider than a plain one: still one step across.
constexpr float kWidestJoint = 0.0625f + 0.65f + 0.01f;
constexpr float kShortestSlab = 0.5f;  // Longer than any foot, so a foot fits between two joints.
constexpr float kEps = 1e-3f;

class Street : public ::testing::TestWithParam<WorldType> {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(WENDLE_ASSET_DIR);
        World::LoadWorlds([](const std::string& path) { return engine::Resources::Load<World>(path); });
        engine::LoadSceneInto(engine.CurrentScene(), "Scenes/Game");
        game = Game::Instance();
        ASSERT_NE(game, nullptr);
        game->SetCurrentWorldType(GetParam());
        placer = PersistentLevelChunkPlacer::Instance();
        ASSERT_NE(placer, nullptr);
        world = World::Instance();
        ASSERT_NE(world, nullptr);
    }
    void TearDown() override { testing_support::LoadShippedWorlds(); }

    /// Streams the street round chunk `i` until every chunk of its window is whole; the chunk itself, if built.
    PersistentLevelChunk* BuildWindowAround(int32_t i) {
        for (int k = 0; k < kCallsToBuildAWindow && !placer->AreChunksLoadedAround(i); ++k) placer->StreamAround(i);
        return placer->GetChunkAtIndex(i);
    }

    bool HasGateAt(const PersistentLevelChunk& chunk, float localZ) const {
        const engine::SceneObject* root = chunk.Root();
        for (size_t i = 0; root && i < root->ChildCount(); ++i) {
            const engine::SceneObject& holder = root->Child(i);
            if (holder.Name() != "DynamicObjects") continue;
            for (size_t j = 0; j < holder.ChildCount(); ++j) {
                const engine::SceneObject& o = holder.Child(j);
                if (o.Name() == "Checkpoint" &&
                    std::abs(o.LocalPosition().z - localZ - world->checkpointOffset.z) < kEps)
                    return true;
            }
        }
        return false;
    }

    testing_support::FreshSave save;
    engine::Engine engine;
    Game* game = nullptr;
    PersistentLevelChunkPlacer* placer = nullptr;
    World* world = nullptr;
};

}  // namespace

TEST_P(Street, EveryChunkIsBuiltPavedEdgeToEdgeWithGatesAtItsCheckpoints) {
    const float length = static_cast<float>(Game::LengthPerChunk());
    ASSERT_GT(length, 0.0f);
    int32_t gates = 0;
    for (int32_t i = 0; i < kChunksToWalk; ++i) {
        PersistentLevelChunk* chunk = BuildWindowAround(i);
        ASSERT_NE(chunk, nullptr) << "no template for chunk " << i;
        ASSERT_TRUE(chunk->isFullyCreatedWithMeshes()) << i;
        const PersistentLevelChunk::CrackList* row = nullptr;
        for (const auto& list : chunk->CrackLists())
            if (list.ground == placer->Lane()) row = &list;
        ASSERT_TRUE(row && row->firstCrack && row->lastCrack) << "no paving in chunk " << i;
        float start = chunk->Root()->Position().z;
        // The row starts at the chunk's start, pushed on only by obstacles in its first joint.
        EXPECT_GE(row->firstCrack->localStartPoint, -kEps) << i;
        EXPECT_LE(row->firstCrack->localStartPoint, 2.0f * 0.65f + kEps) << i;
        EXPECT_LE(row->lastCrack->maxPos() + row->lastCrack->length, start + length + kEps) << i;
        EXPECT_GE(row->lastCrack->maxPos() + row->lastCrack->length, start + length - kWidestJoint) << i;
        for (Crack* c = row->firstCrack; c; c = c == row->lastCrack ? nullptr : c->nextCrack()) {
            float joint = c->maxPos() - c->minPos();
            EXPECT_GT(joint, 0.0f) << "chunk " << i << " crack " << c->crackIndex;
            EXPECT_LE(joint, kWidestJoint) << "chunk " << i << " crack " << c->crackIndex;
            EXPECT_GE(c->length, kShortestSlab) << "chunk " << i << " crack " << c->crackIndex;
            if (c->isFirstCrackOfCheckpoint) {
                EXPECT_TRUE(HasGateAt(*chunk, c->localStartPoint)) << "chunk " << i << " crack " << c->crackIndex;
                ++gates;
            }
        }
        bool startsACheckpoint = !world->everIncreasingCheckpointSize && world->checkpointLength > 0 &&
                                 (i * static_cast<int32_t>(length)) % world->checkpointLength == 0;
        if (startsACheckpoint) {
            EXPECT_TRUE(row->firstCrack->isFirstCrackOfCheckpoint) << "chunk " << i;
        }
        placer->DropChunksOutsideWindowOf(i);
    }
    EXPECT_GT(gates, 0);
}

TEST_P(Street, AChunkBuiltAgainWhereverTheOriginIsIsTheSame) {
    if (world->scoreType == World::ScoreType::COLLECTEDTIME) GTEST_SKIP() << "the activity's slabs vary on purpose";
    auto lines = [&](int32_t i) {
        std::vector<float> out;
        PersistentLevelChunk* chunk = BuildWindowAround(i);
        if (!chunk) return out;
        for (const auto& list : chunk->CrackLists())
            for (Crack* c = list.firstCrack; c; c = c == list.lastCrack ? nullptr : c->nextCrack()) {
                out.push_back(c->localStartPoint);
                out.push_back(c->length);
                out.push_back(static_cast<float>(c->crackType));
            }
        return out;
    };
    // Walked into, far from the street's origin, and then started in, at the origin, it lays the same slabs.
    std::vector<float> first = lines(37);
    ASSERT_FALSE(first.empty());
    placer->SetBaseChunkIndex(37, true);
    ASSERT_EQ(placer->GetChunkAtIndex(37), nullptr);
    EXPECT_EQ(lines(37), first);
}

TEST_P(Street, TheDevelopersChunkTestBuildsAStretchWholeAndLeavesNothingBehind) {
    placer->StreamAround(0);
    const size_t chunksBefore = placer->ChunkCount(), cracksBefore = placer->Lane()->CrackCount();
    game->runTestStartIndex = 40;
    game->runTestEndIndex = 45;
    game->enableChunkTest = true;
    placer->RunTest();
    EXPECT_FALSE(game->enableChunkTest) << "once only";
    EXPECT_EQ(placer->ChunkCount(), chunksBefore) << "the test's chunks are not the street's";
    EXPECT_EQ(placer->Lane()->CrackCount(), cracksBefore) << "and their slabs go back";
}

// The volcano path's hazards are in play: vents with their fire, slabs that give way with their sound, and
// decorated slabs, none of the first two near a chunk's end where the next chunk may not be built yet.
// A fair run comes home to where it began, and a figure that falls backwards there lands on the forecourt behind
// the start: its stone and both verges are solid, and so is the street's first stretch.
class FairCourse : public Street {};

TEST_P(FairCourse, TheForecourtBehindTheStartIsSolidGround) {
    ASSERT_NE(BuildWindowAround(0), nullptr);
    const float xs[] = {-2.0f, 0.0f, 3.0f};
    const float zs[] = {-12.0f, -4.0f, -0.6f, 2.0f};
    for (float x : xs)
        for (float z : zs) {
            std::optional<engine::RaycastHit> hit =
                engine.Physics().Raycast({x, 5.0f, z}, {0.0f, -1.0f, 0.0f}, 10.0f, 1u << Layers::Ground);
            ASSERT_TRUE(hit.has_value()) << "nothing under x " << x << ", z " << z;
            EXPECT_NEAR(hit->point.y, 0.0f, 0.1f) << x << ", " << z;
        }
}

class VolcanoPath : public Street {};

TEST_P(VolcanoPath, LaysVentsAndFallingSlabsClearOfTheChunkEnds) {
    const float length = static_cast<float>(Game::LengthPerChunk());
    int vents = 0, falling = 0, decorated = 0;
    for (int32_t i = 0; i < kChunksToWalk; ++i) {
        PersistentLevelChunk* chunk = BuildWindowAround(i);
        ASSERT_NE(chunk, nullptr) << i;
        for (const auto& list : chunk->CrackLists())
            for (Crack* c = list.firstCrack; c; c = c == list.lastCrack ? nullptr : c->nextCrack()) {
                bool hazard = c->crackType == Crack::CrackType::GEYSER || c->isTimedPaver();
                float p = c->localStartPoint;
                if (hazard) {
                    EXPECT_GE(p, 1.1f - kEps) << "chunk " << i;
                    EXPECT_LE(p + c->length, length - 1.1f + kEps) << "chunk " << i;
                }
                if (c->crackType == Crack::CrackType::GEYSER) {
                    ++vents;
                    EXPECT_TRUE(c->obstacle) << "a vent without its fire, chunk " << i;
                    EXPECT_NEAR(c->maxPos() - c->minPos(), 0.65f, 0.01f) << "chunk " << i;
                }
                if (c->isTimedPaver()) {
                    ++falling;
                    EXPECT_TRUE(c->customSound) << "chunk " << i;
                    EXPECT_EQ(c->missionTag, "Timed");
                    EXPECT_FALSE(c->allowMidgroundCharacters);
                }
                if (c->customObject) ++decorated;
            }
        placer->DropChunksOutsideWindowOf(i);
    }
    EXPECT_GT(vents, 20);
    EXPECT_GT(falling, 20);
    EXPECT_GT(decorated, 1000);
}

// The town has what later missions ask for: its landmarks, and slabs with a manhole cover or a drain grate. The
// quay's pallets live in the street and stack their goods themselves.
class TownStreet : public Street {};

TEST_P(TownStreet, HasItsLandmarksTaggedSlabsAndPalletsThatStackThemselves) {
    std::set<std::string> landmarks;
    int manholes = 0, drains = 0, pallets = 0, goods = 0;
    for (int32_t i = 0; i < kChunksToWalk; ++i) {
        PersistentLevelChunk* chunk = BuildWindowAround(i);
        ASSERT_NE(chunk, nullptr) << i;
        for (const auto& list : chunk->CrackLists())
            for (Crack* c = list.firstCrack; c; c = c == list.lastCrack ? nullptr : c->nextCrack()) {
                manholes += c->missionTag == "Manhole";
                drains += c->missionTag == "Drain";
            }
        const engine::SceneObject* live = Utils::FindDirectChild(chunk->Root(), "DynamicObjects");
        for (size_t j = 0; live && j < live->ChildCount(); ++j) {
            const engine::SceneObject& o = live->Child(j);
            if (const auto* landmark = o.GetComponent<MissionLandmark>()) landmarks.insert(landmark->missionTag);
            if (o.Name() != "QuayStack") continue;
            ++pallets;
            const engine::SceneObject* stack = Utils::FindDirectChild(&o, "Goods");
            ASSERT_NE(stack, nullptr);
            for (size_t k = 0; k < stack->ChildCount(); ++k) goods += static_cast<int>(stack->Child(k).ChildCount());
        }
        placer->DropChunksOutsideWindowOf(i);
    }
    EXPECT_EQ(landmarks, (std::set<std::string>{"Bandstand", "ClockTower", "Fountain", "Lighthouse", "Statue"}));
    EXPECT_GT(manholes, 5);
    EXPECT_GT(drains, 5);
    EXPECT_GT(pallets, 3);
    EXPECT_GE(goods, pallets) << "every pallet has at least one thing on it";
}

// A stretch the player has passed gives its slabs, boxes and pooled copies back at once and goes on standing as it
// was, to be taken down an object a frame: its onlookers and everything else of it are gone a second or two later,
// none of it all in one frame.
TEST_P(TownStreet, APassedStretchGivesItsSlabsBackAtOnceAndIsTakenDownOverFrames) {
    constexpr int32_t kFar = 40;
    BuildWindowAround(kFar);
    for (int k = 0; k < 120; ++k) engine.RunFrame({1.0f / 60.0f, false});  // Long enough for its onlookers to stand.
    std::vector<engine::Ref<engine::SceneObject>> roots;
    std::vector<engine::Ref<gameplay::CharacterRigidbody>> onlookers;  // The bodies of their figures.
    const size_t cracksBefore = placer->Lane()->CrackCount();
    for (int32_t k = placer->Plan().FirstChunkToLoad(kFar); k <= placer->Plan().LastChunkToLoad(kFar); ++k) {
        PersistentLevelChunk* chunk = placer->GetChunkAtIndex(k);
        ASSERT_NE(chunk, nullptr) << k;
        roots.emplace_back(chunk->Root());
        std::vector<gameplay::SpawnBystanderBiPed*> spawners;
        chunk->Root()->GetComponentsInChildren(spawners);
        for (const auto* s : spawners)
            if (s->GetBiPed())
                s->GetBiPed()->ForAllBodies([&](const gameplay::CharacterRigidbody& body) {
                    onlookers.emplace_back(const_cast<gameplay::CharacterRigidbody*>(&body));
                });
    }
    ASSERT_FALSE(onlookers.empty()) << "the fixture should show an onlooker going";
    const int32_t boxesBefore = level::BoxManager::Instance()->boxesInUse;

    placer->DropChunksOutsideWindowOf(kFar + 1000);
    EXPECT_EQ(placer->GetChunkAtIndex(kFar), nullptr);
    EXPECT_LT(placer->Lane()->CrackCount(), cracksBefore) << "its slabs are out of the lane at once";
    EXPECT_LT(level::BoxManager::Instance()->boxesInUse, boxesBefore) << "and its boxes back in the pool";
    for (const auto& r : roots) EXPECT_TRUE(r.Get() && r->ActiveInHierarchy()) << "standing until taken down";

    engine.RunFrame({1.0f / 60.0f, false});
    size_t standing = 0;
    for (const auto& r : roots) standing += r.Get() != nullptr;
    EXPECT_EQ(standing, roots.size()) << "one object a frame, not a chunk";
    int frames = 1;
    auto anyLeft = [&] {
        for (const auto& r : roots)
            if (r.Get()) return true;
        for (const auto& b : onlookers)
            if (b.Get()) return true;
        return false;
    };
    for (; frames < 2000 && anyLeft(); ++frames) engine.RunFrame({1.0f / 60.0f, false});
    EXPECT_FALSE(anyLeft()) << "nothing of the stretch is left, nor of its onlookers";
    EXPECT_GT(frames, static_cast<int>(roots.size())) << "taken down over frames";
}

// The haunted and the snowy street, the seaside course and the race track each have three kinds of chunk, with
// fronts, furniture and a skyline of their own, and the tag rules bring every kind round often enough that a long
// walk keeps changing.
struct ChunkKinds {
    WorldType world;
    std::set<std::string> kinds;
};

class StreetOfThreeKinds : public Street {};

TEST_P(StreetOfThreeKinds, BringsEveryKindOfChunkRoundOnALongWalk) {
    const ChunkKinds* expected = nullptr;
    static const ChunkKinds kKinds[] = {
        {WorldType::Halloween, {"HauntedLane", "Churchyard", "PumpkinPatch"}},
        {WorldType::Holiday, {"SnowyLane", "MarketSquare", "VillageGreen"}},
        {WorldType::CheckpointChallenge, {"Plain", "Beach", "Dunes"}},
        {WorldType::RaceTrack, {"Plain", "PitLane", "Paddock"}},
    };
    for (const ChunkKinds& k : kKinds)
        if (k.world == GetParam()) expected = &k;
    ASSERT_NE(expected, nullptr);
    std::map<std::string, int> seen;
    int longestRun = 0, run = 0;
    std::string last;
    for (int32_t i = 0; i < kChunksToWalk; ++i) {
        PersistentLevelChunk* chunk = BuildWindowAround(i);
        ASSERT_NE(chunk, nullptr) << i;
        std::string kind = chunk->Root()->Name();
        if (i == 0) {
            EXPECT_EQ(kind, "Start");
        } else {
            EXPECT_TRUE(expected->kinds.count(kind)) << "chunk " << i << " is a " << kind;
            ++seen[kind];
            run = kind == last ? run + 1 : 1;
            longestRun = std::max(longestRun, run);
        }
        last = kind;
        placer->DropChunksOutsideWindowOf(i);
    }
    for (const std::string& kind : expected->kinds) EXPECT_GE(seen[kind], kChunksToWalk / 10) << kind;
    EXPECT_LE(longestRun, 12) << "one kind of chunk for too long a stretch";
}

INSTANTIATE_TEST_SUITE_P(Worlds, Street,
                         ::testing::Values(WorldType::City, WorldType::Lava, WorldType::Halloween, WorldType::Holiday,
                                           WorldType::CheckpointChallenge, WorldType::RaceTrack, WorldType::Moxbellow),
                         [](const auto& info) {
                             for (const WorldTypeName& n : kWorldTypeNames)
                                 if (n.type == info.param) return std::string(n.name);
                             return std::string("Unknown");
                         });
INSTANTIATE_TEST_SUITE_P(Fair, FairCourse, ::testing::Values(WorldType::Moxbellow));
INSTANTIATE_TEST_SUITE_P(Lava, VolcanoPath, ::testing::Values(WorldType::Lava));
INSTANTIATE_TEST_SUITE_P(City, TownStreet, ::testing::Values(WorldType::City));
INSTANTIATE_TEST_SUITE_P(OtherWorlds, StreetOfThreeKinds,
                         ::testing::Values(WorldType::Halloween, WorldType::Holiday, WorldType::CheckpointChallenge,
                                           WorldType::RaceTrack));
