// Slot loaders: the spawn state's fixed draws, seeds that follow from where a loader stands, and loaders alive in
// the scene that fill their slots a piece a frame and give them back when switched off.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/platform/clock.h"
#include "engine/render/light.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/seeded_random.h"
#include "foundation/utils.h"
#include "game/game_test_support.h"
#include "gameplay/ground.h"
#include "level/asset_pool.h"
#include "level/persistent_level_chunk.h"
#include "level/randomised_level_component.h"
#include "level/tagged_asset_loader.h"
#include "level/tagged_assets.h"
#include "test_support.h"

using level::RandomisedLevelComponent;
using level::TaggedAssetLoader;

namespace {

// Tags of the shipped database: goods for a quay pallet, none of which hides itself by chance.
constexpr int32_t kHarbour = 14, kGoods = 47;

// A condition tree flattened into a list: the container that wants all its tags comes first, its
// closing 2 matching the two tag nodes after it, which close with 0.
level::TagConditionsSerialized HarbourGoods() {
    level::TagConditionsSerialized rule;
    rule.serializedNodes = {
        {level::TagConditionsSerialized::containerId_all, 1.0f, 0, 2}, {kHarbour, 1.0f, 0, 0}, {kGoods, 1.0f, 0, 0}};
    return rule;
}

// Works out the expected seed independently of the component. The order x, y, z matters, since
// each step hashes the result of the one before.
uint32_t HashOffset(uint32_t seed, int32_t x, int32_t y, int32_t z) {
    return Utils::sdbm(Utils::sdbm(Utils::sdbm(seed, x), y), z);
}

// What a loader put in its slots: the piece's name and offset, or "-" for an empty slot.
std::vector<std::string> Filled(const engine::SceneObject& loader) {
    std::vector<std::string> out;
    for (size_t i = 0; i < loader.ChildCount(); ++i) {
        const engine::SceneObject& slot = loader.Child(i);
        // Looks at the slot's first child alone, and a piece that is there but switched off counts
        // as empty.
        bool any = slot.ChildCount() > 0 && slot.Child(0).ActiveSelf();
        if (!any) {
            out.emplace_back("-");
            continue;
        }
        const engine::SceneObject& piece = slot.Child(0);
        // The x offset is part of the text, so two fillings compare equal only if the random
        // offsets agree as well as the pieces.
        out.push_back(piece.Name() + "@" + std::to_string(piece.LocalPosition().x));
    }
    return out;
}

int Count(const std::vector<std::string>& filled) {
    int n = 0;
    for (const std::string& f : filled) n += f != "-";
    return n;
}

}  // namespace

TEST(TaggedAssetLoader, TheSpawnStateFollowsItsSettingsWhateverIsDrawn) {
    const struct {
        const char* what;
        float chanceOfNothing;
        engine::Vec3 offset, swap;
        float grid;
        bool spawn;
        engine::Vec3 wantOffset, wantScale;
    } cases[] = {
        {"plain", 0.0f, {0.75f, 0.25f, -1.0f}, {0, 0, 0}, 0.0f, true, {0.75f, 0.25f, -1.0f}, {1, 1, 1}},
        {"grid: 1.5 halves to 2, 0.5 to 0", 0.0f, {0.75f, 0.25f, 1.25f}, {0, 0, 0}, 0.5f, true, {1, 0, 1}, {1, 1, 1}},
        {"never anything", 1.0f, {0, 0, 0}, {0, 0, 0}, 0.0f, false, {0, 0, 0}, {1, 1, 1}},
        {"always mirrored in y", 0.0f, {0, 0, 0}, {0, 1, 0}, 0.0f, true, {0, 0, 0}, {1, -1, 1}},
    };
    for (const auto& c : cases) {
        TaggedAssetLoader loader;
        // Chances of 0 or 1 and equal offset limits leave nothing to the draw, so the results can
        // be written down without knowing what the generator yields.
        loader.chanceOfNothing = c.chanceOfNothing;
        loader.spawnOffsetMin = loader.spawnOffsetMax = c.offset;
        loader.chanceOfSwappingAxis = c.swap;
        // With a grid of 0.5, an offset of 1.25 is 2.5 steps and goes to the even 2, giving 1, the
        // same as 0.75 with its 1.5 steps. A grid of 0 leaves offsets as they are.
        loader.spawnOffsetGridSize = c.grid;
        SeededRandom random(3), twin(3);
        TaggedAssetLoader::SpawnState s = loader.GetSpawnState(random);
        EXPECT_EQ(s.spawn, c.spawn) << c.what;
        EXPECT_EQ(s.offset, c.wantOffset) << c.what;
        EXPECT_EQ(s.scale, c.wantScale) << c.what;
        // The twin starts from the same seed and skips eleven draws; if both then yield the same
        // number, the loader took eleven too. A setting that saved a draw, such as spawning
        // nothing, would shift everything drawn afterwards.
        for (int i = 0; i < 11; ++i) Utils::NextUnilateral(twin);
        EXPECT_EQ(random.Next(), twin.Next()) << c.what << ": exactly eleven draws";
    }
}

