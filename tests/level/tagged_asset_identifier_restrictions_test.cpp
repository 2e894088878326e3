// Variants that agree: restrictions on an object and its ancestors decide which variant of a tag the pieces placed
// below may have, and the first piece picked with a variant fixes it for the rest.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/seeded_random.h"
#include "foundation/utils.h"
#include "game/game_test_support.h"
#include "gameplay/ground.h"
#include "level/persistent_level_chunk.h"
#include "level/randomised_level_component.h"
#include "level/tagged_asset_identifier_restrictions.h"
#include "level/tagged_asset_loader.h"
#include "level/tagged_assets.h"

using level::TaggedAssetIdentifierRestrictions;
using Restriction = TaggedAssetIdentifierRestrictions::TagRestriction;

namespace {

// The tag the hand-built chains use; kScheme + 1 further down serves as a tag that no rule in them
// names.
constexpr int32_t kScheme = 9;

// Borrowed pointers into a scene: the scene owns the objects and they own the components, so a
// Chain must not outlive the scene it was made in.
struct Chain {
    engine::SceneObject* farObject = nullptr;
    engine::SceneObject* nearObject = nullptr;
    TaggedAssetIdentifierRestrictions* farther = nullptr;
    TaggedAssetIdentifierRestrictions* nearer = nullptr;
};

// A restriction two levels up and one on the object itself, with a plain object between them.
Chain MakeChain(engine::Scene& scene, Restriction farRule, Restriction nearRule) {
    // The plain object between has no restrictions of its own, so a search that stopped at the
    // first parent without any would miss the farther rule.
    Chain c;
    c.farObject = &scene.CreateObject("Row");
    engine::SceneObject& between = scene.CreateObject("Between", c.farObject);
    c.nearObject = &scene.CreateObject("Shop", &between);
    c.farther = &c.farObject->AddComponent<TaggedAssetIdentifierRestrictions>();
    c.nearer = &c.nearObject->AddComponent<TaggedAssetIdentifierRestrictions>();
    // A rule reads tag, forced identifier, chosen identifier, with 0 for none: {9, 5, 0} forces 5,
    // while {9, 0, 4} has merely chosen 4 and could be overruled by a forced one.
    c.farther->ensureIdentifiersAreSameForTags = {farRule};
    c.nearer->ensureIdentifiersAreSameForTags = {nearRule};
    return c;
}

}  // namespace

TEST(TaggedAssetIdentifierRestrictions, TheNearestChoiceHoldsUnlessOnlyAFartherOneIsForced) {
    testing_support::GameScene scene;
    const struct {
        const char* what;
        Restriction farRule, nearRule;
        int32_t identifier;
        bool forced;
    } cases[] = {
        {"both chosen: the nearer", {kScheme, 0, 5}, {kScheme, 0, 4}, 4, false},
        {"the nearer open", {kScheme, 0, 2}, {kScheme, 0, 0}, 2, false},
        {"only the farther forced", {kScheme, 5, 0}, {kScheme, 0, 4}, 5, true},
        {"both forced: the nearer", {kScheme, 5, 0}, {kScheme, 4, 0}, 4, true},
        {"both open: nothing", {kScheme, 0, 0}, {kScheme, 0, 0}, 0, false},
    };
    for (const auto& c : cases) {
        // Chains of earlier cases stay in the scene, but each is a root of its own, so a walk from
        // this chain's near object to its ancestors doesn't meet them.
        Chain chain = MakeChain(*scene.game->GetScene(), c.farRule, c.nearRule);
        level::RestrictedTagIdentifiers active;
        TaggedAssetIdentifierRestrictions::GetActiveTagRestrictions(chain.nearObject, active);
        // An expected identifier of 0 means no entry at all: an open rule must not show up as a
        // pair with identifier 0.
        if (c.identifier == 0) {
            EXPECT_EQ(active.count(), 0u) << c.what;
            continue;
        }
        // Two rules for one tag come out as a single pair, so the nearer and the farther one have
        // to be settled before the result is handed over.
        ASSERT_EQ(active.count(), 1u) << c.what;
        EXPECT_EQ(active.Pairs()[0].identifier, c.identifier) << c.what;
        EXPECT_EQ(active.Pairs()[0].hasBeenForced, c.forced) << c.what;
    }
    level::RestrictedTagIdentifiers none;
    // A leftover pair is put in first, to show that the call empties the list it is given even
    // when there is no object to start from.
    none.AddPair({1, 1, false});
    TaggedAssetIdentifierRestrictions::GetActiveTagRestrictions(nullptr, none);
    EXPECT_EQ(none.count(), 0u) << "no place, no restrictions";
}

TEST(TaggedAssetIdentifierRestrictions, AChoiceIsRecordedWhereverNoneWasMadeAndForgottenWhenSwitchedOff) {
    testing_support::GameScene scene;
    Chain chain = MakeChain(*scene.game->GetScene(), {kScheme, 0, 0}, {kScheme, 0, 6});
    // The 3 passes by the nearer rule, which already holds 6, and still climbs on to the open rule
    // two levels up.
    TaggedAssetIdentifierRestrictions::IdentifierWasChosenForTag(chain.nearObject, kScheme, 3);
    EXPECT_EQ(chain.nearer->ensureIdentifiersAreSameForTags[0].currentlyChosenIdentifier, 6) << "already chosen";
    EXPECT_EQ(chain.farther->ensureIdentifiersAreSameForTags[0].currentlyChosenIdentifier, 3);
    TaggedAssetIdentifierRestrictions::IdentifierWasChosenForTag(chain.nearObject, kScheme + 1, 8);
    EXPECT_EQ(chain.farther->ensureIdentifiersAreSameForTags[0].currentlyChosenIdentifier, 3) << "another tag";
    // Switching off the topmost object makes the whole chain inactive, so both rules forget, the 6
    // set by hand as well as the 3 that was recorded.
    chain.farObject->SetActive(false);
    EXPECT_EQ(chain.nearer->ensureIdentifiersAreSameForTags[0].currentlyChosenIdentifier, 0);
    EXPECT_EQ(chain.farther->ensureIdentifiersAreSameForTags[0].currentlyChosenIdentifier, 0);
}

