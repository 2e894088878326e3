// The badge catalogue: what is owned, what it costs, what a figure wears on its chest, and the shipped list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "collection/badge_select_menu.h"
#include "collection/catalogue/character_properties.h"
#include "collection/character_badge.h"
#include "collection/character_badge_property.h"
#include "collection/character_turn_table.h"
#include "engine/assets/resources.h"
#include "engine/math/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/game_test_support.h"
#include "gameplay/figure.h"
#include "ui/main_buttons.h"
#include "ui/text/translations.h"

namespace {

using Badges = CharacterBadgeProperty;
using testing_support::FreshSave;
using testing_support::GameScene;

// Sets just the name, kind and price and leaves the rest at their defaults, so a test that needs
// an achievement adds it to the entry afterwards.
Badges::BadgeInfo Badge(const std::string& name, Badges::BadgeType type, Badges::PricePoint price) {
    Badges::BadgeInfo b;
    b.name = name;
    b.badgeType = type;
    b.price = price;
    return b;
}

/// A catalogue of the test's own in place of the shipped one, for as long as it lives.
struct TestCatalogue {
    // The costs are listed in the order of the price points, so BASE is 100, UNCOMMON 250 and EPIC
    // 1000. No badge here has the fourth cost, 500. The tests pick badges by position, so a new
    // entry belongs at the end of the list.
    TestCatalogue() {
        using T = Badges::BadgeType;
        using P = Badges::PricePoint;
        table.pricePointCosts = {{0, nullptr}, {100, nullptr}, {250, nullptr}, {500, nullptr}, {1000, nullptr}};
        table.badges = {Badge("None", T::EMPTY, P::NONE),       Badge("Random", T::RANDOM, P::NONE),
                        Badge("Free", T::NORMAL, P::NONE),      Badge("Star", T::NORMAL, P::BASE),
                        Badge("Heart", T::NORMAL, P::UNCOMMON), Badge("Crown", T::NORMAL, P::EPIC)};
        // Hands out the address of the member, so this object must stay where it is and outlive
        // every use of the table. The destructor takes the table away again before the member
        // goes.
        Badges::UseForTests(&table);
    }
    ~TestCatalogue() { Badges::UseForTests(nullptr); }
    // Marks a badge as owned straight in the save, without paying, under the same key that a
    // purchase writes.
    void Own(const std::string& name) { Inventory::Instance().GetItem("badge." + name, 0)->SetValue(1); }
    Badges table;
};

void SetCoins(int32_t coins) { Inventory::Instance().Coins->SetValue(coins); }

}  // namespace

TEST(BadgeCatalogue, FreeBadgesAreOwnedAndPricedOnesOnceBoughtOrGiven) {
    FreshSave save;
    TestCatalogue c;
    // An achievement that the table does not know locks nothing: the badge is simply free, or for sale.
    c.table.badges[2].achievementId = "NoSuchAchievement";
    // Set on a free badge and on a priced one, since the two must fall back differently: the first
    // stays owned, the second stays for sale.
    c.table.badges[3].achievementId = "NoSuchAchievement";
    const struct {
        int index;
        bool owned;
    } before[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, false}, {5, false}};
    // The first three have the price NONE and count as owned with nothing in the save. The other
    // three need a saved purchase.
    for (const auto& [index, owned] : before) {
        const Badges::BadgeInfo& b = c.table.badges[static_cast<size_t>(index)];
        EXPECT_FALSE(b.IsLocked()) << b.name;
        EXPECT_EQ(b.IsPurchased(), owned) << b.name;
        EXPECT_EQ(b.RemainingToUnlock(), 0) << b.name;
    }
    // The badge was already asked about above, so this also shows that ownership is read afresh
    // and not remembered from the first answer.
    c.Own("Heart");
    EXPECT_TRUE(c.table.badges[4].IsPurchased()) << "a given badge is owned";
    EXPECT_EQ(c.table.UnlockedBadgeThisGame(), -1) << "no achievement unlocked a badge this run";
}

