// When the live events run: the activity on the UTC clock, the holidays on the player's calendar, the Halloween
// window on the trusted clock, and the once-a-day test. Every case sets the clocks itself.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/platform/clock.h"
#include "engine/platform/store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "events/halloween/vanto_halloween_manager.h"
#include "events/holiday_menu.h"
#include "events/vanto_control.h"
#include "game/game_test_support.h"
#include "game/world/world.h"
#include "game/world/world_type.h"

namespace {

using engine::WallTime;
using namespace std::chrono_literals;

// Gives the same time on every call, so a result cannot depend on how long a test takes.
class StillClock final : public engine::WallClock {
public:
    explicit StillClock(WallTime at) : at(at) {}
    WallTime Now() const override { return at; }

private:
    WallTime at;
};

// A text that does not parse fails the test but still returns a default time, so the caller never
// reads an empty optional. Clock texts use hyphens, unlike the dotted dates of a `DateTriple`.
WallTime At(const char* text) {
    std::optional<WallTime> t = engine::ParseWallTime(text);
    EXPECT_TRUE(t.has_value()) << text;
    return t.value_or(WallTime{});
}

/// The three clocks stand still at the given times until the test ends.
struct Clocks {
    explicit Clocks(WallTime all) { Set(all, all, all); }
    // The clocks belong to the whole process. Without this, later tests would go on seeing the
    // time this one left standing.
    ~Clocks() { engine::Clocks::UseSystemClocks(); }
    // All three parameters have the same type, so a swapped pair compiles without a word. The
    // order is local, UTC, trusted.
    void Set(WallTime local, WallTime utc, WallTime trusted) {
        engine::Clocks::SetLocal(std::make_unique<StillClock>(local));
        engine::Clocks::SetUtc(std::make_unique<StillClock>(utc));
        engine::Clocks::Trusted().Hold(trusted);
    }
    void SetAll(WallTime all) { Set(all, all, all); }
};

// The three texts are the switch, the start date and the end date.
const DateTriple kOctober{"on", "2030.10.1", "2030.10.31"};

}  // namespace

TEST(EventDates, AWindowOfAnyTripleIsOpenStrictlyInsideAndOverAfterItsEndDay) {
    // `active` and `after` are not opposites. Before the start and through the whole end day both
    // are false, while a triple that is off or unreadable is not active and counts as over. The
    // window closes at 00:00 on the 31st, but it is over only past 00:00 on the 1st of November.
    const struct {
        DateTriple dates;
        const char* now;
        bool active, after;
    } cases[] = {
        {kOctober, "2030-09-30T23:59:59", false, false},
        {kOctober, "2030-10-01T00:00:00", false, false},  // The start itself is not yet inside.
        {kOctober, "2030-10-01T00:00:01", true, false},
        {kOctober, "2030-10-30T23:59:59", true, false},
        {kOctober, "2030-10-31T12:00:00", false, false},  // The end day: closed, yet not over.
        {kOctober, "2030-11-01T00:00:00", false, false},
        {kOctober, "2030-11-01T00:00:01", false, true},
        // Only "off" switches a triple off; any other text counts as on.
        {{"off", "2030.10.1", "2030.10.31"}, "2030-10-15", false, true},
        {{"OFF", "2030.10.1", "2030.10.31"}, "2030-10-15", true, false},
        {{"True", "2030.10.1", "2030.10.31"}, "2030-10-15", true, false},
        {{"", "2030.10.1", "2030.10.31"}, "2030-10-15", true, false},
        // A date that cannot be read counts as switched off rather than stopping the game.
        {{"on", "2030.13.1", "2030.10.31"}, "2030-10-15", false, true},
        {{"on", "2030.10.1", "soon"}, "2030-10-15", false, true},
        {{"on", "", "2030.2.30"}, "2030-10-15", false, true},
        {{"on", "2030.10", "2030.10.31."}, "2030-10-15", false, true},
    };
    Clocks clocks(At("2030-01-01"));
    VantoControl control;
    // One controller can serve every case because the dates are passed as arguments and not taken
    // from its fields.
    for (const auto& [dates, now, active, after] : cases) {
        // The local and UTC clocks are far away: only the trusted one counts.
        clocks.Set(At("2050-01-01"), At("2050-01-01"), At(now));
        EXPECT_EQ(control.isHolidayActive(dates), active) << dates[0] << " " << dates[1] << " at " << now;
        EXPECT_EQ(control.isAfterHoliday(dates), after) << dates[0] << " " << dates[2] << " at " << now;
    }
}

