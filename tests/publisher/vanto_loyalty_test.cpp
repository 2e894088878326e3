// The loyalty service's redemptions: each grants what its SKU names once, never more than a saved counter holds,
// and is confirmed to the service with whether it granted anything. Its answers are read strictly.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "collection/character_badge_property.h"
#include "engine/engine.h"
#include "engine/platform/native_bridge.h"
#include "foundation/inventory.h"
#include "foundation/save_test_support.h"
#include "publisher/bridges/vanto_kz3_native.h"
#include "publisher/vanto_loyalty.h"

namespace {

using Badges = CharacterBadgeProperty;

/// The service's side: every confirmation and report the game makes, in order.
struct Service {
    explicit Service(engine::Engine& engine) {
        engine::NativeStandIn sdk;
        sdk.StaticMethod("confirmRedemption",
                         [this](const engine::NativeArgs& a, engine::NativeBridge&) {
                             // The game passes the outcome first and the redemption id second;
                             // they are stored the other way round, as id and outcome.
                             confirmed.push_back({std::get<std::string>(a[1]), std::get<bool>(a[0])});
                             return engine::NativeValue();
                         })
            .StaticMethod("trackActionWithData",
                          [this](const engine::NativeArgs& a, engine::NativeBridge&) {
                              reports.push_back(std::get<std::string>(a[0]) + " " + std::get<std::string>(a[1]));
                              return engine::NativeValue();
                          })
            .StaticMethod("trackBalance", [this](const engine::NativeArgs& a, engine::NativeBridge&) {
                // Keeps the name from argument 3 and the amount from argument 1. std::get throws
                // if the amount arrives as another type, so the game has to send a plain int.
                reports.push_back(std::get<std::string>(a[3]) + " " + std::to_string(std::get<int>(a[1])));
                return engine::NativeValue();
            });
        engine.Bridge().RegisterClass(std::string(VantoKz3Classes::kLoyalty), std::move(sdk));
    }
    std::vector<std::pair<std::string, bool>> confirmed;
    std::vector<std::string> reports;
};

// VantoLoyalty keeps its state in statics, which outlive a test, so they are reset both before and
// after each one.
struct LoyaltyTest : testing::Test {
    LoyaltyTest() : service(engine) {
        VantoLoyalty::ResetForTests();
        badges.badges.resize(3);
        badges.badges[0].name = "None";
        // The punctuation matters: the SKU badge_Gold_Star has to find this name although it has
        // an underscore for the hyphen and no exclamation mark.
        badges.badges[1].name = "Gold-Star!";
        badges.badges[2].name = "Moon";
        Badges::UseForTests(&badges);
    }
    ~LoyaltyTest() override {
        Badges::UseForTests(nullptr);
        VantoLoyalty::ResetForTests();
    }
    int32_t Coins() const { return Inventory::Instance().Coins->Value(); }

