// Slices and badges given by events and services: what each grant name writes, and that a bad name gives nothing
// and says so once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/badge_select_menu.h"
#include "collection/catalogue/character_slice_properties.h"
#include "collection/character_badge_property.h"
#include "collection/vanto_sdk.h"
#include "engine/assets/resources.h"
#include "engine/platform/log.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/game_test_support.h"
#include "gameplay/biped.h"
#include "ui/main_buttons.h"

using collection::CharacterProperties;

namespace {

/// Counts the warnings logged while it lives.
struct Warnings {
    // SetListener hands back the listener it replaces, which is kept so the destructor can restore
    // it. While this lives the old listener hears nothing, since the new one does not pass lines
    // on.
    Warnings()
        : previous(engine::Log::SetListener([this](engine::LogLevel level, std::string_view text) {
              if (level == engine::LogLevel::Warning) lines.emplace_back(text);
          })) {}
    // The listener holds a pointer to this object, so it has to be gone before the object is.
    ~Warnings() { engine::Log::SetListener(previous); }
    // Declared before previous because members are built in this order: the list must exist before
    // the listener that appends to it is installed.
    std::vector<std::string> lines;
    engine::Log::Listener previous;
};

// Slice types are 0 legs, 1 body, 2 head. A saved slice value of 0 means not owned, -1 means
// given, and a positive number is its place among the slices won, such as 5 for the fifth.
class Grants : public ::testing::Test {
protected:
    // The save is a member, so it is built before this runs, and googletest makes a new fixture
    // for each test: no grant carries over from one test to the next.
    void SetUp() override { engine::Resources::SetRoot(WENDLE_ASSET_DIR); }
    testing_support::FreshSave save;

    // Dereferences the lookup unchecked, so the first test asserts that the chef exists before it
    // calls this.
    static const CharacterProperties& Chef() { return *CharacterProperties::GetCharacterProperties("character.chef"); }
    static int32_t Value(int type) { return Chef().GetPropertiesForSliceType(type)->unlockedValue()->Value(); }
    static void SetValue(int type, int32_t v) { Chef().GetPropertiesForSliceType(type)->unlockedValue()->SetValue(v); }
    // Gives -1 both when there is no table and when the name is not in it. Entry 0 is the "no
    // badge" entry, so a caller after a real badge has to check for more than 0.
    static int32_t BadgeIndex(const std::string& name) {
        const CharacterBadgeProperty* table = CharacterBadgeProperty::Instance();
        for (int32_t i = 0; table && i < table->Count(); ++i)
            if (table->Badge(i)->name == name) return i;
        return -1;
    }
};

}  // namespace

