// The choice of the main menu's offers at a death: which of gift, coin video, prize machine, badge shop and the
// two reminders come out, from the player's gift, coins and progress, and from the engine's random draws taken in
// their fixed order.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/math/random.h"
#include "foundation/inventory.h"
#include "game/game.h"
#include "game/game_test_support.h"
#include "game/world/world.h"
#include "standins/analytics_stand_in.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"

namespace {

using Facts = MainButtons::EndGameFacts;
using Choice = MainButtons::EndGameChoice;
using engine::Random;

/// A player past the first gift, with none waiting, no video to offer and no reminder due.
Facts Settled() {
    Facts f;
    f.giftsOpened = 1;
    f.games = 10;
    f.coins = 50;
    f.characterUnlockCount = 1;
    f.unlockedWorlds = 1;
    f.checkpointLength = 20;
    return f;
}

/// The draws a case needs, as they come from the engine in order; each answers whether its draw is as wanted.
using Draws = std::function<bool()>;
bool NoDraws() { return true; }
bool Below(float x) { return Random::Value() < x; }
bool AtLeast(float x) { return !Below(x); }

/// A seed whose first draws are the case's, so that the case is about the choice and not about luck.
uint64_t SeedFor(const Draws& draws) {
    for (uint64_t seed = 1;; ++seed) {
        Random::Seed(seed);
        if (draws()) return seed;
    }
}

std::string Describe(const Choice& c) {
    std::string s;
    for (const auto& [on, name] : {std::pair{c.gift, "gift"},
                                   {c.video, "video"},
                                   {c.prize, "prize"},
                                   {c.badge, "badge"},
                                   {c.world, "world"},
                                   {c.costume, "costume"}})
        if (on) s += std::string(s.empty() ? "" : "+") + name;
    return s.empty() ? "nothing" : s;
}

struct Case {
    const char* what;
    std::function<void(Facts&)> player;
    Draws draws;
    Choice expected;
};

Choice Gift() { return {.gift = true}; }

}  // namespace