TEST(EventDates, TheTrustedClockMeetsADateAtThePlayersOwnMidnight) {
    // Nine hours ahead of UTC: the first of October starts at 15:00 UTC on the last of September.
    Clocks clocks(At("2030-01-01"));
    VantoControl control;
    // The player's offset is the local clock minus the UTC clock, here nine hours. Trusted 15:30
    // plus nine hours is 00:30 on the 1st of October, half an hour into the window, although the
    // trusted clock itself still reads September.
    clocks.Set(At("2030-10-01T00:30:00"), At("2030-09-30T15:30:00"), At("2030-09-30T15:30:00"));
    EXPECT_TRUE(control.isHolidayActive(kOctober));
    // Trusted 14:30 plus nine hours is 23:30 on the 30th of September, half an hour too early.
    clocks.Set(At("2030-09-30T23:30:00"), At("2030-09-30T14:30:00"), At("2030-09-30T14:30:00"));
    EXPECT_FALSE(control.isHolidayActive(kOctober));
}

TEST(EventDates, TheActivityOpensAFullMinuteAfterItsStartOnTheUtcClock) {
    // The full minute is asked for at the start only. 23:59:59 on the 30th is still open with one
    // second left, and the window closes at exactly 00:00 on the end day.
    const struct {
        DateTriple dates;
        const char* now;
        bool open;
    } cases[] = {
        {kOctober, "2030-09-30T23:59:00", false},  // Starting one minute ahead.
        {kOctober, "2030-10-01T00:00:30", false},  // Under a full minute since the start.
        {kOctober, "2030-10-01T00:01:01", true},
        {kOctober, "2030-10-30T23:59:59", true},
        {kOctober, "2030-10-31T00:00:00", false},
        // The switch must be exactly "on".
        {{"ON", "2030.10.1", "2030.10.31"}, "2030-10-15", false},
        {{"off", "2030.10.1", "2030.10.31"}, "2030-10-15", false},
        {{"True", "2030.10.1", "2030.10.31"}, "2030-10-15", false},
        {{"on", "2030.10.1", "Halloween"}, "2030-10-15", false},
    };
    Clocks clocks(At("2030-01-01"));
    for (const auto& [dates, now, open] : cases) {
        VantoControl control;
        control.activityActiveDate = dates;
        // The local and trusted clocks stand decades outside the window, so an open case can pass
        // only by reading the UTC clock.
        clocks.Set(At("2000-01-01"), At(now), At("2050-01-01"));
        EXPECT_EQ(control.isActivedActivity(), open) << dates[0] << " at " << now;
    }
}

TEST(EventDates, TheActivityIsOverOnceItsTimeLeftIsRefreshedPastTheEnd) {
    Clocks clocks(At("2030-10-30T23:00:00"));
    VantoControl control;
    control.activityActiveDate = kOctober;
    // The call also stores the time left, from 23:00 to the end at midnight, which is one hour.
    // The opened flag is set by the caller, as here.
    control.isActiveActivity = control.isActivedActivity();
    ASSERT_TRUE(control.isActiveActivity);
    EXPECT_EQ(control.showActivityCooldownTime, std::chrono::duration_cast<engine::Ticks>(1h));
    EXPECT_FALSE(control.isAfterActivity());

    // One second past the end. `isAfterActivity` judges by the stored time left, so it changes its
    // answer only after `GetActivityCooldownTime` has worked out -1 s and stored it.
    clocks.SetAll(At("2030-10-31T00:00:01"));
    EXPECT_FALSE(control.isAfterActivity()) << "the stored time left still says an hour";
    EXPECT_EQ(control.GetActivityCooldownTime(), std::chrono::duration_cast<engine::Ticks>(-1s));
    EXPECT_TRUE(control.isAfterActivity());
    EXPECT_TRUE(control.isActiveActivity) << "the window stays counted as opened";

    // An activity that never opened is never over.
    VantoControl never;
    never.activityActiveDate = kOctober;
    // The refresh finds the end passed here too, but the opened flag was never set, and being over
    // needs both.
    never.GetActivityCooldownTime();
    EXPECT_FALSE(never.isAfterActivity());
}