TEST_F(Grants, EachSetNameGivesItsSlicesAndABadNameGivesNothingInOneLine) {
    ASSERT_NE(CharacterProperties::GetCharacterProperties("character.chef"), nullptr);
    // Legs, body, head afterwards; 0 where nothing was written.
    const struct {
        const char* name;
        bool granted;
        int32_t legs, body, head;
    } cases[] = {
        {"character.chef.legs", true, -1, 0, 0},
        {"character.chef.body", true, 0, -1, 0},
        {"character.chef.legsbody", true, -1, -1, 0},
        {"character.chef.head", true, 0, 0, -1},
        {"character.chef.legshead", true, -1, 0, -1},
        {"character.chef.bodyhead", true, 0, -1, -1},
        {"character.chef", true, -1, -1, -1},
        // Names are compared exactly: the caller passes the lower-case form.
        {"character.chef.Head", false, 0, 0, 0},
        {"character.Chef.head", false, 0, 0, 0},
        {"character.chef.", false, 0, 0, 0},
        {"character.chef.headlegs", false, 0, 0, 0},
        {"character.chefs.head", false, 0, 0, 0},
        {"character.nobody.head", false, 0, 0, 0},
        {"chef.head", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // All cases share one save. Without this reset the three -1 values left by
        // "character.chef" would show up in the refused names after it, which expect 0.
        for (int t = 0; t < 3; ++t) SetValue(t, 0);
        // Made anew for each case and after the reset, so the lines counted belong to this one
        // grant.
        Warnings warnings;
        EXPECT_EQ(VantoSDK::Instance().AddCharacter(c.name), c.granted) << c.name;
        EXPECT_EQ(Value(0), c.legs) << c.name;
        EXPECT_EQ(Value(1), c.body) << c.name;
        EXPECT_EQ(Value(2), c.head) << c.name;
        // ASSERT rather than EXPECT, because the next check reads lines[0] and must not run on an
        // empty list.
        ASSERT_EQ(warnings.lines.size(), c.granted ? 0u : 1u) << c.name;
        if (!c.granted) {
            // The name is looked for with its quotes, so the empty name still has something to
            // match: ''.
            EXPECT_NE(warnings.lines[0].find(std::string("'") + c.name + "'"), std::string::npos);
        }
    }
}

TEST_F(Grants, AGrantMarksWonSlicesAsGivenAndTouchesNoOtherCharacter) {
    SetValue(2, 5);  // won fifth in the prize machine
    // Takes the chef's neighbour in the catalogue, which works only while the chef is not the last
    // character; the assertion below catches that.
    const CharacterProperties* other = CharacterProperties::GetCharacterProperties(1 + Chef().characterIndex);
    ASSERT_NE(other, nullptr);
    // Read before the grant, so the later comparison shows that the grant did not move the count,
    // whatever it stood at.
    const int32_t unlocks = Inventory::Instance().CharacterUnlockCount->Value();
    EXPECT_TRUE(VantoSDK::Instance().AddCharacter("character.chef.head"));
    EXPECT_EQ(Value(2), -1) << "a given slice is saved as given, whatever it was";
    EXPECT_TRUE(Chef().GetPropertiesForSliceType(2)->wasPurchased());
    EXPECT_EQ(Inventory::Instance().CharacterUnlockCount->Value(), unlocks) << "the machine's count is its own";
    for (int t = 0; t < 3; ++t) EXPECT_EQ(other->GetPropertiesForSliceType(t)->unlockedValue()->Value(), 0);
    // The second argument has one bit for each slice type, 1 << type. 5 is 1 + 4, legs and head; 7
    // is all three, which gives the bare name with no suffix. Both results are names that
    // AddCharacter accepts.
    EXPECT_EQ(VantoSDK::GrantName(Chef().baseProductName(), 5), "character.chef.legshead");
    EXPECT_EQ(VantoSDK::GrantName(Chef().baseProductName(), 7), "character.chef");
}

TEST_F(Grants, ABadgeIsGivenOnceAndOnlyWhenTheCatalogueHasIt) {
    const int32_t star = BadgeIndex("Star");
    // Refuses -1, name not found, as well as 0, the "no badge" entry.
    ASSERT_GT(star, 0);
    InventoryItem* count = Inventory::Instance().BadgeCount;
    count->SetValue(0);
    EXPECT_TRUE(VantoSDK::Instance().AddBadge("Star"));
    EXPECT_TRUE(CharacterBadgeProperty::Instance()->Badge(star)->IsPurchased());
    // The repeat reports false and leaves the count at 1, so the result tells a caller whether the
    // badge is new, not whether it is owned.
    EXPECT_FALSE(VantoSDK::Instance().AddBadge("Star")) << "given twice, counted once";
    EXPECT_EQ(count->Value(), 1);
    // The name of entry 0 is in the table and still must not be given, so finding a name is not
    // enough for a grant.
    const std::string noBadge = CharacterBadgeProperty::Instance()->Badge(0)->name;
    for (const std::string& bad : {std::string("star"), std::string("NoSuchBadge"), std::string(), noBadge}) {
        Warnings warnings;
        EXPECT_FALSE(VantoSDK::Instance().AddBadge(bad)) << "'" << bad << "'";
        EXPECT_EQ(warnings.lines.size(), 1u) << "'" << bad << "'";
        // Ownership is saved under "badge." plus the name; reading 0 there shows that the refused
        // name left nothing behind.
        EXPECT_EQ(Inventory::Instance().GetItem("badge." + bad, 0)->Value(), 0) << "'" << bad << "'";
    }
    EXPECT_EQ(count->Value(), 1);
}

TEST_F(Grants, WithoutABadgeTableNoBadgeIsGiven) {
    // Stands in for the shared table through a pointer, so it has to stay alive until the table is
    // put back.
    CharacterBadgeProperty empty;
    CharacterBadgeProperty::UseForTests(&empty);
    Warnings warnings;
    EXPECT_FALSE(VantoSDK::Instance().AddBadge("Star"));
    // Restored before the remaining checks. The check above is an EXPECT for the same reason: an
    // ASSERT would leave the test early and keep the pointer to a local.
    CharacterBadgeProperty::UseForTests(nullptr);
    EXPECT_EQ(warnings.lines.size(), 1u);
    EXPECT_EQ(Inventory::Instance().BadgeCount->Value(), 0);
}

TEST(GrantedBadge, ABadgeGivenDuringARunIsShownWhenItEndsAndNotInTheNext) {
    testing_support::GameScene scene(10, 30);
    scene.UntilInGameplay();
    scene.Frames(30);
    const CharacterBadgeProperty& table = *CharacterBadgeProperty::Instance();
    // Needed as the starting point: a badge already pending would make the later checks pass
    // without the grant.
    ASSERT_EQ(table.UnlockedBadgeThisGame(), -1);
    ASSERT_TRUE(VantoSDK::Instance().AddBadge("Crown"));
    const int32_t crown = VantoSDK::Instance().BadgeGivenThisRun();
    ASSERT_GT(crown, 0);
    EXPECT_EQ(table.UnlockedBadgeThisGame(), crown);
    // Ends the run at once, as the badge is offered only by the end-of-run menu.
    gameplay::BiPed::Instance()->FallOver(gameplay::BiPed::DeathType::Stretch, nullptr);
    MainButtons& menu = *scene.game->mainButtons;
    // Bounded at 600 frames, so a menu that never offers the badge fails the check below instead
    // of hanging the test.
    for (int i = 0; i < 600 && !menu.shouldShowBadgeMenu; ++i) scene.Frames(1);
    EXPECT_TRUE(menu.shouldShowBadgeMenu) << "the end-of-run menu offers the new badge";
    const BadgeUnlockUI* preview =
        menu.badgeUnlockPreview ? menu.badgeUnlockPreview->GetComponent<BadgeUnlockUI>() : nullptr;
    ASSERT_NE(preview, nullptr);
    EXPECT_NE(preview->shownModel(), nullptr) << "and shows its model";
    // The given badge belongs to the run in which it was given, told by this counter. Raising it
    // by one stands for the next run without playing it.
    scene.game->SetNumGamesSinceStartup(scene.game->numGamesSinceStartup() + 1);
    EXPECT_EQ(table.UnlockedBadgeThisGame(), -1) << "the next run has nothing new";
}