TEST(TaggedAssetLoader, OneScaleDrawServesEveryAxisWhenTheScaleIsUniform) {
    TaggedAssetLoader loader;
    loader.uniformScale = true;
    loader.scaleVariance = {2.0f, 4.0f, 8.0f};
    SeededRandom random(11), twin(11);
    TaggedAssetLoader::SpawnState s = loader.GetSpawnState(random);
    // The first two draws are not used for the scale, so the twin throws them away; the third is
    // the one all three axes share.
    Utils::NextUnilateral(twin);
    Utils::NextUnilateral(twin);
    float u2 = Utils::NextUnilateral(twin);
    // The variance is raised to the power of the draw: a draw of 0.5 would give about 1.41, 2 and
    // 2.83 on the three axes.
    EXPECT_FLOAT_EQ(s.scale.x, std::pow(2.0f, u2));
    EXPECT_FLOAT_EQ(s.scale.y, std::pow(4.0f, u2));  // 2^(2 u2): the y factor is the square of the x factor.
    EXPECT_FLOAT_EQ(s.scale.z, std::pow(8.0f, u2));
}

TEST(RandomisedLevelComponent, ASeedIsTheAncestorsSeedHashedWithTheOffsetIn128thsOfAUnit) {
    testing_support::GameScene scene;
    engine::Scene& world = *scene.game->GetScene();
    engine::SceneObject& chunk = world.CreateObject("Chunk");
    chunk.SetLocalPosition({100.0f, 7.0f, -3.0f});  // Above the seeded ancestor: plays no part.
    auto& top = chunk.AddComponent<RandomisedLevelComponent>();
    top.RecalcSeedForIndex(42);
    // A seed set by index is the index hashed onto 1, so it depends on neither the clock nor the
    // chunk's position.
    EXPECT_EQ(static_cast<uint32_t>(top.seed()), Utils::sdbm(1u, 42));
    const uint32_t s = static_cast<uint32_t>(top.seed());
    const struct {
        engine::Vec3 between, at;
        int32_t x, y, z;
    } cases[] = {
        {{1.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 2.0f}, 192, 0, 256},
        {{0.0f, 0.0f, 0.0f}, {1.0f / 256.0f, 3.0f / 256.0f, -3.0f / 256.0f}, 0, 2, -2},  // Halves go to even.
    };
    // Row one: (1 + 0.5) * 128 = 192 and 2 * 128 = 256. Row two: 0.5, 1.5 and -1.5 steps round to
    // 0, 2 and -2.
    for (const auto& [between, at, x, y, z] : cases) {
        engine::SceneObject& middle = world.CreateObject("Middle", &chunk);
        middle.SetLocalPosition(between);
        // The offset is a plain sum of local positions. A real transform through this object would
        // stretch the 2 in z to 6 and turn it into x, and the expected hash would no longer match.
        middle.SetLocalRotation(engine::math::Euler({0.0f, 90.0f, 0.0f}));  // Turns and scales play no part either.
        middle.SetLocalScale(engine::Vec3(3.0f));
        engine::SceneObject& a = world.CreateObject("A", &middle);
        engine::SceneObject& b = world.CreateObject("B", &middle);
        a.SetLocalPosition(at);
        b.SetLocalPosition(at);
        auto& first = a.AddComponent<RandomisedLevelComponent>();
        auto& second = b.AddComponent<RandomisedLevelComponent>();
        // The middle object has no seed, so it is passed over and merely adds its position; the
        // hash starts from the chunk's seed.
        EXPECT_EQ(static_cast<uint32_t>(first.seed()), HashOffset(s, x, y, z)) << x << " " << y << " " << z;
        EXPECT_EQ(first.seed(), second.seed()) << "the same place, the same seed";
        // The component's own generator starts at its seed with nothing drawn yet, so a fresh
        // generator with that seed yields the same first number.
        EXPECT_EQ(first.random().Next(), SeededRandom(first.seed()).Next());
    }
}