TEST(TaggedAssetIdentifierRestrictions, ALiveLoaderUnderThemFillsEverySlotWithOneVariant) {
    testing_support::GameScene scene;
    scene.Frames(3);
    level::TaggedAssets* db = level::TaggedAssets::Instance();
    ASSERT_NE(db, nullptr);
    // Nothing but the two assets registered below should carry this tag, so whatever lands in a
    // slot is one of them.
    constexpr int32_t kOnlyTheseTwo = 998;
    for (const auto& [path, variant] :
         {std::pair{"Models/City/Harbour/Goods/Crate", 1}, std::pair{"Models/City/Harbour/Goods/Barrel", 2}}) {
        level::TaggedAsset a;
        a.loadPath = path;
        a.guid = path;
        a.SetAmountForTag(kOnlyTheseTwo, 1.0f);
        a.SetIdentifierForTag(kOnlyTheseTwo, variant);
        // The database is a shared instance, not this test's own, so what is added here has to be
        // taken out again at the end.
        db->assets.push_back(a);
    }
    engine::Scene& world = *scene.game->GetScene();
    std::set<std::string> seen;
    for (int32_t index = 0; index < 12; ++index) {
        engine::SceneObject& row = world.CreateObject("Row");
        // Kept off until the seed, the rule, the tags and the slots are in place, because a loader
        // places its first piece as soon as it is switched on.
        row.SetActive(false);
        // A seed of its own for each row makes the outcome repeatable, while twelve different
        // seeds give both variants a chance to come up.
        row.AddComponent<level::RandomisedLevelComponent>().RecalcSeedForIndex(index);
        // Neither forced nor chosen, so the first piece is a free pick; the identifier recorded
        // for it then binds the other slots of this row.
        row.AddComponent<TaggedAssetIdentifierRestrictions>().ensureIdentifiersAreSameForTags = {{kOnlyTheseTwo, 0, 0}};
        engine::SceneObject& holder = world.CreateObject("Loader", &row);
        holder.AddComponent<level::TaggedAssetLoader>().tags.serializedNodes = {{kOnlyTheseTwo, 1.0f, 0, 0}};
        for (int i = 0; i < 4; ++i) world.CreateObject("Slot", &holder);
        row.SetActive(true);
        // Four slots at a piece a frame, the first of them on switching on, need three more
        // frames; five leave some room.
        scene.Frames(5);
        std::set<std::string> inRow;
        for (size_t i = 0; i < holder.ChildCount(); ++i)
            if (holder.Child(i).ChildCount() > 0) inRow.insert(holder.Child(i).Child(0).Name());
        // A set keeps equal names once, so a size of 1 means that something was placed and that
        // the pieces placed agree.
        EXPECT_EQ(inRow.size(), 1u) << "row " << index;
        seen.insert(inRow.begin(), inRow.end());
        world.Destroy(row);
    }
    EXPECT_EQ(seen.size(), 2u) << "each row is free to take either variant";
    // Drops the last two entries, which are the two added above as long as nothing has been
    // appended after them.
    db->assets.resize(db->assets.size() - 2);
}

TEST(TaggedAssetIdentifierRestrictions, AChunkReadsThemRatherThanCopyingTheirObjectWhole) {
    testing_support::GameScene scene(15, 60);
    scene.Frames(3);
    auto root = std::make_unique<engine::SceneObject>("Chunk");
    auto row = std::make_unique<engine::SceneObject>("Row");
    row->AddComponent<TaggedAssetIdentifierRestrictions>().ensureIdentifiersAreSameForTags = {{kScheme, 2, 0}};
    root->AppendDetachedChild(std::move(row));
    engine::Template chunkTemplate(std::move(root));
    // Declared before the chunk that is given it, so it is destroyed after the chunk.
    gameplay::Ground lane;
    level::PersistentLevelChunk chunk(1, WorldType::City, nullptr, nullptr, lane);
    chunk.Init(scene.game->GetScene()->CreateObject("Chunk"), chunkTemplate.Root(), SeededRandom(1));
    bool heavy = false;
    // Runs until the chunk reports nothing left to create; the limit of 100 keeps a chunk that
    // never finishes from hanging the test.
    for (int i = 0; i < 100 && chunk.CreateNextItem(heavy); ++i) {
    }
    const engine::SceneObject* live = Utils::FindDirectChild(chunk.Root(), "DynamicObjects");
    ASSERT_NE(live, nullptr);
    // The holder for copied objects exists but is empty: a row with nothing but restrictions on it
    // doesn't count as live, so it is not copied into the chunk.
    EXPECT_EQ(live->ChildCount(), 0u);
    chunk.Destroy();
}