TEST(EventDates, TheCurrentHolidayIsTheOneSwitchedOnAndStartsOnTheLocalClock) {
    using Type = HolidayMenu::HolidayType;
    const DateTriple spring{"on", "2031.2.1", "2031.2.20"};
    const DateTriple second{"on", "2031.4.1", "2031.4.20"};
    const DateTriple springOff{"off", "2031.2.1", "2031.2.20"};
    const DateTriple secondOff{"off", "2031.4.1", "2031.4.20"};
    // `typeBefore` is what an earlier call left behind, and `type` is what this call must leave.
    // The remembered type matters when both switches are off: the spring festival then stays
    // remembered, while NONE becomes the second holiday. The switch must be exactly "on", unlike
    // in the overload that takes a triple.
    const struct {
        const char* what;
        DateTriple springFestival, secondHoliday;
        Type typeBefore;
        const char* now;
        bool active;
        Type type;
    } cases[] = {
        {"the second holiday, started", springOff, second, Type::NONE, "2031-04-02", true, Type::JANPANHOLIDAY},
        {"the second holiday, not yet", springOff, second, Type::NONE, "2031-03-31", false, Type::JANPANHOLIDAY},
        // The end is for the over rule to say.
        {"long after the end", springOff, second, Type::NONE, "2035-01-01", true, Type::JANPANHOLIDAY},
        {"two at once run neither", spring, second, Type::NONE, "2031-04-02", false, Type::JANPANHOLIDAY},
        {"the spring festival", spring, secondOff, Type::NONE, "2031-02-02", true, Type::CHINESENEWYEAR},
        {"both off, spring remembered", springOff, secondOff, Type::CHINESENEWYEAR, "2031-02-02", false,
         Type::CHINESENEWYEAR},
        {"both off", springOff, secondOff, Type::NONE, "2031-04-02", false, Type::JANPANHOLIDAY},
        {"a switch not in lower case",
         {"On", "2031.2.1", "2031.2.20"},
         secondOff,
         Type::NONE,
         "2031-02-02",
         false,
         Type::JANPANHOLIDAY},
        {"an unreadable start",
         springOff,
         {"on", "2031-04-01", "2031.4.20"},
         Type::NONE,
         "2031-04-02",
         false,
         Type::JANPANHOLIDAY},
    };
    Clocks clocks(At("2030-01-01"));
    for (const auto& c : cases) {
        VantoControl control;
        control.chineseNewYearData = c.springFestival;
        control.janpanHolidayData = c.secondHoliday;
        // `isHolidayActive()` writes this static as well as reading it, so each case must set it
        // first or it would start from the previous case's result.
        HolidayMenu::holidayType = c.typeBefore;
        // The local clock alone carries the case's time; by the other two, in the year 2000, no
        // holiday would have started.
        clocks.Set(At(c.now), At("2000-01-01"), At("2000-01-01"));
        EXPECT_EQ(control.isHolidayActive(), c.active) << c.what;
        EXPECT_EQ(HolidayMenu::holidayType, c.type) << c.what;
    }
    // The type outlives the controller, so it is put back for the tests that follow.
    HolidayMenu::holidayType = Type::NONE;
}

TEST(EventDates, TheCurrentHolidayIsOverAfterItsEndDayWhateverItsSwitch) {
    using Type = HolidayMenu::HolidayType;
    Clocks clocks(At("2030-01-01"));
    VantoControl control;
    // Both switches are off, yet the expected answers still follow the dates. The overload that
    // takes a triple would call these over at once.
    control.chineseNewYearData = {"off", "2031.2.1", "2031.2.20"};
    control.janpanHolidayData = {"off", "2031.4.1", "2031.4.20"};
    // The remembered type picks the dates to judge by. At one second past midnight on the 21st of
    // February the spring festival is over, while the second holiday, ending in April, is not.
    const struct {
        Type type;
        const char* now;
        bool after;
    } cases[] = {
        {Type::CHINESENEWYEAR, "2031-02-20T23:59:59", false},
        {Type::CHINESENEWYEAR, "2031-02-21T00:00:01", true},
        {Type::JANPANHOLIDAY, "2031-02-21T00:00:01", false},
        {Type::JANPANHOLIDAY, "2031-04-21T00:00:01", true},
        {Type::NONE, "2031-04-21T00:00:01", true},
    };
    for (const auto& [type, now, after] : cases) {
        HolidayMenu::holidayType = type;
        clocks.Set(At(now), At("2000-01-01"), At("2000-01-01"));
        EXPECT_EQ(control.isAfterHoliday(), after) << static_cast<int>(type) << " at " << now;
    }
    HolidayMenu::holidayType = Type::NONE;
}

