// The holiday gift calendar in the real game scene, with the holiday's window given as an online parameter: one
// gift a local day across a month of dates, midnight and a clock set back included; what it gives; that nothing of
// it is saved outside its window; its back button; and the rules that must not divide by nothing or read past
// the end of the gifts.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "collection/character_launcher_machine.h"
#include "collection/delivery_truck.h"
#include "engine/math/random.h"
#include "engine/platform/clock.h"
#include "engine/platform/native_bridge.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "events/holiday_menu.h"
#include "events/vanto_control.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game_state.h"
#include "game/game_test_support.h"
#include "gameplay/biped.h"
#include "publisher/bridges/vanto_kz3_native.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"

namespace {

using engine::WallTime;
using Type = HolidayMenu::HolidayType;
using namespace std::chrono_literals;

WallTime At(const char* text) {
    std::optional<WallTime> t = engine::ParseWallTime(text);
    EXPECT_TRUE(t.has_value()) << text;
    return t.value_or(WallTime{});
}

constexpr const char* kSecondHoliday =
    R"({"janpanHolidayDate":[{"chineseNewYearActive":"on","startDate":"2031.1.1","endDate":"2031.2.15"}]})";

/// The game scene on a set date, with the second holiday's window of January and early February 2031 online.
struct CalendarScene {
    explicit CalendarScene(const char* date) {
        engine::Clocks::SetDate(At(date));
        engine::NativeStandIn analytics;
        analytics.StaticMethod("getStringParams", [](const engine::NativeArgs& args, engine::NativeBridge&) {
            const std::string& key = std::get<std::string>(args.at(0));
            if (key == "janpanHolidayDate") return engine::NativeValue(std::string(kSecondHoliday));
            if (key == "CommunityEnable") return engine::NativeValue(std::string("off"));
            return engine::NativeValue(std::string());
        });
        scene.engine.Bridge().RegisterClass(std::string(VantoKz3Classes::kAnalytics), std::move(analytics));
        scene.Frames(3);
        HolidayMenu::holidayType = Type::JANPANHOLIDAY;
    }
    ~CalendarScene() {
        engine::Clocks::UseSystemClocks();
        HolidayMenu::holidayType = Type::NONE;
        HolidayMenu::isGetAllGift = false;
    }
    HolidayMenu* Calendar() const { return scene.game->holidayMenu.Get(); }
    /// Opens the calendar as the main menu's button does, and lets it come in.
    void Open() {
        HolidayMenu::Instance().gotoHoliday();
        scene.Frames(30);
    }
    int32_t Mask() const { return HolidayMenu::OpenedMaskItem(Type::JANPANHOLIDAY)->Value(); }

    testing_support::GameScene scene;
};

}  // namespace

// Opening the first shown gift of each day, twice a day, at times from just after midnight to just before the
// next: the first try opens it, the second is refused, and a clock set back never locks the calendar for longer
// than until the next midnight.
TEST(HolidayMenu, OpensOneGiftALocalDayAndRefusesASecond) {
    CalendarScene s("2031-01-03T10:00:00");
    ASSERT_NE(HolidayMenu::ActiveInstance(), nullptr) << "inside the window the calendar is the scene's";
    s.Open();
    HolidayMenu& calendar = *s.Calendar();
    ASSERT_EQ(calendar.AllGiftButtons.size(), 7u);
    EXPECT_TRUE(calendar.IsReady()) << "a new player's first gift is ready at once";

    calendar.GiveGift(1);
    EXPECT_EQ(s.Mask(), 0) << "only the first gift still shown can be opened";
    engine::Random::Seed(7);
    calendar.GiveGift(0);
    EXPECT_EQ(s.Mask(), 1);
    EXPECT_FALSE(calendar.AllGiftButtons[0]->Owner().ActiveSelf()) << "an opened gift's button goes";

    const struct {
        const char* now;
        bool ready;
    } days[] = {
        {"2031-01-03T23:59:59", false},  // The same local day.
        {"2031-01-04T00:00:01", true},   // Midnight has passed: not 24 hours later.
        {"2031-01-04T23:00:00", false},
        {"2031-01-06T12:00:00", true},  // A day missed is not made up: one gift a day at most.
        {"2031-01-06T12:00:01", false},
        // The clock set back four days: the wait still ends at that clock's next midnight.
        {"2031-01-02T09:00:00", false},
        {"2031-01-03T00:00:01", true},
        {"2031-01-20T00:00:00", true},
        {"2031-01-31T23:59:59", true},
        {"2031-02-01T08:00:00", true},
    };
    int32_t opened = 1;
    for (const auto& d : days) {
        engine::Clocks::SetDate(At(d.now));
        calendar.updateAllGiftButtons();
        EXPECT_EQ(calendar.IsReady(), d.ready) << d.now;
        calendar.GiveGift(calendar.FirstShownGift());
        if (d.ready) ++opened;
        EXPECT_EQ(HolidayMenu::GetNumberGiftsOpened(s.Mask()), opened) << d.now;
        calendar.GiveGift(calendar.FirstShownGift());
        EXPECT_EQ(HolidayMenu::GetNumberGiftsOpened(s.Mask()), opened) << d.now << ": a second gift the same day";
        s.scene.game->SetMenuState(MenuState::HolidayMenu);
        s.scene.Frames(2);
    }
    EXPECT_EQ(opened, 7);
    EXPECT_EQ(s.Mask(), calendar.MaxItemValue());
    EXPECT_EQ(s.Mask(), 127);
    EXPECT_TRUE(HolidayMenu::isGetAllGift) << "read by the entrance rules";
    EXPECT_FALSE(calendar.IsActionable()) << "a calendar with nothing left is never brought up";
    engine::Clocks::SetDate(At("2031-02-01T12:00:00"));
    calendar.GiveGift(calendar.FirstShownGift());
    EXPECT_EQ(s.Mask(), 127);
}

