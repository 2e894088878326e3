// The community service's rewards and links: a reward grants what its type id names, never a negative or
// overflowing amount, a dispatch told again grants nothing, and only the service's known links change the menu.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "collection/character_badge_property.h"
#include "engine/engine.h"
#include "engine/platform/store.h"
#include "engine/scene/scene.h"
#include "foundation/inventory.h"
#include "foundation/save_test_support.h"
#include "publisher/vanto_community_sdk_manager.h"

namespace {

using Badges = CharacterBadgeProperty;

// Each test gets its own engine, save and two-entry badge catalogue. The catalogue is lent by
// address, so the destructor takes it back before the member it points at is destroyed.
struct CommunityTest : testing::Test {
    CommunityTest() {
        badges.badges.resize(2);
        badges.badges[0].name = "None";
        badges.badges[1].name = "Moon";
        Badges::UseForTests(&badges);
        manager = &engine.CurrentScene().CreateObject("Sdk").AddComponent<VantoCommunitySDKManager>();
    }
    ~CommunityTest() override { Badges::UseForTests(nullptr); }
    int32_t Points() const { return Inventory::Instance().VantoHalloweenPoints->Value(); }
    bool OwnsMoon() const { return Inventory::Instance().GetItem("badge.Moon", 0)->Bool(); }

    engine::Engine engine;
    testing_support::FreshSave save;
    Badges badges;
    VantoCommunitySDKManager* manager = nullptr;
};

TEST_F(CommunityTest, ARewardGrantsWhatItsTypeIdNames) {
    struct Case {
        const char* typeId;
        const char* value;
        bool granted;
    };
    // The rows share one save, so the total after the loop is the sum of what was granted. Just
    // the 50 counts; had the -20 been applied as well, the total would be 30.
    const Case cases[] = {
        {"badge", "1", false},       // too short to hold a name
        {"badge.", "1", false},      // no name
        {"badge.Sun", "1", false},   // not in the catalogue
        {"badge.moon", "1", false},  // names are matched exactly
        {"point", "50", true},      {"point", "-20", false},
        {"point", "5.5", false},    {"points", "5", false},  // only "point" itself
        {"gem", "5", false},
    };
    for (const Case& c : cases) EXPECT_EQ(manager->AddReward("n", c.typeId, c.value), c.granted) << c.typeId;
    EXPECT_EQ(Points(), 50);
    EXPECT_FALSE(OwnsMoon());

    EXPECT_TRUE(manager->AddReward("n", "badge.Moon", "1"));
    EXPECT_TRUE(OwnsMoon());
    EXPECT_EQ(Inventory::Instance().BadgeCount->Value(), 0) << "a social badge leaves the badge count alone";
    // 50 points are already held and the sum goes far past 32 bits, so the total stops at
    // 2147483647. The reward still counts as granted.
    EXPECT_TRUE(manager->AddReward("n", "point", "99999999999999"));
    EXPECT_EQ(Points(), std::numeric_limits<int32_t>::max());
}

TEST_F(CommunityTest, ADispatchToldAgainGrantsNothingAndBrokenOnesAreDropped) {
    const std::string dispatch =
        R"({"event":"rewards","dispatchId":"d1","items":[{"name":"Pumpkins","typeId":"point","value":"30"}]})";
    manager->Receive(dispatch);
    // The same dispatchId d1 again: a second payment would show as 60.
    manager->Receive(dispatch);
    EXPECT_EQ(Points(), 30);

    // These break different parts of the message: no dispatchId, items given as an object instead
    // of a list, entries that are no object or have a null typeId, and text that is no JSON. The
    // 30 points from d1 must stay as they are.
    manager->Receive(R"({"event":"rewards","items":[{"typeId":"point","value":"30"}]})");
    manager->Receive(R"({"event":"rewards","dispatchId":"d2","items":{"typeId":"point","value":"30"}})");
    manager->Receive(R"({"event":"rewards","dispatchId":"d3","items":[null,7,{"typeId":null,"value":"30"}]})");
    manager->Receive(std::string(100000, '{'));
    EXPECT_EQ(Points(), 30);
}

TEST_F(CommunityTest, ALoginKeepsOnlyADigestOfTheUserId) {
    manager->Receive(R"({"event":"login","userId":"player-4242"})");
    std::string kept = engine.Store().GetString(VantoCommunitySDKManager::kUserIdKey);
    EXPECT_FALSE(kept.empty());
    // Searching the whole value also catches an id stored with other text around it.
    EXPECT_EQ(kept.find("player-4242"), std::string::npos);
    manager->Receive(R"({"event":"login","userId":null})");
    EXPECT_EQ(engine.Store().GetString(VantoCommunitySDKManager::kUserIdKey), kept) << "a failed login keeps it";
}

TEST_F(CommunityTest, OnlyKnownLinksRunTheFollowUp) {
    int followed = 0;
    manager->StartDeepLinkNotification(false, [&] { ++followed; });
    // An unknown link must not use up the follow-up: go_map below still finds it waiting and runs
    // it.
    manager->DeepLink("go_nowhere");
    EXPECT_FALSE(manager->isDeepLink);
    EXPECT_EQ(followed, 0);
    manager->DeepLink("go_map");
    // By now no follow-up is left to run. The count is read without running a frame, so the first
    // go_map has to make the call before DeepLink returns.
    manager->DeepLink("go_map");
    EXPECT_TRUE(manager->isDeepLink);
    EXPECT_EQ(followed, 1) << "the follow-up runs once";
    EXPECT_TRUE(manager->linkScheme.empty());
}

}  // namespace