TEST(EventDates, ANewDayComesOncePerLocalDayAndNotWhenTheClockIsSetBack) {
    engine::KeyValueStore store("");
    Clocks clocks(At("2030-05-10T08:00:00"));
    // The question has a side effect: a yes stores today's date under the three keys, given in the
    // order year, month, day. That is why asking twice on one day gives yes, then no.
    auto newDay = [&] { return VantoControl::isNewDay(store, "DayYear", "DayMonth", "DayDay"); };
    EXPECT_TRUE(newDay()) << "nothing remembered yet";
    EXPECT_EQ(store.GetInt("DayYear"), 2030);
    EXPECT_EQ(store.GetInt("DayMonth"), 5);
    EXPECT_EQ(store.GetInt("DayDay"), 10);
    clocks.SetAll(At("2030-05-10T23:59:59"));
    EXPECT_FALSE(newDay());
    clocks.SetAll(At("2030-05-09T12:00:00"));
    EXPECT_FALSE(newDay()) << "a clock set back";
    clocks.SetAll(At("2030-05-11T00:00:00"));
    EXPECT_TRUE(newDay());
    EXPECT_FALSE(newDay());
    // A new month and a new year that come with a smaller day or month.
    clocks.SetAll(At("2030-06-01"));
    // Year, month and day have to be compared in that order. The 1st of June has a smaller day
    // than the remembered 11th of May, and the 1st of January 2031 a smaller month than the
    // remembered June, yet both are new days.
    EXPECT_TRUE(newDay());
    clocks.SetAll(At("2031-01-01"));
    EXPECT_TRUE(newDay());
    // A remembered date with a zero in it counts as none.
    store.SetInt("DayDay", 0);
    EXPECT_TRUE(newDay());
    // The yes has written the real day over the zero, so the record is whole again.
    EXPECT_EQ(store.GetInt("DayDay"), 1);
}

TEST(CharacterAvailability, TheHalloweenSetIsHiddenSortedAndSoldByItsWindow) {
    // The Halloween window is the first half of October; "running" says whether its event has been started.
    const DateTriple halloween{"on", "2030.10.1", "2030.10.15"};
    // `hidden` is false only when the event is running and its start has passed, which includes
    // the time after the window. `sorted` and `halloweenSet` turn true at the start and stay true
    // afterwards. A triple that is off counts as over, so it gives the same answers as the time
    // after the window.
    const struct {
        const char* what;
        DateTriple dates;
        const char* now;
        bool running;
        bool hidden, sorted, halloweenSet;  // For HalfDragon, and the Halloween set for TrickOrTreat.
    } cases[] = {
        {"before the window", halloween, "2030-09-20", false, true, false, false},
        {"in the window, the event not started", halloween, "2030-10-05", false, true, true, true},
        {"in the window, the event running", halloween, "2030-10-05", true, false, true, true},
        {"after the window", halloween, "2030-11-01", false, true, true, true},
        {"the event still counted running after it", halloween, "2030-11-01", true, false, true, true},
        {"switched off, as built in", {"off", "2020.9.22", "2020.11.11"}, "2030-10-05", false, true, true, true},
        {"running before the start", halloween, "2030-09-20", true, true, false, false},
    };
    Clocks clocks(At("2030-01-01"));
    VantoControl control;
    for (const auto& c : cases) {
        clocks.SetAll(At(c.now));
        VantoHalloweenManager::Instance().isActiveHalloween = c.running;
        // `isShowCharacter` answers true for a character that must be kept hidden, the reverse of
        // what its name suggests. An ordinary character such as Wendle therefore expects false.
        EXPECT_EQ(control.isShowCharacter("HalfDragon", c.dates), c.hidden) << c.what;
        EXPECT_EQ(control.isShowCharacter("JackOLantern", c.dates), c.hidden) << c.what;
        EXPECT_FALSE(control.isShowCharacter("Wendle", c.dates)) << c.what;
        EXPECT_EQ(control.isSortCharacter("HalfDragon", c.dates), c.sorted) << c.what;
        EXPECT_FALSE(control.isSortCharacter("Chimney", c.dates)) << c.what;
        // `isExclusionCharacter` takes no dates and reads this field, so the case's window must be
        // stored before the call.
        control.halloweenHolidayDate = c.dates;
        EXPECT_EQ(control.isExclusionCharacter("TrickOrTreat"), c.halloweenSet) << c.what;
        EXPECT_FALSE(control.isExclusionCharacter("HalfDragon")) << c.what << ": not sold in the Halloween menu";
    }
    // The manager is one object for the whole process, so a flag left on would reach later tests.
    VantoHalloweenManager::Instance().isActiveHalloween = false;
    EXPECT_TRUE(VantoControl::isExclusionCharacterName("Chimney"));
    EXPECT_FALSE(VantoControl::isExclusionCharacterName("chimney")) << "names are matched exactly";
}

