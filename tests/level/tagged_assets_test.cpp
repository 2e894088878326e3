// Tag rules and the weighted pick behind every choice of a level piece.
#include <gtest/gtest.h>

#include <vector>

#include "level/tagged_assets.h"

using level::PotentialTagMatches;
using level::RestrictedTagIdentifiers;
using level::SerializedNode;
using level::TagConditionsSerialized;
using level::TaggedAsset;

namespace {

// Checks how a rule's flat list of nodes turns into a chance for one asset, and how chances and
// variants then decide which asset is taken. A rule is scored against an asset's tag amounts, the
// scored assets go into a weighted pick, and a separate list of chosen variants excludes assets
// that carry a different one. The tests share no state: each builds its own assets and rules, and
// the draw is passed in as a number, so every result is exact and repeatable.
constexpr int32_t kShop = 1, kRed = 2, kBlue = 3, kDistrict = 9;
// Container ids stand in the same node field as tags, so a node's first number tells whether it is
// a leaf or combines the children after it.
constexpr int32_t kAny = TagConditionsSerialized::containerId_any;
constexpr int32_t kAll = TagConditionsSerialized::containerId_all;
constexpr int32_t kNot = TagConditionsSerialized::containerId_not;

// Nodes are listed parent first, each followed by its whole subtree; the last number of a node is
// its count of direct children, not of all nodes below it.
TagConditionsSerialized Rule(std::vector<SerializedNode> nodes) {
    TagConditionsSerialized r;
    r.serializedNodes = std::move(nodes);
    return r;
}

/// Tagged shop 2.0 (variant 3) and red 0.5.
TaggedAsset RedShop() {
    TaggedAsset a;
    a.SetAmountForTag(kShop, 2.0f);
    a.SetIdentifierForTag(kShop, 3);
    a.SetAmountForTag(kRed, 0.5f);
    return a;
}

}  // namespace

TEST(TagRule, CombinesTagsAsAnyAllAndNot) {
    const TaggedAsset shop = RedShop();
    // Any adds its children and all multiplies them, then the node's own factor applies: all(shop,
    // red) x 2 is 2.0 * 0.5 * 2 = 2.0. A variant of 0 in a leaf accepts every variant. A child
    // missing from the end of the list counts as 0, which leaves a sum standing but brings a
    // product to 0.
    const struct {
        const char* what;
        std::vector<SerializedNode> nodes;
        float chance;
    } cases[] = {
        {"shop", {{kShop, 1.0f, 0, 0}}, 2.0f},
        {"shop of another variant", {{kShop, 1.0f, 4, 0}}, 0.0f},
        {"shop of its own variant", {{kShop, 1.0f, 3, 0}}, 2.0f},
        {"any(shop, red)", {{kAny, 1.0f, 0, 2}, {kShop, 1.0f, 0, 0}, {kRed, 1.0f, 0, 0}}, 2.5f},
        {"all(shop, red) x 2", {{kAll, 2.0f, 0, 2}, {kShop, 1.0f, 0, 0}, {kRed, 1.0f, 0, 0}}, 2.0f},
        {"not(blue) x 0.7", {{kNot, 0.7f, 0, 1}, {kBlue, 1.0f, 0, 0}}, 0.7f},
        {"not(red)", {{kNot, 1.0f, 0, 1}, {kRed, 1.0f, 0, 0}}, 0.0f},
        {"all()", {{kAll, 1.0f, 0, 0}}, 0.0f},
        // The mismatched leaf gives 0, but the any-subtree after it is still read, so the shop leaf after the
        // all-node is the outer any's second child and counts in full.
        {"any(all(shop#4, any(red, blue)), shop)",
         {{kAny, 1.0f, 0, 2},
          {kAll, 1.0f, 0, 2},
          {kShop, 1.0f, 4, 0},
          {kAny, 1.0f, 0, 2},
          {kRed, 1.0f, 0, 0},
          {kBlue, 1.0f, 0, 0},
          {kShop, 1.0f, 0, 0}},
         2.0f},
        {"any(shop, red) cut short after shop", {{kAny, 1.0f, 0, 2}, {kShop, 1.0f, 0, 0}}, 2.0f},
        {"all(shop, red) cut short after shop", {{kAll, 1.0f, 0, 2}, {kShop, 1.0f, 0, 0}}, 0.0f},
    };
    for (const auto& [what, nodes, chance] : cases)
        EXPECT_FLOAT_EQ(Rule(nodes).GetChanceForAsset(shop), chance) << what;
}

