// The loyalty service's redemptions: each grants what its SKU names once, never more than a saved counter holds,
// and is confirmed to the service with whether it granted anything. Its answers are read strictly.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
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
                             confirmed.push_back({std::get<std::string>(a[1]), std::get<bool>(a[0])});
                             return engine::NativeValue();
                         })
            .StaticMethod("trackActionWithData",
                          [this](const engine::NativeArgs& a, engine::NativeBridge&) {
                              reports.push_back(std::get<std::string>(a[0]) + " " + std::get<std::string>(a[1]));
                              return engine::NativeValue();
                          })
            .StaticMethod("trackBalance", [this](const engine::NativeArgs& a, engine::NativeBridge&) {
                reports.push_back(std::get<std::string>(a[3]) + " " + std::to_string(std::get<int>(a[1])));
                return engine::NativeValue();
            });
        engine.Bridge().RegisterClass(std::string(VantoKz3Classes::kLoyalty), std::move(sdk));
    }
    std::vector<std::pair<std::string, bool>> confirmed;
    std::vector<std::string> reports;
};

struct LoyaltyTest : testing::Test {
    LoyaltyTest() : service(engine) {
        VantoLoyalty::ResetForTests();
        badges.badges.resize(3);
        badges.badges[0].name = "None";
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
    EXPECT_EQ(Inventory::Instance().BadgeCount->Value(), 1);
    EXPECT_EQ(VantoLoyalty::removeAdsXSeconds, 600);
    ASSERT_EQ(service.confirmed.size(), std::size(cases));
    EXPECT_EQ(service.confirmed[2], (std::pair<std::string, bool>{"r2", true}));
    EXPECT_EQ(service.confirmed[4], (std::pair<std::string, bool>{"r4", false}));
}

TEST_F(LoyaltyTest, AmountsFromTheServiceSaturateAndNeverTakeAway) {
    constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();
    Inventory::Instance().Coins->SetValue(10);
    EXPECT_FALSE(VantoLoyalty::redeemDelegate("coin", "a", -500));
    EXPECT_EQ(Coins(), 10);
    EXPECT_TRUE(VantoLoyalty::redeemDelegate("coin", "b", kHuge));
    EXPECT_EQ(Coins(), std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(VantoLoyalty::redeemDelegate("time", "c", kHuge));
    EXPECT_TRUE(VantoLoyalty::redeemDelegate("time", "d", 300));
    EXPECT_EQ(VantoLoyalty::removeAdsXSeconds, std::numeric_limits<int32_t>::max());
}

TEST_F(LoyaltyTest, AnEmptySkuIsLeftUnconfirmed) {
    EXPECT_FALSE(VantoLoyalty::redeemDelegate("", "r1", 5));
    EXPECT_TRUE(service.confirmed.empty());
}

TEST_F(LoyaltyTest, TimeRedeemedPilesUpAndRestartsTheWindow) {
    EXPECT_TRUE(VantoLoyalty::redeemDelegate("time", "t1", 600));
    save.clock->now.ticks += int64_t{100} * 10'000'000;
    EXPECT_TRUE(VantoLoyalty::redeemDelegate("time", "t2", 300));
    EXPECT_EQ(VantoLoyalty::removeAdsXSeconds, 900);
    EXPECT_EQ(Inventory::Instance().VantoLoyaltyRemoveAdsForXSeconds->Value().ticks, save.clock->now.ticks);
}

TEST_F(LoyaltyTest, BrokenAnswersGrantNothing) {
    const char* answers[] = {
        R"([1,2])",
        R"({"event":"redeem","sku":"coin","quantity":5})",
        R"({"event":"redeem","sku":"coin","redemptionId":"x","quantity":5.5})",
        R"({"event":"redeem","sku":null,"redemptionId":"x","quantity":5})",
        R"({"event":"redeem","sku":"coin","redemptionId":7,"quantity":5})",
        R"({"event":"redeem","sku":"coin","redemptionId":"x","quantity":"5 coins"})",
    };
    for (const char* answer : answers) VantoLoyalty::Receive(answer);
    std::string deep(100000, '[');
    VantoLoyalty::Receive(deep);
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(service.confirmed.empty());

    VantoLoyalty::Receive(R"({"event":"redeem","sku":"coin","redemptionId":"x","quantity":"7"})");
    EXPECT_EQ(Coins(), 7) << "a quantity written as whole-number text reads";
}

TEST_F(LoyaltyTest, ReportsWaitForTheSwitchAndTheSession) {
    VantoLoyalty::trackAction(VantoLoyalty::Loyalty_REVIVAL, {{"ad_clicked", "False"}});
    VantoLoyalty::trackBalance(VantoLoyalty::Loyalty_BALANCE_TYPE, 5, 10, "Floor");
    EXPECT_TRUE(service.reports.empty()) << "inactive: nothing is reported";

    VantoLoyalty::isActiveLoyalty = true;
    VantoLoyalty::isInitialization = true;
    VantoLoyalty::trackAction(VantoLoyalty::Loyalty_REVIVAL, {{"ad_clicked", "False"}});
    VantoLoyalty::trackBalance(VantoLoyalty::Loyalty_BALANCE_TYPE, int64_t{1} << 40, 10, "Floor");
    ASSERT_EQ(service.reports.size(), 2u);
    EXPECT_EQ(service.reports[0], R"(REVIVAL {"ad_clicked":"False"})");
    EXPECT_EQ(service.reports[1], "Floor 2147483647");
}

}  // namespace