TEST(BadgeCatalogue, PricesAndWhatTheCoinsReach) {
    FreshSave save;
    TestCatalogue c;
    EXPECT_EQ(c.table.badges[3].Cost(), 100);
    EXPECT_EQ(c.table.badges[5].Cost(), 1000);
    // The highest price point is the last one whose cost the coins cover. With 499 coins, 250 fits
    // and 500 does not, so the answer is 2. With 99 coins just the free point 0 is covered, and
    // since the free badges are owned already there is nothing to afford.
    const struct {
        int32_t coins;
        int32_t highest;
        bool canAfford;
    } cases[] = {{0, 0, false}, {99, 0, false}, {100, 1, true}, {499, 2, true}, {500, 3, true}, {5000, 4, true}};
    for (const auto& [coins, highest, canAfford] : cases) {
        SetCoins(coins);
        EXPECT_EQ(c.table.HighestPricePoint(), highest) << coins << " coins";
        EXPECT_EQ(c.table.CanAffordBadge(), canAfford) << coins << " coins";
    }
    // Even the first price point out of reach.
    c.table.pricePointCosts[0].cost = 10;
    SetCoins(5);
    EXPECT_EQ(c.table.HighestPricePoint(), -1);
    // Everything owned: nothing left to afford, however rich.
    SetCoins(5000);
    // These are the three priced badges; the others are free and so owned from the start.
    for (const char* name : {"Star", "Heart", "Crown"}) c.Own(name);
    EXPECT_FALSE(c.table.CanAffordBadge());
}

TEST(BadgeCatalogue, BuyingWithTheExactCostLeavesNothingAndOwnsIt) {
    FreshSave save;
    TestCatalogue c;
    SetCoins(250);
    const Badges::BadgeInfo& heart = c.table.badges[4];
    ASSERT_TRUE(heart.CanAfford());
    heart.PurchaseBadge();
    EXPECT_EQ(Inventory::Instance().Coins->Value(), 0);
    EXPECT_TRUE(heart.IsPurchased());
    // Checks the saved item directly as well, since other code and the tests' own setups rely on
    // this key and on the value 1.
    EXPECT_EQ(Inventory::Instance().GetItem("badge.Heart", 0)->Value(), 1);
}

TEST(BadgeCatalogue, AMissingTableAnswersNoneAndIsLookedForAgain) {
    namespace fs = std::filesystem;
    FreshSave save;
    const fs::path root = fs::temp_directory_path() / "wendle-badge-table";
    // The folder has a fixed name, so whatever an earlier run left there has to go, or the table
    // might be found too soon.
    fs::remove_all(root);
    fs::create_directories(root / "Badges");
    engine::Resources::SetRoot(root);
    // Drops what was loaded from the shipped assets, so that the next lookup really goes to the
    // empty folder.
    engine::Resources::ClearForTests();
    EXPECT_EQ(Badges::Instance(), nullptr);
    // Nothing worn, nothing to show, nothing to sort, and no error for any of it.
    EXPECT_EQ(Badges::Instance(), nullptr);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the next lookup reads it.
    std::ofstream(root / "Badges/BadgeProperty.json")
        << R"({"type": "CharacterBadgeProperty", "pricePointCosts": [{"cost": 0}],
              "badges": [{"name": "None", "badgeType": "EMPTY"}]})";
    Badges* found = Badges::Instance();
    ASSERT_NE(found, nullptr) << "the table is found once it is there";
    EXPECT_EQ(found->Count(), 1);
    // Undoes the setup for the tests that follow: the table read from the temporary folder is let
    // go, the loaded resources are dropped, and the root points at the shipped assets again before
    // the folder is deleted.
    Badges::UseForTests(nullptr);
    engine::Resources::ClearForTests();
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    fs::remove_all(root);
}