TEST(EndOfRunChoice, EachPlayerGetsTheOffersOfTheirCaseFromExactlyTheDrawsItTakes) {
    const Case cases[] = {
        // The very first gift waits for the seventh run, and nothing else is offered before it.
        {"first gift, sixth run", [](Facts& f) { f.giftsOpened = 0, f.games = 6, f.coins = 500; }, NoDraws, {}},
        {"first gift, seventh run", [](Facts& f) { f.giftsOpened = 0, f.games = 7; }, NoDraws, Gift()},
        {"fresh gift comes alone, even with a reminder due",
         [](Facts& f) {
             f.giftDue = f.giftFresh = true, f.videoCandidate = true, f.coins = 150;
             f.unlockedWorlds = 2, f.checkpointsInWorld = 20, f.distanceReached = 600, f.games = 50;
             f.characterUnlockCount = 5;
         },
         NoDraws, Gift()},
        {"gift offered twice already: the prize machine beside it",
         [](Facts& f) { f.giftDue = true, f.videoCandidate = true; },
         NoDraws,
         {.gift = true, .prize = true}},
        // A coin video that has not been offered twice yet comes for sure; a player a little short of a go of the
        // machine is shown the machine as well.
        {"video, 74 coins",
         [](Facts& f) { f.videoCandidate = true, f.watchAdSeen = 1, f.coins = 74; },
         NoDraws,
         {.video = true}},
        {"video, 75 coins",
         [](Facts& f) { f.videoCandidate = true, f.coins = 75; },
         NoDraws,
         {.video = true, .prize = true}},
        {"video, 94 coins",
         [](Facts& f) { f.videoCandidate = true, f.coins = 94; },
         NoDraws,
         {.video = true, .prize = true}},
        {"video, 95 coins", [](Facts& f) { f.videoCandidate = true, f.coins = 95; }, NoDraws, {.video = true}},
        {"video, 100 coins", [](Facts& f) { f.videoCandidate = true, f.coins = 100; }, NoDraws, {.video = true}},
        // Offered twice, the video is left to chance; when it loses, the gift has its chance instead.
        {"video seen twice, wins its draw; prize by chance",
         [](Facts& f) { f.videoCandidate = true, f.watchAdSeen = 2; },
         [] { return Below(0.33f) && Below(0.33f); },
         {.video = true, .prize = true}},
        {"video seen twice, loses; gift wins; 100 coins bring the machine without a draw",
         [](Facts& f) { f.videoCandidate = true, f.watchAdSeen = 2, f.coins = 100; },
         [] { return AtLeast(0.33f) && Below(0.5f); },
         {.gift = true, .prize = true}},
        {"the machine seen four times with coins is left to a half chance",
         [](Facts& f) { f.coins = 150, f.winAPrizeSeen = 4; },
         [] { return AtLeast(0.5f) && Below(0.5f); },
         {.prize = true}},
        {"with few coins the machine's chance is a third", [](Facts& f) { f.coins = 99; },
         [] { return Below(0.5f) && AtLeast(0.33f); }, Gift()},
        // Three figures unlocked open the badge shop to a draw against the dearest price the coins reach.
        {"badge drawn under the price point",
         [](Facts& f) { f.coins = 150, f.winAPrizeSeen = 4, f.characterUnlockCount = 3, f.highestBadgePricePoint = 2; },
         [] { return AtLeast(0.5f) && AtLeast(0.5f) && Random::Range(0, 5) < 2; },
         {.badge = true}},
        {"two figures: no badge draw, and with coins the last draw picks the machine",
         [](Facts& f) {
             f.coins = 150, f.winAPrizeSeen = 4, f.characterUnlockCount = 2, f.highestBadgePricePoint = 4;
             f.canAffordBadge = true;
         },
         [] { return AtLeast(0.5f) && AtLeast(0.5f) && AtLeast(0.5f); },
         {.prize = true}},
        {"nothing drawn, coins for a badge: the last draw picks the badge",
         [](Facts& f) {
             f.coins = 150, f.winAPrizeSeen = 4, f.characterUnlockCount = 3, f.highestBadgePricePoint = 0;
             f.canAffordBadge = true;
         },
         [] { return AtLeast(0.5f) && AtLeast(0.5f) && Random::Range(0, 5) >= 0 && Below(0.5f); },
         {.badge = true}},
        {"nothing drawn, no badge within the coins: the machine",
         [](Facts& f) { f.coins = 150, f.winAPrizeSeen = 4; },
         [] { return AtLeast(0.5f) && AtLeast(0.5f) && Below(0.5f); },
         {.prize = true}},
        {"nothing drawn and few coins: the gift counts down", [](Facts& f) { f.coins = 20; },
         [] { return AtLeast(0.5f) && AtLeast(0.33f); }, Gift()},
        // Reminders come beside whatever else was chosen, once the first gift is behind the player.
        {"world reminder",
         [](Facts& f) { f.giftDue = true, f.unlockedWorlds = 2, f.checkpointsInWorld = 20, f.distanceReached = 501; },
         NoDraws,
         {.gift = true, .prize = true, .world = true}},
        {"world reminder: too few checkpoints",
         [](Facts& f) { f.giftDue = true, f.unlockedWorlds = 2, f.checkpointsInWorld = 19, f.distanceReached = 900; },
         NoDraws,
         {.gift = true, .prize = true}},
        {"world reminder: not far enough",
         [](Facts& f) { f.giftDue = true, f.unlockedWorlds = 2, f.checkpointsInWorld = 90, f.distanceReached = 500; },
         NoDraws,
         {.gift = true, .prize = true}},
        {"world reminder: one world open",
         [](Facts& f) { f.giftDue = true, f.unlockedWorlds = 1, f.checkpointsInWorld = 90, f.distanceReached = 900; },
         NoDraws,
         {.gift = true, .prize = true}},
        {"world reminder: a world without checkpoints counts none",
         [](Facts& f) {
             f.giftDue = true, f.unlockedWorlds = 3, f.checkpointsInWorld = 90, f.distanceReached = 900;
             f.checkpointLength = 0;
         },
         NoDraws,
         {.gift = true, .prize = true}},
        {"costume reminder every 25th game",
         [](Facts& f) { f.videoCandidate = true, f.games = 50, f.characterUnlockCount = 4; },
         NoDraws,
         {.video = true, .costume = true}},
        {"costume reminder: not a 25th game",
         [](Facts& f) { f.videoCandidate = true, f.games = 51, f.characterUnlockCount = 4; },
         NoDraws,
         {.video = true}},
        {"costume reminder: three figures are not enough",
         [](Facts& f) { f.videoCandidate = true, f.games = 75, f.characterUnlockCount = 3; },
         NoDraws,
         {.video = true}},
        {"the world reminder comes before the costumes",
         [](Facts& f) {
             f.videoCandidate = true, f.games = 25, f.characterUnlockCount = 4;
             f.unlockedWorlds = 2, f.checkpointsInWorld = 20, f.distanceReached = 501;
         },
         NoDraws,
         {.video = true, .world = true}},
    };
    for (const Case& c : cases) {
        Facts facts = Settled();
        c.player(facts);
        const uint64_t seed = SeedFor(c.draws);
        const float next = Random::Value();
        Random::Seed(seed);
        const Choice chosen = MainButtons::ChooseEndGameButtons(facts);
        EXPECT_EQ(Describe(chosen), Describe(c.expected)) << c.what;
        EXPECT_EQ(Random::Value(), next) << c.what << ": the choice took other draws than its case's";
    }
}

