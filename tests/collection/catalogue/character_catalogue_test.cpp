// The catalogue as the game ships it, and what the save store says each character's slices are worth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>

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

TEST_F(Catalogue, HoldsTheCastInSavedOrderWithTheFirstOwnedFromTheStart) {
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

// The prize machine lays the characters of rarity 1 to 3 out on its runway, so every one of those rarities needs
// ordinary characters to give, and the holiday sets must lie there too, or the holiday launches find no tile.
TEST_F(Catalogue, EveryRarityOnTheRunwayHasOrdinaryCharactersAndTheHolidaySetsLieThere) {
    const char* const holidaySets[] = {"ChristmasTree", "PerfectTurkey", "Chimney",      "Gingerbread",
                                       "ChristmasSock", "HalfDragon",    "TrickOrTreat", "JackOLantern"};
    ASSERT_GE(CharacterProperties::NumCharacters(), 30);
    std::map<int32_t, int> ordinaryByRarity;
    for (int32_t i = 0; i < CharacterProperties::NumCharacters(); ++i) {
        const CharacterProperties& c = *CharacterProperties::GetCharacterProperties(i);
        bool holiday = std::find(std::begin(holidaySets), std::end(holidaySets), c.name) != std::end(holidaySets);
        if (!holiday) ++ordinaryByRarity[c.rarity];
    }
    for (int32_t rarity = 1; rarity <= 3; ++rarity) EXPECT_GE(ordinaryByRarity[rarity], 2) << "rarity " << rarity;
    for (const char* name : holidaySets) {
        std::string productName = "character." + std::string(name);
        std::transform(productName.begin(), productName.end(), productName.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        const CharacterProperties& c = Named(productName.c_str());
        EXPECT_EQ(c.name, name) << "the edition's lists name it exactly";
        EXPECT_GE(c.rarity, 1) << name;
        EXPECT_LE(c.rarity, 3) << name;
        EXPECT_TRUE(c.premiumProductName.empty()) << name;
    }
}

// A stand on the street gives one character whole through its flag; until then it is locked and kept off the
// select screen, where nothing could win it.
TEST_F(Catalogue, ACharacterGivenWholeByAStandStartsLockedAndItsFlagOwnsIt) {
    const CharacterProperties* whole = nullptr;
    for (int32_t i = 1; i < CharacterProperties::NumCharacters() && !whole; ++i) {
        const CharacterProperties* c = CharacterProperties::GetCharacterProperties(i);
        if (c->rarity == 0 && !c->premiumProductName.empty()) whole = c;
    }
    ASSERT_NE(whole, nullptr);
    EXPECT_FALSE(whole->canBeUnlockedInLauncher()) << "never out of the prize machine";
    EXPECT_TRUE(whole->isFullyLocked());
    EXPECT_FALSE(CharacterTurnTable::ShowCharacterInList(whole)) << "a surprise until the stand gives it";
    whole->premiumPurchaseInventoryItem()->SetValue(1);
    EXPECT_TRUE(whole->isFullyUnlocked());
    EXPECT_TRUE(CharacterTurnTable::ShowCharacterInList(whole));
}

// Publisher rules keep some words out of character names; the check ignores letter case as a reviewer would.
TEST_F(Catalogue, NoCharacterNameHoldsAForbiddenWord) {
    for (int32_t i = 0; i < CharacterProperties::NumCharacters(); ++i) {
        std::string lower = CharacterProperties::GetCharacterProperties(i)->name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        for (const char* word : {"vip", "money"}) EXPECT_EQ(lower.find(word), std::string::npos) << lower;
    }
}

// A slice that says it has a female version must ship one, or the female figure asks for a model that is not
// there; one that says it has none must not leave an unused file behind.
TEST_F(Catalogue, EverySliceShipsAFemaleModelExactlyWhenItSaysItHasOne) {
    namespace fs = std::filesystem;
    for (int32_t i = 0; i < CharacterProperties::NumCharacters(); ++i) {
        const CharacterProperties& c = *CharacterProperties::GetCharacterProperties(i);
        for (int t = 0; t < 3; ++t) {
            const collection::CharacterSliceProperties* slice = c.GetPropertiesForSliceType(t);
            ASSERT_NE(slice, nullptr);
            std::string female = "Characters/" + c.name + "/" + slice->BaseBodyName() + "Female.model";
            EXPECT_EQ(fs::exists(fs::path(WENDLE_ASSET_DIR) / female), slice->HasFemaleVersion) << female;
            EXPECT_TRUE(fs::exists(fs::path(WENDLE_ASSET_DIR) / (slice->GetPathToModelFile(true) + ".model")))
                << c.name << " " << t;
        }
    }
}

}  // namespace