// What a gift gives: coins in tens from 50 to 140 by the gift truck, or a free launch of the prize machine that
// brings the holiday character of its place, with the player back in play or at the machine.
TEST(HolidayMenu, AGiftIsTruckCoinsOrAFreeLaunchOfThePrizeMachine) {
    CalendarScene s("2031-01-03T10:00:00");
    s.Open();
    HolidayMenu& calendar = *s.Calendar();
    // The machine reads the holiday's launch index and clears it at the draw: keep it from the machine here.
    int32_t* machineReads = CharacterLauncherMachine::availability.holidayLaunchIndex;
    CharacterLauncherMachine::availability.holidayLaunchIndex = nullptr;
    VantoControl::CNYLaunchIndex = -1;
    calendar.GiveGift(0);
    EXPECT_EQ(VantoControl::CNYLaunchIndex, 0) << "an even day's launch gives that holiday character";
    EXPECT_EQ(s.scene.game->menuState(), MenuState::LauncherSelect);
    CharacterLauncherMachine::availability.holidayLaunchIndex = machineReads;
    VantoControl::CNYLaunchIndex = -1;

    engine::Clocks::SetDate(At("2031-01-04T10:00:00"));
    s.scene.game->SetMenuState(MenuState::HolidayMenu);
    s.scene.Frames(30);
    engine::Random::Seed(3);
    calendar.GiveGift(1);
    ASSERT_EQ(s.Mask(), 3);
    EXPECT_EQ(s.scene.game->menuState(), MenuState::Gameplay);
    DeliveryTruck* truck = DeliveryTruck::Instance();
    ASSERT_NE(truck, nullptr) << "the truck drives in with the coins";
    int32_t coins = truck->overrideCoinAmount;
    EXPECT_GE(coins, 50);
    EXPECT_LE(coins, 140);
    EXPECT_EQ(coins % 10, 0);
}

// The back button is there whatever the calendar's state, and goes back to the menu the calendar came from.
TEST(HolidayMenu, HasABackButtonInEveryStateThatReturnsWhereItCameFrom) {
    CalendarScene s("2031-01-03T10:00:00");
    s.scene.game->SetMenuState(MenuState::WorldSelect);
    s.scene.Frames(10);
    s.Open();
    HolidayMenu& calendar = *s.Calendar();
    ASSERT_TRUE(calendar.backButton);
    auto backShows = [&] { return calendar.backButton->Owner().ActiveInHierarchy(); };
    EXPECT_TRUE(backShows()) << "a gift waiting";
    calendar.GiveGift(0);
    s.scene.game->SetMenuState(MenuState::HolidayMenu);
    s.scene.Frames(30);
    EXPECT_TRUE(backShows()) << "waiting for tomorrow";
    InventoryItem* mask = HolidayMenu::OpenedMaskItem(Type::JANPANHOLIDAY);
    mask->SetValue(127);
    calendar.updateAllGiftButtons();
    EXPECT_TRUE(backShows()) << "every gift opened";
    EXPECT_EQ(calendar.FirstShownGift(), -1);

    s.scene.game->SetMenuState(MenuState::WorldSelect);
    s.scene.Frames(2);
    s.Open();
    ASSERT_EQ(s.scene.game->menuState(), MenuState::HolidayMenu);
    calendar.backButton->OnPointerClick();
    EXPECT_EQ(s.scene.game->menuState(), MenuState::WorldSelect);
}

