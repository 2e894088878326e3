// The free gift: its schedule on the save clock, reward deliveries, the advert's offer to double it, and a whole
// delivery in the game scene, whose coins are saved before they have finished flying.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "collection/delivery_truck.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game_test_support.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"

namespace {

using namespace std::chrono_literals;

class Gift : public ::testing::Test {
protected:
    void SetUp() override {
        // Past the first runs, whose falls start the next run at once.
        Inventory::Instance().Games->SetValue(8);
        Inventory::Instance().GetItem("DistanceReached", 0)->SetValue(30);
        scene.UntilInGameplay();
        menu = MainButtons::Instance();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->deliveryTruck);
        truck = menu->deliveryTruck->GetComponent<DeliveryTruck>();
        ASSERT_NE(truck, nullptr);
    }
    void TearDown() override { DeliveryTruck::offerToDoubleGift = nullptr; }

    Inventory& inventory() { return Inventory::Instance(); }
    TimeSpan UntilNextGift() { return inventory().TimeOfNextFreeGift->TimeUntil(); }
    void Wait(TimeSpan span) { scene.save.clock->now = scene.save.clock->now + span; }

    testing_support::GameScene scene;
    MainButtons* menu = nullptr;
    DeliveryTruck* truck = nullptr;
};

TEST_F(Gift, ANewPlayersGiftsComeAfterTwoMinutesTwentyMinutesAnHourAndThenEveryThreeHours) {
    const TimeSpan waits[] = {2min, 20min, 1h, 3h, 3h, 3h};
    EXPECT_TRUE(Inventory::CanOpenNextFreeGift()) << "a new player's first gift is due at once";
    int32_t coins = inventory().Coins->Value();
    EXPECT_EQ(inventory().CoinsToAwardNextGift->Value(), 100);
    for (size_t i = 0; i < std::size(waits); ++i) {
        const int32_t inCrate = inventory().CoinsToAwardNextGift->Value();
        truck->AwardCoins();
        coins += inCrate;
        EXPECT_EQ(inventory().Coins->Value(), coins) << "gift " << i;
        EXPECT_EQ(inventory().GiftsOpened->Value(), static_cast<int32_t>(i) + 1);
        EXPECT_EQ(UntilNextGift(), waits[i]) << "gift " << i;
        const auto& amounts = DeliveryTruck::GiftAmounts();
        EXPECT_NE(std::find(amounts.begin(), amounts.end(), inventory().CoinsToAwardNextGift->Value()), amounts.end());

        truck->AwardCoins();  // Not due yet: the animation's call pays nothing.
        EXPECT_EQ(inventory().Coins->Value(), coins) << "gift " << i << " paid twice";
        Wait(waits[i] - 1s);
        EXPECT_FALSE(Inventory::CanOpenNextFreeGift()) << "gift " << i;
        Wait(2s);
        EXPECT_TRUE(Inventory::CanOpenNextFreeGift()) << "gift " << i;
    }
}

TEST_F(Gift, AWaitSetTooFarAheadIsCutToSevenHours) {
    inventory().TimeOfNextFreeGift->SetTimeUntil(10h);
    EXPECT_FALSE(Inventory::CanOpenNextFreeGift());
    EXPECT_EQ(UntilNextGift(), TimeSpan(7h));
}

TEST_F(Gift, ARewardDeliveryPaysItsOwnAmountAndLeavesTheFreeGiftAlone) {
    truck->AwardCoins();
    const TimeSpan wait = UntilNextGift();
    const int32_t next = inventory().CoinsToAwardNextGift->Value();
    const int32_t coins = inventory().Coins->Value();
    truck->overrideCoinAmount = 30;
    truck->AwardCoins();
    EXPECT_EQ(inventory().Coins->Value(), coins + 30);
    EXPECT_EQ(inventory().GiftsOpened->Value(), 2) << "a reward counts as a gift opened";
    EXPECT_EQ(truck->overrideCoinAmount, 0);
    EXPECT_EQ(UntilNextGift(), wait);
    EXPECT_EQ(inventory().CoinsToAwardNextGift->Value(), next);
}

TEST_F(Gift, TheAdvertsOfferToDoubleTheGiftTakesTheCoinsOver) {
    static int32_t offered = 0;
    DeliveryTruck::offerToDoubleGift = [](int32_t coins) {
        offered = coins;
        return true;
    };
    const int32_t coins = inventory().Coins->Value();
    truck->AwardCoins();
    EXPECT_EQ(offered, 100);
    EXPECT_EQ(inventory().Coins->Value(), coins) << "the offer pays, not the truck";
    EXPECT_EQ(UntilNextGift(), TimeSpan(2min)) << "the gift is opened all the same";
}