TEST(TagRule, AnInvalidRuleCountsAsOneOnlyWhereThatIsAsked) {
    const TaggedAsset shop = RedShop();
    // Valid concerns the rule's form, not its match: any(blue) is valid though this asset has no
    // blue, so it must still give 0 and not 1.
    const struct {
        std::vector<SerializedNode> nodes;
        bool valid;
    } cases[] = {
        {{}, false},
        {{{kAll, 1.0f, 0, 0}}, false},
        {{{0, 1.0f, 0, 0}}, false},
        {{{kShop, 1.0f, 0, 0}}, true},
        {{{kAny, 1.0f, 0, 1}, {kBlue, 1.0f, 0, 0}}, true},
    };
    for (const auto& [nodes, valid] : cases) {
        TagConditionsSerialized r = Rule(nodes);
        EXPECT_EQ(r.isValid(), valid) << nodes.size();
        EXPECT_EQ(r.GetChanceForAssetOrOneIfInvalid(shop), valid ? r.GetChanceForAsset(shop) : 1.0f);
    }
    // The same malformed rules score 0 through the plain call; only the OrOneIfInvalid call turns
    // them into 1.
    EXPECT_EQ(Rule({{kAll, 1.0f, 0, 0}}).GetChanceForAsset(shop), 0.0f);
    EXPECT_EQ(Rule({}).GetChanceForAsset(shop), 0.0f) << "an empty rule reads nothing";
}

TEST(TaggedAsset, KeepsItsTagsSortedAndDropsThoseOfNoWeight) {
    TaggedAsset a;
    // Added out of order on purpose, so the sorted result can't come from insertion order.
    a.SetAmountForTag(7, 1.0f);
    a.SetAmountForTag(1, 1.0f);
    a.SetAmountForTag(2, 0.5f);
    a.SetAmountForTag(5, 0.0f);
    std::vector<int32_t> tags;
    for (const auto& t : a.Tags()) tags.push_back(t.tag);
    EXPECT_EQ(tags, (std::vector<int32_t>{1, 2, 7}));
    // A weight of zero or below also removes a tag that is already stored, and a missing tag then
    // reads as 0.
    a.SetAmountForTag(7, -1.0f);
    EXPECT_EQ(a.GetAmountForTag(7), 0.0f);
    EXPECT_EQ(a.Tags().size(), 2u);
}

TEST(PotentialTagMatches, PicksWhereTheDrawFallsOnTheRunningSum) {
    TaggedAsset a, b, c, none;
    PotentialTagMatches m;
    m.Reset(4);
    EXPECT_EQ(m.PickRandom(0.5f), nullptr);
    m.AddPossibleMatch(&a, 1.0f);
    m.AddPossibleMatch(&none, 0.0f);
    m.AddPossibleMatch(nullptr, 3.0f);
    m.AddPossibleMatch(&b, 1.0f);
    m.AddPossibleMatch(&c, 2.0f);
    EXPECT_EQ(m.count(), 3u) << "no chance and no asset are left out";
    // The kept chances sum to 1, 2 and 4, and the draw is scaled by that total of 4. Each range
    // includes its lower end and excludes its upper: 0.2499 gives 0.9996 and picks a, while 0.25
    // gives exactly 1 and picks b.
    const struct {
        float r;
        TaggedAsset* pick;
    } cases[] = {{0.0f, &a}, {0.2499f, &a}, {0.25f, &b}, {0.4999f, &b}, {0.5f, &c}, {0.9999f, &c}};
    for (const auto& [r, pick] : cases) EXPECT_EQ(m.PickRandom(r), pick) << r;
}

TEST(RestrictedTagIdentifiers, KeepTheChosenVariantAndLetOnlyAForcedOneOverwrite) {
    // All three carry the tag with the same amount, so only the variant can make the results
    // differ.
    TaggedAsset two, three, plain;
    two.SetAmountForTag(kDistrict, 1.0f);
    two.SetIdentifierForTag(kDistrict, 2);
    three.SetAmountForTag(kDistrict, 1.0f);
    three.SetIdentifierForTag(kDistrict, 3);
    plain.SetAmountForTag(kDistrict, 1.0f);
    RestrictedTagIdentifiers r;
    r.AddPair({kDistrict, 0, false});
    EXPECT_FALSE(r.Excludes(two) || r.Excludes(three)) << "an open pair excludes nothing";
    r.Clear();
    r.AddTagIdentifier(kDistrict, 3, false);
    EXPECT_TRUE(r.Excludes(two));
    EXPECT_FALSE(r.Excludes(three));
    EXPECT_FALSE(r.Excludes(plain)) << "an asset with no variant fits any";
    // An unforced identifier doesn't replace one already chosen, so 3 stays.
    r.AddTagIdentifier(kDistrict, 4, false);
    EXPECT_EQ(r.Pairs()[0].identifier, 3);
    r.AddTagIdentifier(kDistrict, 4, true);
    EXPECT_EQ(r.Pairs()[0].identifier, 4);
    r.AddTagIdentifier(kDistrict, 5, true);
    EXPECT_EQ(r.Pairs()[0].identifier, 4) << "forced once";
    // Adding to a tag already listed changes or keeps its pair and never appends a second one.
    EXPECT_EQ(r.count(), 1u);
}