TEST(RandomisedLevelComponent, WithoutASeededAncestorAllShareTheClocksSeedUntilItIsCleared) {
    testing_support::GameScene scene;
    const int64_t ticks = 0x123456789ABCDEF0;
    engine::Clocks::SetDate(engine::WallTime(engine::Ticks(ticks)));
    // The top-level seed is shared by all components, so one left by earlier code has to go before
    // the clock set above can count.
    RandomisedLevelComponent::ClearTopLevelSeed();
    engine::Scene& world = *scene.game->GetScene();
    auto& a = world.CreateObject("A").AddComponent<RandomisedLevelComponent>();
    engine::SceneObject& far = world.CreateObject("B");
    // Away from the origin on purpose: without a seeded ancestor the position is not hashed in,
    // and both must still agree.
    far.SetLocalPosition({9.0f, 0.0f, 9.0f});
    auto& b = far.AddComponent<RandomisedLevelComponent>();
    // The low 16 bits of the ticks, here 0xDEF0 or 57072; five ticks later they are 0xDEF5 or
    // 57077.
    EXPECT_EQ(a.seed(), static_cast<int32_t>(ticks & 0xFFFF));
    EXPECT_EQ(b.seed(), a.seed());
    engine::Clocks::SetDate(engine::WallTime(engine::Ticks(ticks + 5)));
    EXPECT_EQ(b.seed(), a.seed()) << "kept until cleared";
    RandomisedLevelComponent::ClearTopLevelSeed();
    // The component asks for the shared seed again once it has been cleared, so an existing object
    // picks up the new one too.
    EXPECT_EQ(b.seed(), static_cast<int32_t>((ticks + 5) & 0xFFFF));
    // The clock is shared as well, so the fixed date must not stay behind for the tests that
    // follow.
    engine::Clocks::UseSystemClocks();
}

TEST(TaggedAssetLoader, ALiveLoaderFillsOnePieceAFrameAndGivesThemBackWhenSwitchedOff) {
    testing_support::GameScene scene;
    scene.Frames(3);  // Past the first frames, which load everything at once.
    engine::Scene& world = *scene.game->GetScene();
    engine::SceneObject& cluster = world.CreateObject("Cluster");
    // Off while it is put together, or the loader would start before its tags, offsets and slots
    // were there.
    cluster.SetActive(false);
    cluster.AddComponent<RandomisedLevelComponent>().RecalcSeedForIndex(5);
    engine::SceneObject& holder = world.CreateObject("Loader", &cluster);
    auto& loader = holder.AddComponent<TaggedAssetLoader>();
    loader.tags = HarbourGoods();
    // A spread in x makes the offset in each filled slot depend on the draws, so the comparison at
    // the end checks more than the names.
    loader.spawnOffsetMin = {-0.5f, 0.0f, 0.0f};
    loader.spawnOffsetMax = {0.5f, 0.0f, 0.0f};
    for (int i = 0; i < 3; ++i) world.CreateObject("Slot" + std::to_string(i), &holder);
    cluster.SetActive(true);
    EXPECT_EQ(Count(Filled(holder)), 1) << "the first piece comes as the loader is switched on";
    scene.Frames(1);
    EXPECT_EQ(Count(Filled(holder)), 2);
    // One more frame would fill the third slot; the others show that a finished loader adds
    // nothing further.
    scene.Frames(3);
    std::vector<std::string> first = Filled(holder);
    EXPECT_EQ(Count(first), 3);
    // Kept across the switching off below: a pooled piece is handed back and not destroyed, so its
    // parent can still be asked for afterwards.
    const engine::SceneObject* piece = &holder.Child(0).Child(0);
    ASSERT_NE(piece->GetComponent<level::PoolableAsset>(), nullptr) << "pieces come from pools";

    holder.SetActive(false);
    scene.Frames(1);
    EXPECT_EQ(Count(Filled(holder)), 0) << "switched off, its pieces are back in their pools";
    EXPECT_NE(piece->Parent(), &holder.Child(0));
    holder.SetActive(true);
    // The loader starts over from its first slot: one piece on switching on and two in the frames
    // after, with a frame to spare.
    scene.Frames(3);
    // This holds because the seed comes from the cluster's seed and the loader's place, neither of
    // which has changed, and because the draws begin again from that seed.
    EXPECT_EQ(Filled(holder), first) << "switched on again, the same pieces from the same seed";
}