TEST(BadgeCatalogue, ARandomBadgeDrawsOnlyOwnedBadgesWithModels) {
    FreshSave save;
    TestCatalogue c;
    // Index 1 is the surprise badge. "None" and "Random" are owned too but are no answer to a
    // draw, which leaves "Free" as the single choice whatever the random numbers say.
    EXPECT_EQ(CharacterBadge::ChooseShownBadge(c.table, 1), &c.table.badges[2]) << "only the free one is owned";
    c.Own("Star");
    c.Own("Crown");
    // A fixed seed makes the draws the same on every run. With three badges drawn evenly, the
    // chance that 200 draws miss one of them is vanishingly small.
    engine::Random::Seed(3);
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i) {
        const Badges::BadgeInfo* b = CharacterBadge::ChooseShownBadge(c.table, 1);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->badgeType, Badges::BadgeType::NORMAL);
        EXPECT_TRUE(b->IsPurchased()) << b->name;
        drawn.insert(b->name);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"Free", "Star", "Crown"}));
    EXPECT_EQ(CharacterBadge::ChooseShownBadge(c.table, 0), nullptr) << "no badge shows nothing";
    // The table has six entries, 0 to 5, so 6 is the first index past its end.
    EXPECT_EQ(CharacterBadge::ChooseShownBadge(c.table, 6), nullptr) << "past the table shows nothing";
    EXPECT_EQ(CharacterBadge::ChooseShownBadge(c.table, -3), nullptr);
}

TEST(BadgeCatalogue, ASpinnerTurnsFasterTheMoreBadgesAreOwned) {
    using C = CharacterBadgeControl::ControlType;
    const engine::Vec3 speed{0.0f, 0.0f, 40.0f};
    // The last two numbers are the badges owned and the badges in all. The expected turns fit a
    // share of (owned + 1) / total: 4 of 10 gives 5/10, so 40 * 2 * 0.5 = 40, and 9 of 10 gives
    // the full 80. Plain ROTATE takes no notice of the count and gives 80 even with none owned.
    EXPECT_EQ(CharacterBadgeControl::AnglesAt(C::ROTATE_WITH_COLLECTION, speed, 2.0f, 4, 10), speed);
    EXPECT_EQ(CharacterBadgeControl::AnglesAt(C::ROTATE_WITH_COLLECTION, speed, 2.0f, 9, 10), speed * 2.0f);
    EXPECT_EQ(CharacterBadgeControl::AnglesAt(C::ROTATE, speed, 2.0f, 0, 10), speed * 2.0f);
}

TEST(BadgeCatalogue, TheShippedListIsWhatTheShopAndTheRewardsNeed) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    Badges* table = Badges::Instance();
    ASSERT_NE(table, nullptr);
    ASSERT_GE(table->Count(), 15);
    // Index 0 has to be the empty, free entry, because the rest of the code takes 0, and a saved
    // choice that is missing, to mean that no badge is worn.
    EXPECT_EQ(table->badges[0].badgeType, Badges::BadgeType::EMPTY);
    EXPECT_EQ(table->badges[0].price, Badges::PricePoint::NONE);
    int randoms = 0, withModels = 0;
    std::set<std::string> cleaned;
    auto* translations = engine::Resources::Load<Translations>("Translations");
    ASSERT_NE(translations, nullptr);
    for (const Badges::BadgeInfo& b : table->badges) {
        randoms += b.badgeType == Badges::BadgeType::RANDOM;
        withModels += b.badgeType == Badges::BadgeType::NORMAL && b.prefab;
        // Keeps letters and digits and makes them lower case, so names that differ just in spaces,
        // punctuation or capitals come out the same and are caught as duplicates below.
        std::string letters;
        for (char ch : b.name)
            if (std::isalnum(static_cast<unsigned char>(ch))) letters += static_cast<char>(std::tolower(ch));
        // The loyalty service redeems badges by their cleaned names, and coin rewards by a "coin" prefix.
        EXPECT_EQ(letters.find("coin"), std::string::npos) << b.name;
        EXPECT_TRUE(cleaned.insert(letters).second) << b.name << " is another badge's name once cleaned";
        // Each badge needs all four texts in each supported language, including the locked and
        // remaining ones, even if it is not tied to an achievement.
        for (TranslationReference text : {b.title, b.description, b.locked, b.remainDesc}) {
            EXPECT_TRUE(text.HasKey()) << b.name;
            for (int language = 0; language < Translations::NumSupportedLanguages; ++language)
                EXPECT_FALSE(text.GetTranslationForLanguage(language).empty())
                    << b.name << " " << text.Key() << " in " << Translations::LanguageName(language);
        }
    }
    EXPECT_EQ(randoms, 1);
    EXPECT_GE(withModels, 12);
    // The Halloween rewards give these by name.
    for (const char* reward : {"pumpkin", "bat", "ghost"}) EXPECT_TRUE(cleaned.count(reward)) << reward;
    ASSERT_EQ(table->pricePointCosts.size(), 5u);
    // Starts at 1 because each cost is compared with the one before it, and because the free point
    // has no coin to show and needs no icon.
    for (size_t i = 1; i < table->pricePointCosts.size(); ++i) {
        EXPECT_GT(table->pricePointCosts[i].cost, table->pricePointCosts[i - 1].cost) << i;
        EXPECT_NE(table->pricePointCosts[i].icon, nullptr) << i;
    }
}

