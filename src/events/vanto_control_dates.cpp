// The date rules of the live events: when the activity, the Halloween event and the holidays run, and the once-a-day
// test behind the daily refills.
#include <charconv>
#include <chrono>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/store.h"
#include "engine/scene/scene_object.h"
#include "events/halloween/vanto_halloween_manager.h"
#include "events/holiday_menu.h"
#include "events/vanto_control.h"
#include "events/vanto_holiday_entrance.h"
#include "game/game.h"
#include "game/world/world.h"
#include "game/world/world_type.h"

namespace {

using engine::Ticks;
using engine::WallTime;
using std::chrono::days;
using std::chrono::minutes;

// Matching is exact. The activity and the current holiday need this very text, while the tests
// that take a triple refuse only "off", so "On" closes the former and leaves the latter to their
// dates.
constexpr std::string_view kOn = "on";
constexpr std::string_view kOff = "off";

// A zone offset is whole quarter hours; rounding to them keeps two reads of the clocks from disagreeing.
using QuarterHours = std::chrono::duration<int64_t, std::ratio<900>>;

// The whole text has to be one decimal number: "09" reads as 9, while "9x", an empty part or a
// value too big for int gives nothing.
std::optional<int> ReadInt(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

/// How far the player's calendar runs ahead of UTC.
Ticks LocalZoneOffset() {
    // Rounds to the nearest quarter: two hours ahead of UTC, a difference read a few microseconds
    // short still gives eight quarters, where cutting would give seven.
    return std::chrono::round<QuarterHours>(engine::Clocks::Local().Now() - engine::Clocks::Utc().Now());
}

/// A date text as the moment its day starts on the player's own calendar, for comparing with the trusted clock.
std::optional<WallTime> LocalMidnightMoment(std::string_view text) {
    std::optional<WallTime> day = VantoControl::ParseDate(text);
    if (!day) return std::nullopt;
    // Two hours ahead of UTC, "2020.9.22" becomes 22:00 UTC on the 21st, the moment that player's
    // 22nd begins.
    return *day - LocalZoneOffset();
}

const char* TrueOrFalse(bool value) { return value ? "True" : "False"; }

// The end day counts in full: with "2019.4.17" this turns true only after midnight at the start of
// the 18th. Both arguments have to be on the same time base.
bool IsOver(WallTime now, const std::optional<WallTime>& endDay) { return !endDay || now > *endDay + days(1); }

}  // namespace

std::optional<WallTime> VantoControl::ParseDate(std::string_view text) {
    size_t first = text.find('.');
    size_t second = first == std::string_view::npos ? first : text.find('.', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    std::optional<int> y = ReadInt(text.substr(0, first));
    std::optional<int> m = ReadInt(text.substr(first + 1, second - first - 1));
    std::optional<int> d = ReadInt(text.substr(second + 1));
    if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > 31) return std::nullopt;
    std::chrono::year_month_day date{std::chrono::year(*y), std::chrono::month(static_cast<unsigned>(*m)),
                                     std::chrono::day(static_cast<unsigned>(*d))};
    // Refuses days the month lacks, such as 2019.2.30, which pass the range check above.
    if (!date.ok()) return std::nullopt;
    return std::chrono::time_point_cast<Ticks>(std::chrono::sys_days(date));
}

bool VantoControl::isNewDay(std::string_view yearKey, std::string_view monthKey, std::string_view dayKey) {
    // Nothing is stored without an engine, so the day can still count as new on a later call.
    if (!engine::Engine::Exists()) return false;
    return isNewDay(engine::Engine::Instance().Store(), yearKey, monthKey, dayKey);
}

bool VantoControl::isNewDay(engine::KeyValueStore& store, std::string_view yearKey, std::string_view monthKey,
                            std::string_view dayKey) {
    int storedYear = store.GetInt(yearKey), storedMonth = store.GetInt(monthKey), storedDay = store.GetInt(dayKey);
    std::chrono::year_month_day today{std::chrono::floor<days>(engine::Clocks::Local().Now())};
    int year = static_cast<int>(today.year());
    int month = static_cast<int>(static_cast<unsigned>(today.month()));
    int day = static_cast<int>(static_cast<unsigned>(today.day()));
    bool remembered = storedYear > 0 && storedMonth > 0 && storedDay > 0;
    auto stored = std::tie(storedYear, storedMonth, storedDay);
    // Compared year first: a stored 2019, 12, 31 is less than 2020, 1, 1, so New Year's Day is
    // new. Answering true uses up the day, since the writes below make the next call with these
    // keys return false.
    if (remembered && stored >= std::tie(year, month, day)) return false;
    store.SetInt(yearKey, year);
    store.SetInt(monthKey, month);
    store.SetInt(dayKey, day);
    return true;
}

bool VantoControl::isActivedActivity() {
    if (activityActiveDate[0] != kOn) return false;
    std::optional<WallTime> start = ParseDate(activityActiveDate[1]);
    std::optional<WallTime> end = ParseDate(activityActiveDate[2]);
    if (!start || !end) {
        engine::Log::Warning("The activity's dates \"{}\" to \"{}\" cannot be read; it stays closed",
                             activityActiveDate[1], activityActiveDate[2]);
        return false;
    }
    WallTime now = engine::Clocks::Utc().Now();
    // Stored even when the window turns out closed, because isAfterActivity reads this field and
    // no clock. The end is the start of its day, so "2019.12.26" closes the activity at 00:00 UTC
    // on the 26th.
    showActivityCooldownTime = *end - now;
    // Whole minutes, cut toward zero: the window opens a full minute after its start.
    int64_t sinceStart = std::chrono::duration_cast<minutes>(*start - now).count();
    // sinceStart is start minus now, so it falls below zero after the start: 59 seconds in gives 0
    // and stays closed, 60 seconds gives -1 and opens.
    bool open = sinceStart < 0 && showActivityCooldownTime > Ticks(0);
    engine::Log::Info("isActivedActivity flag: {} temp: {} showActivityCooldownTime: {}", TrueOrFalse(open), sinceStart,
                      std::chrono::duration_cast<minutes>(showActivityCooldownTime).count());
    return open;
}

engine::Ticks VantoControl::GetActivityCooldownTime() {
    std::optional<WallTime> end = ParseDate(activityActiveDate[2]);
    // Looks at neither the switch nor the start. An unreadable end gives zero, which
    // isAfterActivity does not take for past, as it asks for less than zero.
    showActivityCooldownTime = end ? *end - engine::Clocks::Utc().Now() : Ticks(0);
    return showActivityCooldownTime;
}

bool VantoControl::isAfterActivity() const { return isActiveActivity && showActivityCooldownTime < Ticks(0); }

bool VantoControl::isHolidayActive(const DateTriple& dates) const {
    if (dates[0] == kOff) return false;
    std::optional<WallTime> start = LocalMidnightMoment(dates[1]), end = LocalMidnightMoment(dates[2]);
    if (!start || !end) return false;
    WallTime now = engine::Clocks::Trusted().Now();
    // The end bound is the start of the end day, whereas isAfterHoliday lets that day pass first.
    return now > *start && now < *end;
}

bool VantoControl::isAfterHoliday(const DateTriple& dates) const {
    if (dates[0] == kOff || !ParseDate(dates[1])) return true;
    return IsOver(engine::Clocks::Trusted().Now(), LocalMidnightMoment(dates[2]));
}

// Although const, it sets the shared HolidayMenu::holidayType, by which the isAfterHoliday without
// arguments picks its dates, so the two entrance tests below ask this one first. It checks only
// the switch and the start; the end is left to isAfterHoliday.
bool VantoControl::isHolidayActive() const {
    using Type = HolidayMenu::HolidayType;
    bool springFestivalOn = chineseNewYearData[0] == kOn;
    if (springFestivalOn) HolidayMenu::holidayType = Type::CHINESENEWYEAR;
    const DateTriple* chosen = nullptr;
    if (janpanHolidayData[0] == kOn) {
        HolidayMenu::holidayType = Type::JANPANHOLIDAY;
        // Two holidays at once run neither.
        if (springFestivalOn) return false;
        chosen = &janpanHolidayData;
    } else if (HolidayMenu::holidayType == Type::CHINESENEWYEAR) {
        chosen = &chineseNewYearData;
    } else {
        HolidayMenu::holidayType = Type::JANPANHOLIDAY;
        chosen = &janpanHolidayData;
    }
    // Needed when the spring festival was chosen above only because its type was already set,
    // while its switch is not on.
    if ((*chosen)[0] != kOn) return false;
    std::optional<WallTime> start = ParseDate((*chosen)[1]);
    return start && *start < engine::Clocks::Local().Now();
}

bool VantoControl::isAfterHoliday() const {
    const DateTriple& dates =
        HolidayMenu::holidayType == HolidayMenu::HolidayType::CHINESENEWYEAR ? chineseNewYearData : janpanHolidayData;
    return IsOver(engine::Clocks::Local().Now(), ParseDate(dates[2]));
}

void VantoControl::isShowHolidayEntranceButon(bool limit) {
    engine::SceneObject* button = HolidayEntranceButton.Get();
    Game* game = Game::Instance();
    // Returns without touching the button, which stays shown or hidden as it was.
    if (!button || !game || !game->hasPassedTutorial()) return;
    WorldType world = game->currentWorldType();
    engine::SceneObject* roadside = VantoHolidayEntrance::ActiveInstance();
    // A roadside entrance active in the scene hides the button, so the two are not offered
    // together.
    bool show = !HolidayMenu::isGetAllGift && isHolidayActive() && !isAfterHoliday() && world != WorldType::Halloween &&
                world != WorldType::RaceTrack && !game->HasPlayerDied() && limit &&
                !(roadside && roadside->ActiveInHierarchy());
    button->SetActive(show);
}

bool VantoControl::isShowHolidayEntranceForPlaying() const {
    Game* game = Game::Instance();
    if (!game || !game->hasPassedTutorial() || !isShowHolidayEntrance) return false;
    WorldType world = game->currentWorldType();
    if (world == WorldType::CheckpointChallenge || world == WorldType::RaceTrack) return false;
    // With no World instance this test is skipped, and the holiday rules below decide alone.
    if (World* w = World::Instance(); w && w->isActivityWorldType(world)) return false;
    return !HolidayMenu::isGetAllGift && isHolidayActive() && !isAfterHoliday();
}

bool VantoControl::isExclusionCharacter(std::string_view name) const {
    // A triple that is "off" or unreadable counts as over, so it passes this gate too. Before the
    // start of a readable, switched-on window neither test holds, and the answer is false whatever
    // the name.
    if (!isHolidayActive(halloweenHolidayDate) && !isAfterHoliday(halloweenHolidayDate)) return false;
    return isExclusionCharacterName(exclusionHolidayCharacterName, name);
}

bool VantoControl::isSortCharacter(std::string_view name, const DateTriple& dates) const {
    if (!isHolidayActive(dates) && !isAfterHoliday(dates)) return false;
    return isExclusionCharacterName(sortCharacterName, name);
}

bool VantoControl::isShowCharacter(std::string_view name, const DateTriple& dates) const {
    std::optional<WallTime> start = LocalMidnightMoment(dates[1]);
    // Only the start is compared; isActiveHalloween stands for the rest of the event's state. An
    // unreadable start never lifts the ban, so "HalfDragon" then stays off the turntable.
    if (VantoHalloweenManager::Instance().isActiveHalloween && start && engine::Clocks::Trusted().Now() > *start)
        return false;
    return isExclusionCharacterName(dontShowCharacterName, name);
}