TEST(TaggedAssetLoader, AForcedSlotIsFilledWhenNothingElseMayBe) {
    testing_support::GameScene scene;
    scene.Frames(3);
    engine::Scene& world = *scene.game->GetScene();
    engine::SceneObject& cluster = world.CreateObject("Cluster");
    cluster.SetActive(false);
    auto& seeded = cluster.AddComponent<RandomisedLevelComponent>();
    seeded.RecalcSeedForIndex(9);
    engine::SceneObject& holder = world.CreateObject("Loader", &cluster);
    auto& loader = holder.AddComponent<TaggedAssetLoader>();
    loader.tags = HarbourGoods();
    // With a chance of nothing of 1 the draws leave all three slots empty, so a piece found
    // afterwards can only be the forced one.
    loader.chanceOfNothing = 1.0f;
    loader.forceAtLeastOne = true;
    for (int i = 0; i < 3; ++i) world.CreateObject("Slot" + std::to_string(i), &holder);
    // The loader stands at the seeded object's own place, so its seed is that seed hashed with (0, 0, 0).
    SeededRandom expected(static_cast<int32_t>(HashOffset(static_cast<uint32_t>(seeded.seed()), 0, 0, 0)));
    // The forced slot, 0 to 2, must be the first thing the loader draws; a draw added ahead of it
    // would move the piece to another slot and fail this test.
    const int32_t forced = expected.Next(0, 3);
    cluster.SetActive(true);
    scene.Frames(4);
    std::vector<std::string> filled = Filled(holder);
    EXPECT_EQ(Count(filled), 1);
    EXPECT_NE(filled[static_cast<size_t>(forced)], "-") << "slot " << forced;
}

TEST(TaggedAssetLoader, ALoaderWithoutSlotsFillsItsOwnPlace) {
    testing_support::GameScene scene;
    scene.Frames(3);
    engine::SceneObject& holder = scene.game->GetScene()->CreateObject("Loader");
    // Switched off before the loader is added, so that it starts with its tags already set.
    holder.SetActive(false);
    holder.AddComponent<TaggedAssetLoader>().tags = HarbourGoods();
    holder.SetActive(true);
    // No frame has run yet: the loader makes its substitute slot and fills it while being switched
    // on. The piece itself is not checked, as no seeded ancestor fixes it.
    ASSERT_EQ(holder.ChildCount(), 1u);
    EXPECT_EQ(holder.Child(0).Name(), "origin");
    EXPECT_EQ(Count(Filled(holder)), 1);
}

TEST(TaggedAssetLoader, LoadingAtOnceGivesUpOnATemplateThatIsNotThere) {
    testing_support::GameScene scene;
    scene.Frames(3);
    level::TaggedAssets* db = level::TaggedAssets::Instance();
    ASSERT_NE(db, nullptr);
    // A tag that the asset below alone should carry, so the loader has no other piece to fall back
    // on.
    constexpr int32_t kOnlyTheMissingOne = 999;
    level::TaggedAsset missing;
    missing.loadPath = "Models/Nowhere/Nothing";
    missing.guid = "missing";
    missing.SetAmountForTag(kOnlyTheMissingOne, 1.0f);
    db->assets.push_back(missing);
    engine::SceneObject& holder = scene.game->GetScene()->CreateObject("Loader");
    holder.SetActive(false);
    auto& loader = holder.AddComponent<TaggedAssetLoader>();
    loader.tags.serializedNodes = {{kOnlyTheMissingOne, 1.0f, 0, 0}};
    for (int i = 0; i < 2; ++i) scene.game->GetScene()->CreateObject("Slot", &holder);
    holder.SetActive(true);  // Not at once: waits on the missing template without a word.
    scene.Frames(2);
    // Two frames on it is still at the first slot: a template that has not arrived holds the
    // loader back and does not count as an empty slot.
    EXPECT_EQ(loader.CurrentlySpawningChild(), 0);
    {
        // The braces keep the expected error to this one call, so the quiet frames before it are
        // not covered by it.
        testing_support::ExpectLoggedErrors one(1);
        loader.LoadNextAsset(true);
    }
    // There are two slots, so a loader that treated the failure as done would stand at 1 here.
    EXPECT_EQ(loader.CurrentlySpawningChild(), 0) << "it stops, and is not fooled into the next slot";
    // Takes the broken entry, still the last one, out of the shared database, so that later
    // loaders can't come across it.
    db->assets.pop_back();
}

