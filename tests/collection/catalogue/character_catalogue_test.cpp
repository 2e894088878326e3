// The catalogue as the game ships it, and what the save store says each character's slices are worth.
#include <gtest/gtest.h>

#include "collection/catalogue/character_slice_properties.h"
#include "collection/character_turn_table.h"
#include "engine/assets/resources.h"
#include "foundation/save_test_support.h"
#include "ui/text/translations.h"

using collection::CharacterProperties;

namespace {

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetRoot(WENDLE_ASSET_DIR); }
    testing_support::FreshSave save;

    static const CharacterProperties& Named(const char* productName) {
        const CharacterProperties* c = CharacterProperties::GetCharacterProperties(productName);
        EXPECT_NE(c, nullptr) << productName;
        return *c;
    }
};

TEST_F(Catalogue, HoldsSixCharactersInSavedOrderWithTheFirstOwnedFromTheStart) {
    ASSERT_GE(CharacterProperties::NumCharacters(), 6);
    for (int32_t i = 0; i < CharacterProperties::NumCharacters(); ++i)
        EXPECT_EQ(CharacterProperties::GetCharacterProperties(i)->characterIndex, i);
    const CharacterProperties& first = *CharacterProperties::GetCharacterProperties(0);
    EXPECT_EQ(first.rarity, 0);
    EXPECT_TRUE(first.premiumProductName.empty());
    EXPECT_TRUE(first.isFullyUnlocked());
    for (int t = 0; t < 3; ++t) EXPECT_EQ(first.GetPropertiesForSliceType(t)->unlockedValue()->Value(), 0);
    // Everyone else starts locked.
    for (int32_t i = 1; i < CharacterProperties::NumCharacters(); ++i)
        EXPECT_TRUE(CharacterProperties::GetCharacterProperties(i)->isFullyLocked()) << i;
}

// The select screen names the character on show; a character added without its name would show an empty panel.
TEST_F(Catalogue, EveryCharacterHasANameInTheTranslationTable) {
    engine::Resources::ClearForTests();
    Translations* table = Translations::Instance();
    ASSERT_NE(table, nullptr);
    for (int32_t i = 0; i < CharacterProperties::NumCharacters(); ++i) {
        std::string key = CharacterTurnTable::translatedNameKey(*CharacterProperties::GetCharacterProperties(i));
        EXPECT_GE(table->GetTranslationIndex(key, false), 0) << key;
    }
    Translations::SetInstance(nullptr);
    engine::Resources::ClearForTests();
}

TEST_F(Catalogue, LookupsOutsideTheCatalogueFindNothing) {
    int32_t n = CharacterProperties::NumCharacters();
    EXPECT_EQ(CharacterProperties::GetCharacterProperties(n), nullptr);
    EXPECT_EQ(CharacterProperties::GetCharacterProperties(-1), nullptr);
    EXPECT_EQ(CharacterProperties::GetCharacterProperties("character.nobody"), nullptr);
    EXPECT_EQ(CharacterProperties::GetCharacterProperties("character.Chef"), nullptr) << "names match exactly";
    EXPECT_EQ(CharacterProperties::GetPropertiesForCharacterAndType(0, 3), nullptr);
    EXPECT_EQ(CharacterProperties::GetPropertiesForCharacterAndType(n, 0), nullptr);
    EXPECT_FALSE(Named("character.chef").IsSliceUnlocked(-1));
    EXPECT_EQ(Named("character.chef").legs.characterIndex(), Named("character.chef").characterIndex);
}

TEST_F(Catalogue, AWinStoresTheNewCountAndARepeatWinIsRemembered) {
    const struct {
        int32_t countBefore;
        bool alreadyOwned;
        int32_t value, lastRepeat;
    } cases[] = {
        {7, true, 8, 8}, {7, false, 8, 0}, {-5, false, 1, 0},  // a damaged count starts again from nothing
    };
    for (const auto& [countBefore, alreadyOwned, value, lastRepeat] : cases) {
        Inventory::DeleteAll();
        Inventory& inventory = Inventory::Instance();
        const collection::CharacterSliceProperties& head = Named("character.punk").head;
        inventory.CharacterUnlockCount->SetValue(countBefore);
        if (alreadyOwned) head.unlockedValue()->SetValue(-1);
        head.Unlock();
        EXPECT_EQ(head.unlockedValue()->Value(), value) << countBefore;
        EXPECT_EQ(inventory.CharacterUnlockCount->Value(), value) << countBefore;
        EXPECT_EQ(inventory.LastGotRepeatAtUnlockCount->Value(), lastRepeat) << countBefore;
        int32_t draw = inventory.RandomValueForNextCharacterUnlock->Value();
        EXPECT_TRUE(draw >= 0 && draw < 2147483647) << draw;
        EXPECT_TRUE(head.isUnlocked());
        EXPECT_EQ(Named("character.punk").unlockedCombinationIndex(), 4);
        EXPECT_EQ(Named("character.punk").firstLockedSlice(), 0);
    }
}

TEST_F(Catalogue, TheWholeCharacterFlagOwnsEverySliceAndLeavesTheirValues) {
    CharacterProperties c = Named("character.granny");
    c.premiumProductName = "character.granny.whole";
    c.body.unlockedValue()->SetValue(3);
    EXPECT_EQ(c.unlockedCombinationIndex(), 2);
    EXPECT_FALSE(c.hasBeenPurchased());
    c.premiumPurchaseInventoryItem()->SetValue(1);
    EXPECT_TRUE(c.isFullyUnlocked());
    EXPECT_EQ(c.lockedCombinationIndex(), 0);
    EXPECT_EQ(c.legs.unlockedValue()->Value(), 0);
    EXPECT_EQ(c.body.unlockedValue()->Value(), 3);
    EXPECT_FALSE(c.legs.wasPurchased());
}

TEST_F(Catalogue, ModelPathsTakeTheFemaleVersionOnlyWhereThereIsOne) {
    const CharacterProperties& wendle = Named("character.wendle");
    const struct {
        const collection::CharacterSliceProperties* slice;
        bool female;
        const char* path;
    } cases[] = {
        {&wendle.head, false, "Characters/Wendle/Head"},
        {&wendle.head, true, "Characters/Wendle/HeadFemale"},
        {&wendle.legs, true, "Characters/Wendle/Pelvis"},  // one pair of legs for both
        {&Named("character.granny").head, true, "Characters/Granny/Head"},
        {&Named("character.chef").body, false, "Characters/Chef/Belly"},
    };
    for (const auto& [slice, female, path] : cases) EXPECT_EQ(slice->GetPathToModelFile(female), path);
}

// A character's own file lists only what it does differently; the rest is the shared figure's tuning.
TEST_F(Catalogue, ACharacterOverridesOnlyWhatItsFileNames) {
    const CharacterProperties& granny = Named("character.granny");
    const CharacterProperties& wendle = Named("character.wendle");
    EXPECT_EQ(granny.body.defaultTorsoXRotation, 10.0f);
    EXPECT_EQ(granny.body.torsoZSway, wendle.body.torsoZSway);
    EXPECT_FALSE(granny.head.HasFemaleVersion);
    ASSERT_EQ(granny.legs.bodies.size(), wendle.legs.bodies.size());
    ASSERT_NE(granny.legs.GetPropertiesForBody("ThighL", false), nullptr);
    EXPECT_EQ(granny.legs.GetPropertiesForBody("ThighL", false)->joint.xRange,
              wendle.legs.GetPropertiesForBody("ThighL", false)->joint.xRange);
    EXPECT_EQ(granny.legs.characterProperties, &granny);
}

}  // namespace
