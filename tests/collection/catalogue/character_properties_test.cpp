/*
 * Checks how a slice finds the tuning for a body part by name, and how a dead figure's joint
 * values are laid over the living ones. The lookup tests fill the slice's lists by hand or read
 * them from JSON through the field codec, then ask GetPropertiesForBody for a part and tell the
 * winning entry by its massScale. A null result means that no entry with tuning starts the part's
 * name. The merge test needs no slice and compares the joint fields one by one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "collection/catalogue/character_slice_properties.h"
#include "engine/scene/asset_value.h"
#include "engine/scene/type.h"

using collection::BodyProperties;
using collection::CharacterSliceProperties;
using collection::JointProperties;

namespace {

TEST(CharacterSliceProperties, ABodyTakesTheLongestNameThatStartsItLetterCaseAside) {
    CharacterSliceProperties slice;
    auto entry = [](const char* name, float massScale) {
        BodyProperties p;
        p.massScale = massScale;
        return collection::NamedBodyProperties{name, p};
    };
    // Each entry has its own massScale, so the number found shows which entry won. "ArmL" and
    // "arml" both fit the part "ArmL" at equal length, and the expected 2 pins the tie to the
    // earlier one.
    slice.bodies = {entry("Arm", 1), entry("ArmL", 2), entry("Forearm", 3), entry("arml", 4), entry("Head", 5)};
    const struct {
        const char* body;
        float massScale;  // zero means no tuning
    } cases[] = {
        {"ArmL", 2},      // longer than "Arm"; "arml" is as long but later
        {"ArmR", 1},      //
        {"ForearmL", 3},  //
        {"FOREARMR", 3},  //
        {"Headband", 5},  // a decoration named so becomes a body
        {"Belly", 0},     //
        {"Ar", 0},        // shorter than every entry
    };
    for (const auto& [body, massScale] : cases) {
        // The result is kept as a pointer because null is a valid answer here. Where tuning is
        // expected, a null reads as 0 below, so the case fails with the body's name instead of
        // crashing the test.
        const BodyProperties* p = slice.GetPropertiesForBody(body, false);
        if (massScale == 0)
            EXPECT_EQ(p, nullptr) << body;
        else
            EXPECT_EQ(p ? p->massScale : 0.0f, massScale) << body;
    }
}

/// Refers to nothing: the body lists name no other asset.
class NoReferences final : public engine::LoadContext {
public:
    // Runs the callback at once, as there is no later loading stage in this test to run it.
    void ResolveLater(std::function<void()> resolve) override { resolve(); }
    engine::Object* FindReferenced(const std::string& where, const std::string&, const engine::TypeInfo&) override {
        throw engine::AssetError(where + ": nothing to refer to");
    }
    engine::Object* LoadAsset(const engine::AssetValue& where, const std::string&, const engine::TypeInfo&) override {
        where.Fail("nothing to load");
    }
};

// An entry authored with a name and no tuning is no match at all: the part takes the next longest name that has
// some. An empty tuning is tuning with every default.
TEST(CharacterSliceProperties, AnEntryWithoutTuningIsPassedOverForTheNextLongestName) {
    nlohmann::json json = nlohmann::json::parse(R"([
        {"name": "Arm", "properties": {"massScale": 3}},
        {"name": "ArmL"},
        {"name": "Forearm", "properties": {}},
        {"name": "Head"}
    ])");
    collection::BodySliceProperties slice;
    NoReferences context;
    // ArmL falls back to "Arm" and gets 3, while "Head" has no shorter name to fall back to and
    // gets null. ForearmL gets 1, the default massScale, from the empty tuning.
    engine::FieldCodec<std::vector<collection::NamedBodyProperties>>::Read(engine::AssetValue(json, "body.test", ""),
                                                                           slice.bodies, context);
    const struct {
        const char* body;
        float massScale;  // zero means no tuning
    } cases[] = {{"ArmL", 3}, {"ArmR", 3}, {"ForearmL", 1}, {"Head", 0}};
    for (const auto& [body, massScale] : cases) {
        const BodyProperties* p = slice.GetPropertiesForBody(body, false);
        if (massScale == 0)
            EXPECT_EQ(p, nullptr) << body;
        else
            EXPECT_EQ(p ? p->massScale : 0.0f, massScale) << body;
    }
}

TEST(CharacterSliceProperties, TheFemaleListServesOnlyASliceThatHasAFemaleVersion) {
    CharacterSliceProperties slice;
    slice.bodies = {{"Head", BodyProperties{}}};
    slice.femaleBodies = {{"Head", BodyProperties{}}};
    slice.femaleBodies[0].properties->massScale = 2;
    EXPECT_EQ(slice.GetPropertiesForBody("Head", true)->massScale, 2);
    EXPECT_EQ(slice.GetPropertiesForBody("Head", false)->massScale, 1);
    // The female list stays filled, so the answer changing from 2 to 1 comes from the flag alone.
    slice.HasFemaleVersion = false;
    EXPECT_EQ(slice.GetPropertiesForBody("Head", true)->massScale, 1);
}

TEST(JointProperties, DeadOverridesReplaceOnlyWhatTheyAuthor) {
    JointProperties living{50, 10, 20, 30, 5, 100};
    // The first five values keep the living one at -500 or below, so -499 and 0 are real
    // overrides. The sixth, stiffness, differs: 0 keeps the living 100, 7 replaces it and -3 ends
    // as 0.
    const struct {
        JointProperties over;
        JointProperties merged;
    } cases[] = {
        {{-1000, -1000, -1000, -1000, -1000, 0}, {50, 10, 20, 30, 5, 100}},
        {{-500, -500, -500, -500, -500, 0}, {50, 10, 20, 30, 5, 100}},  // -500 is still "keep"
        {{120, -499, 0, -1000, 0, -3}, {120, -499, 0, 30, 0, 0}},       // a negative stiffness gives none
        {{-1000, -1000, -1000, -1000, -1000, 7}, {50, 10, 20, 30, 5, 7}},
    };
    for (const auto& [over, merged] : cases) {
        // The same living values serve every case, so Merge must leave them unchanged: the last
        // case expects an xRange of 50 again after the one before it gave 120.
        JointProperties m = JointProperties::Merge(living, over);
        EXPECT_EQ(m.xRange, merged.xRange);
        EXPECT_EQ(m.xMid, merged.xMid);
        EXPECT_EQ(m.yRange, merged.yRange);
        EXPECT_EQ(m.zRange, merged.zRange);
        EXPECT_EQ(m.springiness, merged.springiness);
        EXPECT_EQ(m.stiffness, merged.stiffness);
    }
}

}  // namespace