TEST_F(Gift, ACrateKnocksOnlyWhenItLandsHardEnough) {
    const struct {
        float speed;
        bool heard;
    } cases[] = {{0.5f, false}, {1.2f, false}, {2.0f, true}, {10.0f, true}};
    for (const auto& [speed, heard] : cases) EXPECT_EQ(CrateCollisionSounds::Loudness(speed) > 0.1f, heard) << speed;
    EXPECT_NEAR(CrateCollisionSounds::Loudness(1.2f), 0.071f, 0.001f);
    EXPECT_FLOAT_EQ(CrateCollisionSounds::Loudness(20.0f), 1.0f);
}

// The coins are in the store the moment the crate bursts, while they still fly: a kill then loses none.
TEST_F(Gift, AWholeDeliveryBurstsTheCrateAndSavesItsCoinsBeforeTheyLand) {
    gameplay::BiPed::Instance()->FallOver(gameplay::BiPed::DeathType::Crack, nullptr);
    const int32_t before = inventory().Coins->Value();
    menu->OpenFreeGift(true);
    ASSERT_TRUE(truck->Owner().ActiveInHierarchy());
    EXPECT_TRUE(truck->StopDeepLink());
    float closest = 0.0f;
    for (int i = 0; i < 600 && !truck->HasAwardedCoins(); ++i) {
        scene.Frames(1);
        closest = std::max(closest, truck->zoomedInAmount());
    }
    ASSERT_TRUE(truck->HasAwardedCoins());
    EXPECT_GT(closest, 0.2f) << "the camera comes in towards the crate";
    EXPECT_GT(scene.game->transientCollectedCoinValue(), 0) << "coins are still on their way";
    EXPECT_EQ(scene.save.store->GetInt("Coins"), before + 100);
    EXPECT_TRUE(truck->StopDeepLink()) << "links wait until the camera is back";
    engine::SceneObject* lid = truck->Owner().Find("Base/Crate/CrateTop");
    ASSERT_NE(lid, nullptr);
    EXPECT_GT(glm::length(lid->LocalPosition()), 0.25f) << "the lid is off, and flying";
    scene.Seconds(1.0f);
    EXPECT_GT(glm::length(lid->LocalPosition()), 0.5f) << "the lid lands away from the crate";
    scene.Seconds(8.0f);
    EXPECT_FALSE(truck->StopDeepLink());
    EXPECT_EQ(scene.game->transientCollectedCoinValue(), 0);
    EXPECT_EQ(inventory().Coins->Value(), before + 100);
}

// The truck parks on the street: a fallen figure lying where the crate lands is laid further up the street, one
// lying clear of it stays where it fell; either lies quiet while the truck arrives.
TEST_F(Gift, AFallenFigureInTheCratesWayIsMovedUpTheStreet) {
    gameplay::BiPed* figure = gameplay::BiPed::Instance();
    ASSERT_NE(figure, nullptr);
    figure->FallOver(gameplay::BiPed::DeathType::Crack, nullptr);
    scene.Seconds(3.0f);
    ASSERT_EQ(gameplay::BiPed::ActiveDeadInstance(), figure);
    engine::SceneObject* bounds = truck->noPlayerBounds.Get();
    ASSERT_NE(bounds, nullptr);
    const float lookAt = scene.game->mainMenuCameraLookat().z;
    const struct { bool inTheWay; } cases[] = {{true}, {false}};
    for (const auto& [inTheWay] : cases) {
        truck->Owner().SetActive(false);
        // Where the truck will park, so that the box stands where it will be.
        engine::Vec3 park = truck->Owner().Position();
        park.z = lookAt;
        truck->Owner().SetPosition(park);
        const engine::Vec3 box = bounds->Position();
        const engine::Vec3 at = inTheWay ? engine::Vec3(box.x, 0.0f, box.z) : engine::Vec3(box.x, 0.0f, box.z - 6.0f);
        figure->RebaseWholeBody(at, engine::math::Euler({-90.0f, 0.0f, 0.0f}));
        scene.Frames(2);
        truck->Owner().SetActive(true);
        EXPECT_TRUE(figure->AreImpactSoundsMuted()) << inTheWay;
        const float z = figure->pelvis()->Position().z;
        if (inTheWay)
            EXPECT_GT(z, lookAt + 10.0f) << "laid down out of the crate's way";
        else
            EXPECT_LT(z, box.z - 4.0f) << "left where it lay";
        scene.Seconds(2.5f);
        EXPECT_FALSE(figure->AreImpactSoundsMuted()) << inTheWay;
    }
}

TEST(GiftCountDown, ShowsMinutesAndSecondsBelowAnHourAndHoursAndMinutesFromThere) {
    using namespace std::chrono_literals;
    const struct {
        TimeSpan span;
        const char* text;
    } cases[] = {
        {0s, "00m 00s"},          {59s, "00m 59s"}, {119s, "01m 59s"},
        {59min + 59s, "59m 59s"}, {1h, "01h 00m"},  {3h + 7min + 30s, "03h 07m"},
        {-5s, "00m 00s"},
    };
    for (const auto& [span, text] : cases) EXPECT_EQ(MainButtons::FormattedTimeString(span), text);
    // Made again only when what it shows changes: each second below an hour, each minute above.
    MainButtons::CachedTimeSpanString cached;
    EXPECT_TRUE(cached.Update(119s));
    EXPECT_FALSE(cached.Update(119s + 400ms));
    EXPECT_TRUE(cached.Update(118s));
    EXPECT_EQ(cached.text, "01m 58s");
    EXPECT_TRUE(cached.Update(2h + 10min + 5s));
    EXPECT_FALSE(cached.Update(2h + 10min + 1s));
    EXPECT_TRUE(cached.Update(2h + 9min + 59s));
}