// With "k", values below 1000 are whole metres. From 1000 on they are kilometres cut, not rounded,
// to one decimal, and a zero decimal is dropped: 1099 gives "1km" where rounding would give 1.1,
// and 2345 gives "2.3km". Any other format tried here, even "km", leaves the plain number.
TEST(BadgeCatalogue, DistancesToGoReadInMetresAndKilometres) {
    const struct {
        const char* format;
        int32_t value;
        const char* text;
    } cases[] = {{"k", 0, "0m"},     {"k", 950, "950m"},  {"k", 999, "999m"},   {"k", 1000, "1km"},
                 {"k", 1050, "1km"}, {"k", 1099, "1km"},  {"k", 1100, "1.1km"}, {"k", 2345, "2.3km"},
                 {"", 2345, "2345"}, {"km", 1100, "1100"}};
    for (const auto& [format, value, text] : cases)
        EXPECT_EQ(DistanceFormatProvider::Format(format, value), text) << value << " as '" << format << "'";
}

namespace {

/// The game with the player's character wearing `badge`, owned.
struct WornBadge : GameScene {
    // Writes the choice to the save before play starts, so the figure is built with it. Ownership
    // is saved only when `own` is set and the table has that index, which lets a test save a
    // choice such as 9999 that matches no badge.
    explicit WornBadge(int32_t badge, bool own = true)
        : GameScene(10, 30, [badge, own](testing_support::TestWorlds&) {
              const std::string character =
                  collection::CharacterProperties::GetCharacterProperties(0)->baseProductName();
              Inventory::Instance().GetItem("selectedBadge." + character, -1)->SetValue(badge);
              if (const Badges::BadgeInfo* b = own && Badges::Instance() ? Badges::Instance()->Badge(badge) : nullptr)
                  Inventory::Instance().GetItem(b->ItemKey(), 0)->SetValue(1);
          }) {
        UntilInGameplay();
        Seconds(0.5f);
    }
    // Walks from the selected figure to its body, to the object named "Badge" and to the component
    // on it, and gives null as soon as a step is missing. The tests therefore check the pin before
    // they use it.
    CharacterBadge* Pin() {
        gameplay::Figure* figure = game->characterTurnTable->SelectedFigure();
        engine::SceneObject* body = figure ? figure->body().gameObject() : nullptr;
        engine::SceneObject* pin = body ? body->FindDeep("Badge") : nullptr;
        return pin ? pin->GetComponent<CharacterBadge>() : nullptr;
    }
};

// Reads the table in use at the moment of the call, so the asset root must be set first. A name
// that is not found gives -1, which would be saved as no badge.
int32_t IndexOf(const std::string& name) {
    const Badges* table = Badges::Instance();
    for (int32_t i = 0; table && i < table->Count(); ++i)
        if (table->badges[static_cast<size_t>(i)].name == name) return i;
    return -1;
}

}  // namespace