TEST(PersistentLevelChunk, ALoaderInsideACopiedClusterTakesItsSeedFromTheChunkAndWhereItStands) {
    testing_support::GameScene scene(15, 60);
    scene.Frames(3);
    auto root = std::make_unique<engine::SceneObject>("Chunk");
    auto cluster = std::make_unique<engine::SceneObject>("Cluster");
    cluster->SetLocalPosition({-3.0f, 0.0f, 5.0f});
    cluster->AddComponent<engine::Light>();  // Anything live makes the chunk copy the cluster whole.
    auto holder = std::make_unique<engine::SceneObject>("Loader");
    // Added to the cluster's (-3, 0, 5) and the group's (0, 0, 2) this makes (-2.75, 0, 8), which
    // in 128ths is -352, 0 and 1024, the numbers hashed below.
    holder->SetLocalPosition({0.25f, 0.0f, 1.0f});
    holder->AddComponent<TaggedAssetLoader>().tags = HarbourGoods();
    for (int i = 0; i < 3; ++i) holder->AppendDetachedChild(std::make_unique<engine::SceneObject>("Slot"));
    cluster->AppendDetachedChild(std::move(holder));
    // Under a group, so that where the copy stands differs from where the template's cluster does.
    auto group = std::make_unique<engine::SceneObject>("Group");
    group->SetLocalPosition({0.0f, 0.0f, 2.0f});
    group->AppendDetachedChild(std::move(cluster));
    root->AppendDetachedChild(std::move(group));
    engine::Template chunkTemplate(std::move(root));

    gameplay::Ground lane;
    engine::Scene& world = *scene.game->GetScene();
    // Builds a chunk to the end and hands it to the caller, who calls Destroy on it. The same
    // index gives the same seeds, which is what the second build relies on.
    auto build = [&](int32_t index) {
        auto chunk = std::make_unique<level::PersistentLevelChunk>(index, WorldType::City, nullptr, nullptr, lane);
        chunk->Init(world.CreateObject("Chunk"), chunkTemplate.Root(), SeededRandom(index));
        bool heavy = false;
        for (int i = 0; i < 100 && chunk->CreateNextItem(heavy); ++i) {
        }
        // The copied loader is alive in the scene and fills a slot a frame, so the frames must run
        // before its slots are read.
        scene.Frames(4);
        return chunk;
    };
    // The copy hangs directly under the holder for live objects, without the template's group in
    // between. A missing step gives null, which the callers assert on.
    auto loaderIn = [](const level::PersistentLevelChunk& chunk) -> engine::SceneObject* {
        const engine::SceneObject* live = Utils::FindDirectChild(chunk.Root(), "DynamicObjects");
        engine::SceneObject* copy = live ? Utils::FindDirectChild(live, "Cluster") : nullptr;
        return copy ? Utils::FindDirectChild(copy, "Loader") : nullptr;
    };
    auto chunk = build(7);
    engine::SceneObject* loader = loaderIn(*chunk);
    ASSERT_NE(loader, nullptr);
    auto* seeded = chunk->Root()->GetComponent<RandomisedLevelComponent>();
    ASSERT_NE(seeded, nullptr) << "the chunk's root is seeded";
    // Offsets add up from the loader to the root: (0.25 - 3, 0, 1 + 5 + 2) in 1/128 units.
    EXPECT_EQ(static_cast<uint32_t>(loader->GetComponent<TaggedAssetLoader>()->seed()),
              HashOffset(Utils::sdbm(1u, 7), -352, 0, 1024));
    // Taken down as text, because the loader pointer must not be used once the chunk is destroyed
    // below.
    std::vector<std::string> first = Filled(*loader);
    EXPECT_EQ(Count(first), 3);
    chunk->Destroy();
    scene.Frames(1);
    auto again = build(7);
    ASSERT_NE(loaderIn(*again), nullptr);
    // The copy is looked up anew in the second chunk; equal text means the same pieces at the same
    // x offsets, even though the first chunk's pieces had been in use before.
    EXPECT_EQ(Filled(*loaderIn(*again)), first) << "the chunk built again fills the cluster the same";
    again->Destroy();
    scene.Frames(1);
}