TEST(HolidayEntrance, TheButtonAndTheRoadsideEntranceShowOnlyInARunningHolidayWithGiftsLeft) {
    testing_support::GameScene scene(10, 30, [](testing_support::TestWorlds& w) {
        w[WorldType::City].DistanceReached->SetValue(12);  // Past the first stretch: the tutorial is done.
    });
    scene.UntilInGameplay();
    Game& game = *scene.game;
    VantoControl& control = *game.vantoControl;
    engine::SceneObject& button = scene.engine.CurrentScene().CreateObject("HolidayEntranceButton");
    control.HolidayEntranceButton = &button;
    // With the spring festival off and the second holiday on, the second one is the current
    // holiday. Two switched on at once would run neither.
    control.chineseNewYearData = {"off", "2030.2.1", "2030.2.20"};
    control.janpanHolidayData = {"on", "2030.4.1", "2030.4.20"};
    // The two entrances follow different rules. `limit` false hides the button but not the
    // roadside entrance, the Halloween world does the same, the checkpoint challenge hides the
    // roadside one alone, and the race track hides both. The holiday runs through its end day:
    // 18:00 on the 20th still shows both.
    const struct {
        const char* what;
        const char* now;
        WorldType world;
        bool allGiftsGiven, limit;
        bool button, roadside;
    } cases[] = {
        {"a running holiday", "2030-04-10", WorldType::City, false, true, true, true},
        {"a menu change or the first step", "2030-04-10", WorldType::City, false, false, false, true},
        {"the end day", "2030-04-20T18:00:00", WorldType::City, false, true, true, true},
        {"over", "2030-04-21T00:00:01", WorldType::City, false, true, false, false},
        {"not started", "2030-03-31", WorldType::City, false, true, false, false},
        {"every gift given", "2030-04-10", WorldType::City, true, true, false, false},
        {"the Halloween world", "2030-04-10", WorldType::Halloween, false, true, false, true},
        {"the race track", "2030-04-10", WorldType::RaceTrack, false, true, false, false},
        {"the checkpoint challenge", "2030-04-10", WorldType::CheckpointChallenge, false, true, true, false},
    };
    Clocks clocks(At("2030-01-01"));
    for (const auto& c : cases) {
        clocks.SetAll(At(c.now));
        game.SetCurrentWorldType(c.world);
        HolidayMenu::isGetAllGift = c.allGiftsGiven;
        // The button starts in the opposite state to the one expected, so a call that changes
        // nothing fails the case.
        button.SetActive(!c.button);
        control.isShowHolidayEntranceButon(c.limit);
        EXPECT_EQ(button.ActiveSelf(), c.button) << c.what;
        EXPECT_EQ(control.isShowHolidayEntranceForPlaying(), c.roadside) << c.what;
    }
    // The world, gifts and date go back to those of the first case, where the roadside entrance
    // was shown, so the flag cleared below is the only reason left for a no.
    game.SetCurrentWorldType(WorldType::City);
    HolidayMenu::isGetAllGift = false;
    clocks.SetAll(At("2030-04-10"));
    control.isShowHolidayEntrance = false;
    EXPECT_FALSE(control.isShowHolidayEntranceForPlaying()) << "placed once per program run";
    // The calls above have set the static holiday type, which would otherwise be remembered by the
    // next test.
    HolidayMenu::holidayType = HolidayMenu::HolidayType::NONE;
}