// Outside the window the calendar is made but never the scene's: no gift waits, and nothing of it is saved.
TEST(HolidayMenu, OutsideItsWindowNothingShowsAndNothingIsSaved) {
    for (const char* date : {"2030-12-31T12:00:00", "2031-02-17T12:00:00"}) {
        CalendarScene s(date);
        s.scene.Frames(10);
        EXPECT_EQ(HolidayMenu::ActiveInstance(), nullptr) << date;
        EXPECT_FALSE(HolidayMenu::NextGiftItem(Type::JANPANHOLIDAY)->HasBeenSet()) << date;
        EXPECT_EQ(HolidayMenu::OpenedMaskItem(Type::JANPANHOLIDAY)->Value(), 0) << date;
        VantoControl& control = *s.scene.game->vantoControl;
        control.isShowHolidayEntranceButon(true);
        if (control.HolidayEntranceButton) {
            EXPECT_FALSE(control.HolidayEntranceButton->ActiveSelf()) << date;
        }
        EXPECT_FALSE(HolidayMenu::Instance().IsActionable()) << date;
    }
}

// The end-of-run menu brings the calendar up after every this-many-th game; a frequency of 0 never does, rather
// than dividing by it. A button past the end of the gift kinds opens empty and the next day goes on.
TEST(HolidayMenu, ItsRulesNeitherDivideByNothingNorReadPastTheGifts) {
    CalendarScene s("2031-01-03T10:00:00");
    HolidayMenu& calendar = *s.Calendar();
    InventoryItem* games = Inventory::Instance().Games;
    const struct {
        int32_t frequency, games;
        bool pushed;
    } cases[] = {{3, 3, true}, {3, 6, true}, {3, 4, false}, {1, 5, true}, {0, 3, false}, {-2, 4, false}};
    for (const auto& c : cases) {
        calendar.HolidayUpsellFrequency = c.frequency;
        games->SetValue(c.games);
        EXPECT_EQ(calendar.IsActionable(), c.pushed) << c.frequency << " " << c.games;
    }

    s.Open();
    calendar.GiveGift(-1);
    calendar.GiveGift(7);
    EXPECT_EQ(s.Mask(), 0) << "no such buttons";
    // A calendar whose list of gift kinds became shorter than its buttons, with three gifts opened before.
    calendar.AllGifts.resize(2);
    HolidayMenu::OpenedMaskItem(Type::JANPANHOLIDAY)->SetValue(7);
    calendar.updateAllGiftButtons();
    ASSERT_EQ(calendar.FirstShownGift(), 3);
    calendar.GiveGift(3);
    EXPECT_EQ(s.Mask(), 15) << "a gift without a kind opens empty, and tomorrow's can follow";
}

// At the end of a run the calendar is offered by its own rule, beside the big button: inside the window, after every
// this-many-th game, with a gift waiting or the time until the next; its button opens it.
TEST(HolidayMenu, TheEndOfARunOffersTheCalendarEveryThisManyThGame) {
    const struct {
        const char* date;
        int32_t games;
        bool offered;
    } cases[] = {
        {"2031-01-03T10:00:00", 9, true}, {"2031-01-03T10:00:00", 10, false}, {"2031-02-20T10:00:00", 9, false}};
    for (const auto& c : cases) {
        CalendarScene s(c.date);
        // Past the first runs, whose falls start the next run at once.
        Inventory::Instance().Games->SetValue(c.games);
        Inventory::Instance().GetItem("DistanceReached", 0)->SetValue(30);
        s.scene.UntilInGameplay();
        if (HolidayMenu* calendar = HolidayMenu::ActiveInstance()) calendar->HolidayUpsellFrequency = 3;
        gameplay::BiPed::Instance()->FallOver(gameplay::BiPed::DeathType::Crack, nullptr);
        s.scene.Seconds(5.0f);
        MainButtons& menu = *s.scene.game->mainButtons;
        MeshButton* button = menu.holidayGiftButton.Get();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Owner().ActiveInHierarchy(), c.offered) << c.date << " " << c.games;
        if (!c.offered) continue;
        FontRenderer* text = menu.holidayGiftText.Get();
        EXPECT_EQ(text->translationKey.Key(), "Present_Time") << "today's gift waits";
        button->OnPointerClick();
        s.scene.Frames(2);
        EXPECT_EQ(s.scene.game->menuState(), MenuState::HolidayMenu);

        // Once today's gift is opened the button counts down to the next local midnight.
        s.scene.Frames(30);
        s.Calendar()->GiveGift(s.Calendar()->FirstShownGift());
        ASSERT_EQ(s.Mask(), 1);
        s.scene.game->SetMenuState(MenuState::Gameplay);
        s.scene.Frames(30);
        Inventory::Instance().Games->SetValue(12);
        menu.ResetMenuButtons([] { return false; });
        s.scene.Frames(2);
        ASSERT_TRUE(button->Owner().ActiveSelf());
        EXPECT_EQ(text->translationKey.Key(), "Next_Gift");
        EXPECT_EQ(text->stringToInsert.substr(0, 6), "13:59:") << text->stringToInsert;
    }
}