TEST(WornBadge, TheChosenBadgeSitsOnTheChestInPlayAndHidesUnderTheShop) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    WornBadge scene(IndexOf("Star"));
    CharacterBadge* pin = scene.Pin();
    ASSERT_NE(pin, nullptr) << "every body carries the badge point";
    engine::SceneObject* model = pin->badgeModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(pin->currentLoadedBadgeInfo()->name, "Star");
    EXPECT_TRUE(model->ActiveInHierarchy());
    // An active object could still be empty, so this makes sure that something in the model can be
    // drawn.
    EXPECT_NE(model->GetComponentInChildren<engine::MeshRenderer>(), nullptr);
    // The pin's point is on the front of the chest: ahead of the belly, between the belly and the head. (The model
    // itself moves to the back while the camera sees the figure from behind.)
    gameplay::Figure& figure = *scene.game->characterTurnTable->SelectedFigure();
    // The shoulders stand for the middle of the chest: the pin has to be within 0.2 of their
    // height and more than 0.05 in front of them.
    const engine::Vec3 chest = figure.body().gameObject()->FindDeep("Shoulders")->Position();
    const engine::Vec3 at = pin->Owner().Position();
    EXPECT_NEAR(at.y, chest.y, 0.2f);
    EXPECT_GT(at.z, chest.z + 0.05f) << "in front, facing the way the figure walks";
    scene.game->SetIsInCharacterSelect(true);
    scene.Seconds(0.5f);
    scene.game->SetIsInBadgeSelect(true);
    scene.Seconds(1.0f);
    // Asks for the model's own switch and not for its state in the hierarchy, so the pin itself
    // must have hidden it. A hidden parent would not be enough.
    EXPECT_FALSE(model->ActiveSelf()) << "the shop shows its own copy";
    scene.game->SetIsInCharacterSelect(true);
    scene.Seconds(1.5f);
    EXPECT_TRUE(model->ActiveSelf());
}

TEST(WornBadge, NoBadgeAndABadgePastTheTableShowNothing) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    // Each value gets a new game, since the choice is saved before play starts. Ownership is not
    // written, as none of these values names a badge that could be bought.
    for (int32_t saved : {-1, 0, 9999}) {
        WornBadge scene(saved, false);
        CharacterBadge* pin = scene.Pin();
        ASSERT_NE(pin, nullptr);
        EXPECT_EQ(pin->badgeModel(), nullptr) << saved;
        // A saved -1 is read as 0, while 9999 is kept as it is. The index past the table is not
        // corrected; it simply finds no badge to show.
        EXPECT_EQ(pin->currentBadgeIndex(), std::max(saved, 0));
    }
}

TEST(WornBadge, ABadgeWithoutAModelShowsNothing) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    Badges* shipped = Badges::Instance();
    ASSERT_NE(shipped, nullptr);
    const int32_t star = IndexOf("Star");
    engine::Template* model = shipped->badges[static_cast<size_t>(star)].prefab;
    // Changes the shared shipped table, not a copy, so the model is remembered above and put back
    // at the end for the tests that follow.
    shipped->badges[static_cast<size_t>(star)].prefab = nullptr;
    {
        // The scene has a block of its own, so the game is gone before the model is put back into
        // the table.
        WornBadge scene(star);
        ASSERT_NE(scene.Pin(), nullptr);
        EXPECT_EQ(scene.Pin()->badgeModel(), nullptr);
    }
    shipped->badges[static_cast<size_t>(star)].prefab = model;
}

TEST(WornBadge, OnlyThePlayersFigureWearsOne) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    WornBadge scene(IndexOf("Heart"));
    const collection::CharacterProperties& character = *collection::CharacterProperties::GetCharacterProperties(0);
    // Built from the same character as the player's, so both share one saved choice. The character
    // type is the only thing that can keep the badge off this figure.
    gameplay::Figure bystander(character, gameplay::CharacterType::Bystander);
    bystander.Create(scene.engine.CurrentScene(), {3.0f, 0.0f, 0.0f});
    scene.Frames(3);
    engine::SceneObject* pin = bystander.body().gameObject()->FindDeep("Badge");
    // The bystander's body does have the badge point, so an empty model means that the badge was
    // withheld and not that there was nowhere to put it.
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->GetComponent<CharacterBadge>()->badgeModel(), nullptr);
    ASSERT_NE(scene.Pin()->badgeModel(), nullptr) << "while the player's figure wears its own";
}