// After a gift the next one is on its way: a button shown meanwhile cannot be pressed and says how long it still
// needs; once the gift is due the button is out, it can be pressed and the count-down goes.
TEST_F(Gift, AButtonShownBeforeTheGiftIsDueCountsDownAndOpensOnceDue) {
    ASSERT_TRUE(menu->timeTillFreeGiftText);
    inventory().TimeOfNextFreeGift->SetTimeUntil(2min);
    gameplay::BiPed::Instance()->FallOver(gameplay::BiPed::DeathType::Crack, nullptr);
    scene.Seconds(5.0f);
    ASSERT_TRUE(menu->mainMenuCanvas && menu->mainMenuCanvas->ActiveInHierarchy());
    MeshButton* button = menu->freeGiftButton.Get();
    button->Owner().SetActive(true);
    scene.Frames(2);
    EXPECT_FALSE(button->interactable());
    FontRenderer* text = menu->timeTillFreeGiftText.Get();
    EXPECT_TRUE(text->Owner().ActiveInHierarchy());
    EXPECT_TRUE(text->stringToInsert == "01m 59s" || text->stringToInsert == "02m 00s") << text->stringToInsert;
    const int32_t coins = inventory().Coins->Value();
    menu->FreeGiftButtonPressed();
    EXPECT_FALSE(truck->Owner().ActiveSelf()) << "no delivery before the gift is due";
    // Hidden meanwhile, it comes back by itself once the gift falls due.
    button->Owner().SetActive(false);
    Wait(2min + 1s);
    scene.Frames(2);
    EXPECT_TRUE(button->Owner().ActiveSelf());
    EXPECT_TRUE(button->interactable());
    EXPECT_FALSE(text->Owner().ActiveSelf());
    EXPECT_EQ(inventory().Coins->Value(), coins);
}

TEST_F(Gift, WithoutADueGiftTheButtonDoesNothingAndAForcedOpeningPaysNothing) {
    truck->AwardCoins();
    const int32_t coins = inventory().Coins->Value();
    menu->OpenFreeGift(false);
    EXPECT_FALSE(truck->Owner().ActiveSelf());
    gameplay::BiPed::Instance()->FallOver(gameplay::BiPed::DeathType::Crack, nullptr);
    menu->OpenFreeGift(true);
    scene.Seconds(5.0f);
    EXPECT_TRUE(truck->HasAwardedCoins() == false);
    EXPECT_EQ(inventory().Coins->Value(), coins);
}

}  // namespace

namespace {

TEST_F(Gift, TheSleighDeliversInTheHolidayWorldAndTheTruckEverywhereElse) {
    const struct {
        WorldType world;
        bool sleigh;
    } cases[] = {{WorldType::Holiday, true}, {WorldType::City, false}, {WorldType::Lava, false}};
    for (const auto& [world, sleigh] : cases) {
        scene.game->SetCurrentWorldType(world);
        menu->OpenFreeGift(true);
        EXPECT_EQ(truck->Sleigh->ActiveSelf(), sleigh) << static_cast<int>(world);
        EXPECT_EQ(truck->Truck->ActiveSelf(), !sleigh) << static_cast<int>(world);
    }
}

}  // namespace

// The whole game by the pointer: past the first runs a fall brings out the gift; the truck, the burst crate and its
// hundred flying coins and their sparkles allocate nothing a frame and stay within the draw budget.
TEST(GiftInPlay, ADeliveryOfAHundredCoinsAllocatesNothingAFrame) {
    using testing_support::ProgramResult;
    using testing_support::RunProgram;
    testing_support::TemporaryFolder folder;
    const std::string script =
        "until ready true\n"
        "wait 1\n"
        "walk 12\n"
        "stumble\n"
        "until deathType Crack\n"
        "wait 5\n"
        "tap FreeGift\n"
        "wait 0.5\n"
        "profile\n"
        "until coins 106\n"
        "profile\n"
        "wait 1.5\n"
        "profile\n"
        "wait 2\n"
        "profile\n"
        "state\n";
    ProgramResult r =
        RunProgram({WENDLE_PLAYTEST, "--set", "Games=8", "--set", "Coins=5", folder.Write("gift.play", script)});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 5u) << r.out;
    // The truck's drive, the coins' flight and their landing.
    for (size_t i : {1u, 2u, 3u}) {
        EXPECT_EQ(lines[i]["allocationsMedian"], 0) << i;
        EXPECT_LE(lines[i]["drawsMax"].get<int>(), 200) << i;
    }
    EXPECT_EQ(lines[4]["coins"], 106);
}