namespace {

/// The game scene at a death with a gift waiting that has been offered twice already, so that the menu offers the
/// gift and the prize machine (and its reminders) without a draw.
struct MenuAtDeath {
    explicit MenuAtDeath(int32_t coins) {
        analytics = standins::AnalyticsStandIn::Install(scene.engine.Bridge(), {});
        scene.UntilInGameplay();
        analytics->Clear();
        menu = scene.game->mainButtons.Get();
        Inventory& inventory = Inventory::Instance();
        inventory.Coins->SetValue(coins);
        inventory.GiftsOpened->SetValue(1);
        inventory.FreeGiftSeenCountSinceAvaiable->SetValue(2);
        inventory.TimeOfNextFreeGift->SetTimeUntil(-std::chrono::seconds(1));
    }
    static bool Shown(const engine::Ref<MeshButton>& button) { return button && button->Owner().ActiveSelf(); }
    int Sent(const std::string& name, const std::string& params) const {
        int n = 0;
        for (const standins::AnalyticsStandIn::Event& e : analytics->Events())
            n += e == standins::AnalyticsStandIn::Event{"trackEvent", name, params};
        return n;
    }

    testing_support::GameScene scene;
    std::shared_ptr<standins::AnalyticsStandIn> analytics;
    MainButtons* menu = nullptr;
};

}  // namespace

// With coins for a go the chosen prize machine shows and is counted as seen; without them it stays away, even
// with the machine's video on offer. The gift shows and is counted, and both are reported once.
TEST(EndOfRunChoice, AChosenPrizeMachineShowsOnlyWithCoinsForAGoAndTheOffersAreCounted) {
    const auto installed = MainButtons::adverts.prizeVideoOffered;
    MainButtons::adverts.prizeVideoOffered = [] { return true; };
    for (const int32_t coins : {150, 50}) {
        MenuAtDeath m(coins);
        Inventory& inventory = Inventory::Instance();
        m.menu->ResetMenuButtons(nullptr);
        const bool prize = coins >= 100;
        EXPECT_TRUE(MenuAtDeath::Shown(m.menu->freeGiftButton)) << coins;
        EXPECT_EQ(MenuAtDeath::Shown(m.menu->winAPrizeButton), prize) << coins;
        EXPECT_EQ(inventory.WinAPrizeSeenCountSinceAvaiable->Value(), prize ? 1 : 0) << coins;
        EXPECT_EQ(inventory.FreeGiftSeenCountSinceAvaiable->Value(), 3) << coins;
        EXPECT_EQ(m.Sent("FreeGift", R"({"Show":"1"})"), 1) << coins;
        EXPECT_EQ(m.Sent("Gacha", R"({"EndgameShow":"1"})"), prize ? 1 : 0) << coins;
        EXPECT_FALSE(m.menu->delayBottomButtons) << "a gift offered before does not hold the row back";
        EXPECT_EQ(m.menu->bottomButtonsInAmount, 1.0f);
    }
    MainButtons::adverts.prizeVideoOffered = installed;
}

