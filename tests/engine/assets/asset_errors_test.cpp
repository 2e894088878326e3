/*
 * Loads broken data files and compares the error each one reports with the text expected for it.
 * The fixture resets what is loaded before each test. The first test walks a table of paths and
 * messages, taking each path through Resources::Load, which logs and returns null, and then
 * through Resources::LoadOrThrow, whose exception carries the text. The second test fails on the
 * same file twice and then loads a good one, to show that a failure leaves nothing behind in the
 * state that Resources shares between calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "asset_test_types.h"
#include "test_support.h"

using namespace engine;

namespace {

class AssetErrors : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the second test does not inherit
    // files that the first one loaded.
    AssetErrors() { asset_test::UseTestData(); }
};

}  // namespace

// Each broken file logs exactly one error, and its message names the file and the field at fault.
TEST_F(AssetErrors, NameTheFileAndTheField) {
    // Messages are fragments, so a row may stop early, as at "two children of". A fault met
    // through another file is reported from the outside in: BrokenInstance names its own
    // children[0].instance first, then the bad key inside UnknownKey.json. Indices count from
    // zero, so strides[2] is the third stride.
    const struct {
        const char* path;
        const char* message;
    } cases[] = {
        {"Broken/UnknownField", "data/Broken/UnknownField.json: strides[2].lenght: unknown field"},
        {"Broken/UnknownType", "data/Broken/UnknownType.json: type: unknown type 'TestTunning'"},
        {"Broken/NotAnAssetType", "data/Broken/NotAnAssetType.json: type: 'TestWalker' is not an asset type"},
        {"Broken/WrongKind", "data/Broken/WrongKind.json: speed: expected a number"},
        {"Broken/BadEnum", "data/Broken/BadEnum.json: mood: unknown value 'Sleepy'"},
        {"Broken/RefInData", "data/Broken/RefInData.json: anchor: 'Body': only a template can refer"},
        {"Broken/MissingAsset", "data/Broken/MissingAsset.json: components[0].tuning: no asset at 'Data/Missing'"},
        {"Broken/AssetOfOtherType",
         "data/Broken/AssetOfOtherType.json: components[0].tuning: 'Props/Lamp' is a Template, not a TestTuning"},
        {"Broken/BadRef", "data/Broken/BadRef.json: components[0].target: no object at 'Body/Nose'"},
        {"Broken/RefWithoutComponent",
         "data/Broken/RefWithoutComponent.json: components[0].partner: 'Body' has no TestWalker"},
        {"Broken/AmbiguousRef",
         "data/Broken/AmbiguousRef.json: components[0].target: no object at 'Arm': two children of"},
        {"Broken/UnknownComponent",
         "data/Broken/UnknownComponent.json: children[0].components[0].type: unknown component type 'TestJetpack'"},
        {"Broken/UnknownComponentField",
         "data/Broken/UnknownComponentField.json: children[0].components[0].brightnes: unknown field of TestLamp"},
        {"Broken/UnknownKey", "data/Broken/UnknownKey.json: children[0].positon: unknown key"},
        {"Broken/UnknownLayer", "data/Broken/UnknownLayer.json: layer: unknown layer 'Clouds'"},
        {"Broken/LayerOutOfRange", "data/Broken/LayerOutOfRange.json: layer: layers are 0 to 31"},
        {"Broken/EditMissing", "data/Broken/EditMissing.json: components[0].edit: 'EditMissing' has no TestWalker"},
        {"Broken/OverrideMissing", "data/Broken/OverrideMissing.json: override.Body/Tail: no object at 'Body/Tail'"},
        {"Broken/OverrideWithoutCopy", "data/Broken/OverrideWithoutCopy.json: override: only a copy"},
        {"Broken/MissingInstance", "data/Broken/MissingInstance.json: children[0].instance: no asset at 'Props/Bench'"},
        {"Broken/BrokenInstance",
         "data/Broken/BrokenInstance.json: children[0].instance: data/Broken/UnknownKey.json: children[0].positon: "
         "unknown key"},
        {"Broken/LoopA",
         "data/Broken/LoopA.json: extends: data/Broken/LoopB.json: extends: 'Broken/LoopA' refers back to itself"},
        {"Broken/UnknownMethod",
         "data/Broken/UnknownMethod.json: components[0].onPress[0].method: unknown method of TestButton"},
        {"Broken/WrongArgument",
         "data/Broken/WrongArgument.json: components[0].onPress[0].argument: expected a number"},
        {"Broken/CallWithoutComponent",
         "data/Broken/CallWithoutComponent.json: components[0].onPress[0].target: '.' has no TestLamp"},
        {"Broken/Syntax", "data/Broken/Syntax.json: line 4: syntax error"},
        {"Broken/NumberTooLarge", "data/Broken/NumberTooLarge.json: number overflow parsing '1e999'"},
        {"Broken/DuplicateKey", "data/Broken/DuplicateKey.json: children[1].position: written twice in one object"},
    };
    for (const auto& [path, message] : cases) {
        {
            // The inner braces end this count before LoadOrThrow runs, so the one error has to
            // come from Load.
            testing_support::ExpectLoggedErrors oneError(1);
            EXPECT_EQ(Resources::Load(path), nullptr) << path;
        }
        try {
            // The path has just failed once and must fail afresh here, not come back as a loaded
            // asset. The line after this one is reached only if nothing was thrown.
            Resources::LoadOrThrow(path, nullptr);
            ADD_FAILURE() << path << " loaded";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

// After a broken file, the files it named load as before and nothing half-built stays behind.
TEST_F(AssetErrors, LeaveTheGoodFilesLoadable) {
    {
        // LoopA extends LoopB, which extends LoopA again, so the failure comes while both files
        // are still being loaded.
        testing_support::ExpectLoggedErrors oneError(1);
        EXPECT_EQ(Resources::Load("Broken/LoopA"), nullptr);
    }
    {
        // A second try must log its own error: an entry left over from the first could be returned
        // as if it were loaded, or fail silently.
        testing_support::ExpectLoggedErrors oneError(1);
        EXPECT_EQ(Resources::Load("Broken/LoopA"), nullptr);
    }
    EXPECT_NE(Resources::Load("Props/Lamp"), nullptr);
}