    engine::Engine engine;
    testing_support::FreshSave save;
    // Built from the engine, so it has to be declared after it.
    Service service;
    Badges badges;
};

TEST_F(LoyaltyTest, EachRedemptionGrantsWhatItsSkuNamesOnceAndIsConfirmed) {
    struct Case {
        const char* sku;
        const char* id;
        int64_t quantity;
        bool granted;
    };
    // Order counts here, since the rows share one save: r1 is paid in the first row and refused in
    // the second, and the badge won with r2 is what the r3 row runs into.
    const Case cases[] = {
        {"coin_pile", "r1", 250, true},     {"coin_pile", "r1", 250, false},      // the same answer again
        {"badge_Gold_Star", "r2", 1, true}, {"badge_GoldStar!", "r3", 1, false},  // already owned
        {"badge_sun", "r4", 1, false},                                            // not in the catalogue
        {"time_ten", "r5", 600, true},      {"time_none", "r6", 0, false},
        {"item_vipsuit", "r7", 1, false},   {"hat", "r8", 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(VantoLoyalty::redeemDelegate(c.sku, c.id, c.quantity), c.granted) << c.sku;

    EXPECT_EQ(Coins(), 250) << "the replayed coins are paid once";
    EXPECT_TRUE(Inventory::Instance().GetItem("badge.Gold-Star!", 0)->Bool());
    // A redeemed badge raises the count, unlike a badge given by the community service.
    EXPECT_EQ(Inventory::Instance().BadgeCount->Value(), 1);
    // 600 from r5; the zero of r6 is refused and adds nothing.
    EXPECT_EQ(VantoLoyalty::removeAdsXSeconds, 600);
    // All nine rows are confirmed, the replay and the refusals too, so the service hears an
    // outcome for each of them.
    ASSERT_EQ(service.confirmed.size(), std::size(cases));
    EXPECT_EQ(service.confirmed[2], (std::pair<std::string, bool>{"r2", true}));
    EXPECT_EQ(service.confirmed[4], (std::pair<std::string, bool>{"r4", false}));
}

TEST_F(LoyaltyTest, AmountsFromTheServiceSaturateAndNeverTakeAway) {
    constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();
    Inventory::Instance().Coins->SetValue(10);
    // Paid as written, -500 would take the 10 coins away.
    EXPECT_FALSE(VantoLoyalty::redeemDelegate("coin", "a", -500));
    EXPECT_EQ(Coins(), 10);
    // 10 plus the largest 64-bit number overflows even 64 bits, so the amount has to be limited
    // before or during the addition, not after it.
    EXPECT_TRUE(VantoLoyalty::redeemDelegate("coin", "b", kHuge));
    EXPECT_EQ(Coins(), std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(VantoLoyalty::redeemDelegate("time", "c", kHuge));
    // The seconds already stand at the 32-bit maximum. Another 300 is still granted, but the total
    // must stay there and not wrap to a negative number.
    EXPECT_TRUE(VantoLoyalty::redeemDelegate("time", "d", 300));
    EXPECT_EQ(VantoLoyalty::removeAdsXSeconds, std::numeric_limits<int32_t>::max());
}

TEST_F(LoyaltyTest, AnEmptySkuIsLeftUnconfirmed) {
    // Other refusals are confirmed with false; without a SKU the service is told nothing at all.
    EXPECT_FALSE(VantoLoyalty::redeemDelegate("", "r1", 5));
    EXPECT_TRUE(service.confirmed.empty());
}

TEST_F(LoyaltyTest, TimeRedeemedPilesUpAndRestartsTheWindow) {
    EXPECT_TRUE(VantoLoyalty::redeemDelegate("time", "t1", 600));
    // Moves the test clock on, so that the first redemption's time and the second's can be told
    // apart.
    save.clock->now.ticks += int64_t{100} * 10'000'000;
    EXPECT_TRUE(VantoLoyalty::redeemDelegate("time", "t2", 300));
    // 600 + 300: the time that passed in between is not taken off.
    EXPECT_EQ(VantoLoyalty::removeAdsXSeconds, 900);
    // The saved start is that of the second redemption, so the whole 900 counts from there.
    EXPECT_EQ(Inventory::Instance().VantoLoyaltyRemoveAdsForXSeconds->Value().ticks, save.clock->now.ticks);
}

TEST_F(LoyaltyTest, BrokenAnswersGrantNothing) {
    // Wrong in turn: a list at the top, no redemptionId, a fractional quantity, a null SKU, a
    // number as the id, and a quantity with words after the digits.
    const char* answers[] = {
        R"([1,2])",
        R"({"event":"redeem","sku":"coin","quantity":5})",
        R"({"event":"redeem","sku":"coin","redemptionId":"x","quantity":5.5})",
        R"({"event":"redeem","sku":null,"redemptionId":"x","quantity":5})",
        R"({"event":"redeem","sku":"coin","redemptionId":7,"quantity":5})",
        R"({"event":"redeem","sku":"coin","redemptionId":"x","quantity":"5 coins"})",
    };
    for (const char* answer : answers) VantoLoyalty::Receive(answer);
    // Lists nested 100000 deep: a reader that calls itself for each level without a limit could
    // run out of stack here.
    std::string deep(100000, '[');
    VantoLoyalty::Receive(deep);
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(service.confirmed.empty());

    // The id x also stood in broken answers above, so this shows that a rejected answer does not
    // use its id up.
    VantoLoyalty::Receive(R"({"event":"redeem","sku":"coin","redemptionId":"x","quantity":"7"})");
    EXPECT_EQ(Coins(), 7) << "a quantity written as whole-number text reads";
}

TEST_F(LoyaltyTest, ReportsWaitForTheSwitchAndTheSession) {
    // Neither switch is on yet. These two reports are dropped, not queued: after the switches are
    // set, exactly two arrive, both from the later calls.
    VantoLoyalty::trackAction(VantoLoyalty::Loyalty_REVIVAL, {{"ad_clicked", "False"}});
    VantoLoyalty::trackBalance(VantoLoyalty::Loyalty_BALANCE_TYPE, 5, 10, "Floor");
    EXPECT_TRUE(service.reports.empty()) << "inactive: nothing is reported";

    VantoLoyalty::isActiveLoyalty = true;
    VantoLoyalty::isInitialization = true;
    VantoLoyalty::trackAction(VantoLoyalty::Loyalty_REVIVAL, {{"ad_clicked", "False"}});
    // 2 to the power of 40 does not fit the int the service takes, so it is sent as 2147483647.
    VantoLoyalty::trackBalance(VantoLoyalty::Loyalty_BALANCE_TYPE, int64_t{1} << 40, 10, "Floor");
    ASSERT_EQ(service.reports.size(), 2u);
    EXPECT_EQ(service.reports[0], R"(REVIVAL {"ad_clicked":"False"})");
    EXPECT_EQ(service.reports[1], "Floor 2147483647");
}

// Runs without the fixture, so it resets the statics itself at both ends. The summary mixes those
// counters with the facts passed in, and the comparison covers the order of the keys as well as
// their values.
TEST(LoyaltyWalk, TheSummarySaysWhatEachWorldCounts) {
    VantoLoyalty::ResetForTests();
    // The coins held at the start of the run: 65 now minus these 40 gives the 25 in
    // coins_received.
    VantoLoyalty::currentCoins = 40;
    VantoLoyalty::coffeecaps = 2;
    VantoLoyalty::slipped = 1;
    VantoLoyalty::burned = 3;
    VantoLoyalty::checkpoint_passed = 4;
    LoyaltyWalkFacts facts;
    facts.coinsNow = 65;
    facts.bestScore = 321;
    facts.startingPoint = 60;     // three chunks of 20; the challenge's 10th checkpoint stands at 55
    facts.distanceReached = 130;  // six whole chunks; the challenge's 15th stands at 120
    facts.chunkLength = 20;
    facts.runtime = 12.5f;
    facts.legs = "Chef";
    facts.body = "Diver";
    facts.head = "Chef";
    const std::vector<std::pair<std::string, std::string>> head = {
        {"coins_received", "25"}, {"revivals", "coins"}, {"number_of_revivals", "1"}};
    // The keys after the world's own ones. The expected meters are the distance covered in this
    // run, 130 - 60 = 70.
    const std::vector<std::pair<std::string, std::string>> tail = {{"slipped", "1"},
                                                                   {"burned", "3"},
                                                                   {"runtime", "12.5"},
                                                                   {"character_legs", "Chef"},
                                                                   {"character_body", "Diver"},
                                                                   {"character_head", "Chef"},
                                                                   {"meters", "70"},
                                                                   {"checkpoint_passed", "4"}};
    struct Case {
        WorldType world;
        const char* name;
        bool doubler;
        AnalyticsParams worldKeys;
        std::string powerUps;
    };
    // What differs by world: City adds the coffee cups, as a count and as a power-up, RaceTrack
    // sends its high score in place of checkpoints, and the challenge uses its own checkpoint
    // numbers instead of whole chunks.
    const Case cases[] = {
        {WorldType::City,
         "City",
         false,
         {{"checkpoint_started", "3"}, {"checkpoint_reached", "6"}, {"coffeecaps", "2"}},
         "coffee cup"},
        {WorldType::City,
         "City",
         true,
         {{"checkpoint_started", "3"}, {"checkpoint_reached", "6"}, {"coffeecaps", "2"}},
         "coffee cup, double coins"},
        {WorldType::Lava, "Lava", true, {{"checkpoint_started", "3"}, {"checkpoint_reached", "6"}}, "double coins"},
        {WorldType::RaceTrack, "RaceTrack", false, {{"map6_highscore", "321"}}, ""},
        {WorldType::CheckpointChallenge,
         "CheckpointChallenge",
         false,
         {{"checkpoint_started", "10"}, {"checkpoint_reached", "15"}},
         ""},
    };
    for (const Case& c : cases) {
        facts.worldType = c.world;
        facts.coinDoubler = c.doubler;
        facts.revivedIndex = 1;
        AnalyticsParams expected = {{"map_name", c.name}};
        expected.insert(expected.end(), head.begin(), head.end());
        expected.insert(expected.end(), c.worldKeys.begin(), c.worldKeys.end());
        // The power-ups belong between runtime, the third tail key, and the character keys, so the
        // tail is added in two pieces.
        expected.insert(expected.end(), tail.begin(), tail.begin() + 3);
        expected.emplace_back("powerUps", c.powerUps);
        expected.insert(expected.end(), tail.begin() + 3, tail.end());
        EXPECT_EQ(VantoLoyalty::WalkCompletedData(facts), expected) << c.name << (c.doubler ? " with the doubler" : "");
    }
    // The index says how the player was revived, not how often: 2 means by an advert and still
    // counts as one revival.
    const struct {
        int32_t revivedIndex;
        const char* revivals;
        const char* count;
    } revives[] = {{0, "no", "0"}, {1, "coins", "1"}, {2, "ad", "1"}};
    for (const auto& [index, revivals, count] : revives) {
        facts.revivedIndex = index;
        const AnalyticsParams data = VantoLoyalty::WalkCompletedData(facts);
        // Entries 0 and 1 are map_name and coins_received, so the revival keys stand at 2 and 3.
        EXPECT_EQ(data[2].second, revivals);
        EXPECT_EQ(data[3].second, count);
    }
    VantoLoyalty::ResetForTests();
}

TEST_F(LoyaltyTest, TheSummaryGoesOutOnceARun) {
    int asked = 0;
    // Counts how often the facts are asked for, to show that an inactive service does not have
    // them gathered.
    auto facts = [&asked]() -> std::optional<LoyaltyWalkFacts> {
        ++asked;
        return LoyaltyWalkFacts{};
    };
    EXPECT_TRUE(VantoLoyalty::TrackWalkCompleted(facts)) << "inactive, the run's one call still counts";
    EXPECT_EQ(asked, 0);
    // The call above used up the run, so this one is refused although nothing was sent.
    EXPECT_FALSE(VantoLoyalty::TrackWalkCompleted(facts));

    VantoLoyalty::isActiveLoyalty = VantoLoyalty::isInitialization = true;
    VantoLoyalty::isLoyaltyWalkerComplete = true;  // a new run
    EXPECT_TRUE(VantoLoyalty::TrackWalkCompleted(facts));
    EXPECT_FALSE(VantoLoyalty::TrackWalkCompleted(facts));
    ASSERT_EQ(service.reports.size(), 1u);
    // Default facts give the City world and no coins; just the start of the report is compared.
    EXPECT_TRUE(service.reports[0].starts_with(R"(WALK_COMPLETED {"map_name":"City","coins_received":"0",)"))
        << service.reports[0];

    VantoLoyalty::isLoyaltyWalkerComplete = true;
    // No facts come back, yet the call still returns true; only the report is left out.
    EXPECT_TRUE(VantoLoyalty::TrackWalkCompleted([] { return std::optional<LoyaltyWalkFacts>(); }));
    EXPECT_EQ(service.reports.size(), 1u) << "without a turntable to name the figure nothing goes out";
}

}  // namespace