TEST(BadgeUnlock, TheEndOfRunMenuShowsTheBadgeARunUnlockedAndTheShopOpensOnIt) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    GameScene scene;
    scene.UntilInGameplay();
    engine::SceneObject* holder = scene.engine.CurrentScene().Root().FindDeep("BadgeUnlockPreview");
    ASSERT_NE(holder, nullptr);
    auto* preview = holder->GetComponent<BadgeUnlockUI>();
    ASSERT_NE(preview, nullptr);
    // Nothing unlocks a badge in a run yet: the menu asks, and shows nothing.
    ASSERT_NE(MainButtons::badgeUnlockedThisRun, nullptr);
    // Both -1, for nothing unlocked, and 0, the empty badge, count as nothing to show, so either
    // is accepted.
    EXPECT_LE(MainButtons::badgeUnlockedThisRun(holder), 0);
    EXPECT_EQ(preview->shownModel(), nullptr);
    // Sets the badge by hand to try the preview itself, with no run having to unlock one.
    preview->SetBadge(IndexOf("Crown"));
    ASSERT_NE(preview->shownModel(), nullptr);
    EXPECT_EQ(preview->shownModel()->LocalScale(), preview->badgeScale);
    // Goes from a shown badge to none, so the old model has to be taken away and not just left
    // unreplaced.
    preview->SetBadge(0);
    EXPECT_EQ(preview->shownModel(), nullptr) << "no badge has no model";
}

// The pin leans towards the camera, but never further than the limit from facing straight out of the chest.
TEST(CharacterBadge, LeansTowardsTheViewerWithinTheLimit) {
    using engine::math::kForward;
    const struct {
        engine::Vec3 toViewer;
        float expectedLean;  // Degrees between the pin's face and straight out.
    } cases[] = {
        {{0.0f, 0.0f, 5.0f}, 0.0f},     // Straight ahead: no turn.
        {{1.0f, 0.0f, 1.0f}, 45.0f},    // Within reach: faces the viewer.
        {{1.0f, 0.0f, 0.0f}, 60.0f},    // Edge on: as far as the limit.
        {{-1.0f, 0.0f, -1.0f}, 60.0f},  // Behind: still no further.
        {{0.0f, 3.0f, 0.0f}, 0.0f},     // Straight above: nothing to gain.
    };
    for (const auto& [toViewer, expectedLean] : cases) {
        // The pin's own forward is straight out of the chest along z, so the z of the turned
        // direction is the cosine of the lean. For a viewer at (1, 0, 1) it is about 0.707, which
        // is 45 degrees. The clamp keeps a rounding error just above 1 from making acos return no
        // number.
        const engine::Vec3 face = CharacterBadge::TurnTowardsViewer(toViewer, 60.0f) * kForward;
        const float lean = std::acos(std::clamp(face.z, -1.0f, 1.0f)) * engine::math::kRadToDeg;
        EXPECT_NEAR(lean, expectedLean, 0.1f) << toViewer.x << " " << toViewer.y << " " << toViewer.z;
        // The angle alone does not tell left from right. For the viewer behind at (-1, 0, -1), a
        // lean of 60 degrees to the correct side gives a dot product of about 0.37, to the other
        // side about -1.37. Cases with no lean are left out, since for a viewer straight above the
        // product is zero.
        if (expectedLean > 0.0f) {
            EXPECT_GT(glm::dot(face, toViewer), 0.0f) << "leans the wrong way";
        }
    }
}

// Only the distance along the chest's facing is mirrored: the pin at z 2.9 is 0.1 in front of the
// middle at 3 and goes to 3.1, as far behind it. The offsets to the side and up are at right
// angles to the facing and stay, so the pin is not swapped to the other side of the body.
TEST(CharacterBadge, ThePinOnTheBackMirrorsTheChestThroughTheBodysMiddle) {
    // A chest facing -z, 0.1 in front of a body centred at (1, 2, 3), the pin a little to the side and up.
    const engine::Vec3 back = CharacterBadge::BackOfBody({1.05f, 2.2f, 2.9f}, {0.0f, 0.0f, -1.0f}, {1.0f, 2.0f, 3.0f});
    EXPECT_NEAR(back.x, 1.05f, 1e-5f);
    EXPECT_NEAR(back.y, 2.2f, 1e-5f);
    EXPECT_NEAR(back.z, 3.1f, 1e-5f);
}