// The first menu that offers a waiting gift holds the small buttons back, so that the gift has the screen.
TEST(EndOfRunChoice, TheFirstOfferOfAGiftHoldsTheRowBack) {
    MenuAtDeath m(10);
    Inventory& inventory = Inventory::Instance();
    inventory.GiftsOpened->SetValue(0);
    inventory.FreeGiftSeenCountSinceAvaiable->SetValue(0);
    inventory.Games->SetValue(7);
    m.menu->ResetMenuButtons(nullptr);
    EXPECT_TRUE(MenuAtDeath::Shown(m.menu->freeGiftButton));
    EXPECT_EQ(inventory.FreeGiftSeenCountSinceAvaiable->Value(), 1);
    EXPECT_TRUE(m.menu->delayBottomButtons);
    EXPECT_EQ(m.menu->bottomButtonsInAmount, 0.0f);
}

// Every 25th game a player with a few figures is reminded of the costumes, and the reminder leads to them.
TEST(EndOfRunChoice, TheCostumeReminderShowsEveryTwentyFifthGameAndOpensTheCostumes) {
    for (const int32_t games : {50, 51}) {
        MenuAtDeath m(10);
        Inventory& inventory = Inventory::Instance();
        inventory.Games->SetValue(games);
        inventory.CharacterUnlockCount->SetValue(4);
        m.menu->ResetMenuButtons(nullptr);
        const bool reminded = games % 25 == 0;
        ASSERT_NE(m.menu->costumeReminderButton.Get(), nullptr);
        EXPECT_EQ(MenuAtDeath::Shown(m.menu->costumeReminderButton), reminded) << games;
        EXPECT_EQ(m.Sent("Costumes", R"({"EndgameShow":"1"})"), reminded ? 1 : 0) << games;
        if (!reminded) continue;
        m.menu->costumeReminderButton->OnPressed();
        EXPECT_TRUE(m.scene.game->IsInCharacterSelect());
        EXPECT_EQ(m.Sent("Costumes", R"({"Click":"1"})"), 1);
    }
}

// A player long at home in one world is reminded of the others once; the count starts again, and the reminder
// leads to the world select.
TEST(EndOfRunChoice, TheWorldReminderShowsOnceItsCheckpointsArePassedAndOpensTheWorldSelect) {
    MenuAtDeath m(10);
    Inventory& inventory = Inventory::Instance();
    World* world = World::Instance();
    ASSERT_NE(world, nullptr);
    ASSERT_GE(World::NumberOfUnlockedWorlds(), 2);
    ASSERT_GT(world->checkpointLength, 0);
    world->DistanceReached->SetValue(600);
    inventory.CheckpointsInCurrentWorld->SetValue(400 / world->checkpointLength);
    m.menu->ResetMenuButtons(nullptr);
    ASSERT_NE(m.menu->worldReminderButton.Get(), nullptr);
    EXPECT_TRUE(MenuAtDeath::Shown(m.menu->worldReminderButton));
    EXPECT_EQ(inventory.CheckpointsInCurrentWorld->Value(), 0);
    m.menu->worldReminderButton->OnPressed();
    EXPECT_TRUE(m.scene.game->IsInWorldSelect());
    // The next death, with the count started again, brings no reminder.
    m.menu->ResetMenuButtons(nullptr);
    EXPECT_FALSE(MenuAtDeath::Shown(m.menu->worldReminderButton));
}
