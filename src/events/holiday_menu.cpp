// The holiday gift calendar: which gift waits, opening it, the count-down to the next one and the days left.
#include "events/holiday_menu.h"

#include <bit>
#include <chrono>
#include <cstdio>

#include "collection/character_launcher_machine.h"
#include "collection/delivery_truck.h"
#include "engine/math/random.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "events/vanto_control.h"
#include "foundation/date_time.h"
#include "foundation/inventory.h"
#include "game/game.h"
#include "game/game_state.h"
#include "gameplay/biped.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"

namespace {

using engine::WallTime;
using std::chrono::days;

// A zone offset is whole quarter hours; rounding to them keeps two reads of the clocks from disagreeing.
using QuarterHours = std::chrono::duration<int64_t, std::ratio<900>>;

constexpr int32_t kMaxGifts = 30;  // The mask is one int of the save.
// In tens of coins: GiveGift multiplies the drawn number by 10, so a draw of 7 gives 70.
constexpr int32_t kMinCoinTens = 5, kMaxCoinTens = 15;

struct SaveKeys {
    const char* mask;
    const char* nextGift;
};

// Each holiday has its own pair of keys, so opening gifts in one calendar leaves the others alone.
// NONE has no pair of its own and shares the last one. The strings name saved values: changing one
// loses the player's progress.
SaveKeys KeysFor(HolidayMenu::HolidayType type) {
    using Type = HolidayMenu::HolidayType;
    switch (type) {
        case Type::CHINESENEWYEAR: return {"VantoHolidayGiftsOpened", "VantoTimeOfNextHolidayGift"};
        case Type::CHRISTMAS: return {"HolidayGiftsOpened", "TimeOfNextHolidayGift"};
        default: return {"VantoJanpanHolidayGiftsOpened", "VantoJanpanTimeOfNextHolidayGift"};
    }
}

// At 5 h 30 min ahead of UTC the two reads differ by a hair more or less than that, and rounding
// gives 22 quarter hours exactly.
engine::Ticks LocalZoneOffset() {
    return std::chrono::round<QuarterHours>(engine::Clocks::Local().Now() - engine::Clocks::Utc().Now());
}

// Moves the count of ticks from the Unix epoch to that of DateTime, and FromSaved moves it back.
// Saved times are UTC, and FromSaved does not look at the kind.
DateTime ToSaved(WallTime t) {
    return DateTime{t.time_since_epoch().count() + DateTime::kUnixEpochTicks, DateKind::Utc};
}

WallTime FromSaved(const DateTime& d) { return WallTime(engine::Ticks(d.ticks - DateTime::kUnixEpochTicks)); }

// The month of the time as given: no zone offset is added.
unsigned MonthOf(WallTime t) {
    return static_cast<unsigned>(std::chrono::year_month_day{std::chrono::floor<days>(t)}.month());
}

/// When the next gift is due. A clock set back can leave a saved time far ahead: such a time is pulled back to the
/// player's next midnight, so that the calendar is not locked for the difference.
std::optional<WallTime> DueTime(HolidayMenu::HolidayType type) {
    // No value means that the date is missing or was never set. Callers then treat the gift as not
    // ready.
    SavedDate* next = HolidayMenu::NextGiftItem(type);
    if (!next || !next->HasBeenSet()) return std::nullopt;
    WallTime due = FromSaved(next->Value());
    WallTime latest = HolidayMenu::NextLocalMidnight(engine::Clocks::Trusted().Now());
    // The correction is saved, so even a plain question such as IsReady or SecondsUntilNextGift
    // can change the save.
    if (due > latest) {
        next->SetValue(ToSaved(latest));
        due = latest;
    }
    return due;
}

// Pads but never cuts: 7 gives "07" and 123 gives "123".
std::string TwoDigits(int64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(v));
    return text;
}

// The key is the holiday's name as given in RegisterEventsTypes, and the value tells what
// happened.
void Report(std::string_view eventId, const std::string& value) {
    std::string holiday = engine::EnumName(HolidayMenu::holidayType);
    VantoCurrentAnalytics::customEventMetrics(eventId, {{holiday, value}});
}

}  // namespace

void HolidayMenu::Describe(engine::Type<HolidayMenu>& type) {
    type.Field("desiredCameraPosition", &HolidayMenu::desiredCameraPosition)
        .Field("desiredPortraitCameraPosition", &HolidayMenu::desiredPortraitCameraPosition)
        .Field("desiredCameraLookat", &HolidayMenu::desiredCameraLookat)
        .Field("desiredPortraitCameraLookat", &HolidayMenu::desiredPortraitCameraLookat)
        .Field("TimeTillGiftDisplay", &HolidayMenu::TimeTillGiftDisplay)
        .Field("TimeTillEventEnd", &HolidayMenu::TimeTillEventEnd)
        .Field("AllGifts", &HolidayMenu::AllGifts)
        .Field("AllGiftButtons", &HolidayMenu::AllGiftButtons)
        .Field("HolidayUpsellFrequency", &HolidayMenu::HolidayUpsellFrequency)
        .Field("backButton", &HolidayMenu::backButton)
        .Field("openedMarks", &HolidayMenu::openedMarks)
        .Method("gotoHoliday", &HolidayMenu::gotoHoliday)
        .Method("IsInGameplay", &HolidayMenu::IsInGameplay)
        .Method("ForceUpdateButtons", &HolidayMenu::ForceUpdateButtons);
}

// OnStart is what registers a calendar here, so until then, or outside a holiday's days, the bare
// one answers. It has no gifts, so with nothing opened its mask of 0 equals MaxItemValue's 0.
// AllGiftsOpened is then true for a real holiday and the end-of-run menu is not offered it.
HolidayMenu& HolidayMenu::Instance() {
    if (HolidayMenu* menu = inst.Get()) return *menu;
    // No calendar in the scene: a bare one, with no buttons, answers for it.
    static engine::SceneObject bare("HolidayMenu");
    static HolidayMenu* menu = &bare.AddComponent<HolidayMenu>();
    return *menu;
}

InventoryItem* HolidayMenu::OpenedMaskItem(HolidayType type) {
    return Inventory::Instance().GetItem(KeysFor(type).mask, 0);
}

SavedDate* HolidayMenu::NextGiftItem(HolidayType type) { return Inventory::Instance().GetDate(KeysFor(type).nextGift); }

// Shifts to local time, cuts to the day, adds one and shifts back. With an offset of +2 hours,
// 23:30 UTC on the 5th is 01:30 on the 6th, so the result is the local start of the 7th: 22:00 UTC
// on the 6th. At midnight exactly it gives the following one, so the result is later than now.
WallTime HolidayMenu::NextLocalMidnight(WallTime now) {
    engine::Ticks offset = LocalZoneOffset();
    return std::chrono::time_point_cast<engine::Ticks>(std::chrono::floor<days>(now + offset) + days(1)) - offset;
}

int32_t HolidayMenu::OpenedMask() const {
    InventoryItem* mask = OpenedMaskItem(holidayType);
    return mask ? mask->Value() : 0;
}

bool HolidayMenu::IsReady() const {
    std::optional<WallTime> due = DueTime(holidayType);
    return due && *due < engine::Clocks::Trusted().Now();
}

// Zero does not mean ready: it also stands for a missing due time and for the last part of a
// second, which the cast drops. IsReady is the one to ask.
int64_t HolidayMenu::SecondsUntilNextGift() const {
    std::optional<WallTime> due = DueTime(holidayType);
    if (!due) return 0;
    return std::max<int64_t>(
        0, std::chrono::duration_cast<std::chrono::seconds>(*due - engine::Clocks::Trusted().Now()).count());
}

// A coarse test by month for the first two. The other types pass here, and IsActionable and
// OnStart hold them to the controller's dates.
bool HolidayMenu::IsActive() const {
    unsigned month = MonthOf(engine::Clocks::Trusted().Now());
    switch (holidayType) {
        case HolidayType::CHINESENEWYEAR: return month == 1 || month == 2;
        case HolidayType::CHRISTMAS: return month == 12;
        default: return true;
    }
}

// One low bit for each gift: 7 gifts give 127. The limit of 30 keeps the highest value within a
// positive int32_t.
int32_t HolidayMenu::MaxItemValue() const {
    int32_t n = std::min(static_cast<int32_t>(AllGifts.size()), kMaxGifts);
    return n <= 0 ? 0 : static_cast<int32_t>((uint32_t{1} << n) - 1);
}

// 11, binary 1011, gives 3. The cast is needed because std::popcount takes only unsigned types.
int32_t HolidayMenu::GetNumberGiftsOpened(int32_t items) { return std::popcount(static_cast<uint32_t>(items)); }

// A calendar without gifts would count as finished, 0 being equal to 0. The first line keeps NONE
// out of that.
bool HolidayMenu::AllGiftsOpened() const {
    if (holidayType == HolidayType::NONE) return false;
    return OpenedMask() == MaxItemValue();
}

// Keeps the answer of this moment, so it has to run again after the mask changes, as
// updateAllGiftButtons does.
void HolidayMenu::RefreshAllOpened() { isGetAllGift = AllGiftsOpened(); }

// Tells whether the calendar may be brought up, not whether a gift waits: IsReady is a separate
// question.
bool HolidayMenu::IsActionable() const {
    Game* game = Game::Instance();
    VantoControl* control = game ? game->vantoControl : nullptr;
    if (AllGiftsOpened()) return false;
    if (holidayType == HolidayType::CHRISTMAS) {
        WallTime now = engine::Clocks::Trusted().Now();
        std::chrono::year_month_day today{std::chrono::floor<days>(now)};
        // Outside December a Christmas calendar lives on only until 20 January, and only for a
        // player who has opened something. On 15 January a mask of 3 passes and a mask of 0 does
        // not.
        if (MonthOf(now) != 12) {
            bool earlyJanuary = MonthOf(now) == 1 && static_cast<unsigned>(today.day()) <= 20;
            if (!(earlyJanuary && OpenedMask() != 0)) return false;
        }
    } else {
        // The other calendars need a controller, its dates and the month to agree.
        if (!control || !control->isHolidayActive() || control->isAfterHoliday()) return false;
        if (!IsActive()) return false;
    }
    // A frequency of 0 would divide by nothing: such a calendar is never brought up by itself.
    if (HolidayUpsellFrequency <= 0) return false;
    // With a frequency of 5, 10 games pass and 12 do not. No games played passes too, since 0
    // divides evenly, and a missing counter reads as 0.
    InventoryItem* games = Inventory::Instance().Games;
    int32_t played = games ? games->Value() : 0;
    return played % HolidayUpsellFrequency == 0;
}

// Buttons and marks are opposites: with items 5, binary 101, buttons 0 and 2 are hidden and their
// marks shown. The two lists may differ in length, and empty places are skipped. Stopping at
// kMaxGifts keeps the shift within the int.
void HolidayMenu::SetGiftsOpened(int32_t items) {
    for (size_t i = 0; i < AllGiftButtons.size() && i < static_cast<size_t>(kMaxGifts); ++i)
        if (MeshButton* b = AllGiftButtons[i].Get()) b->Owner().SetActive((items & (1 << i)) == 0);
    for (size_t i = 0; i < openedMarks.size() && i < static_cast<size_t>(kMaxGifts); ++i)
        if (engine::SceneObject* mark = openedMarks[i].Get()) mark->SetActive((items & (1 << i)) != 0);
}

// Reads the buttons themselves, not the mask, so it is right only after SetGiftsOpened has shown
// and hidden them. Gives -1 when none is shown.
int32_t HolidayMenu::FirstShownGift() const {
    for (size_t i = 0; i < AllGiftButtons.size(); ++i)
        if (MeshButton* b = AllGiftButtons[i].Get(); b && b->Owner().ActiveSelf()) return static_cast<int32_t>(i);
    return -1;
}

// The order matters: the buttons must match the mask before the first shown one is looked for.
// Only that one flashes, and only when its time has come. The other buttons are not made
// uninteractable here: GiveGift refuses their clicks.
void HolidayMenu::updateAllGiftButtons() {
    SetGiftsOpened(OpenedMask());
    RefreshAllOpened();
    int32_t first = FirstShownGift();
    bool ready = IsReady();
    for (size_t i = 0; i < AllGiftButtons.size(); ++i) {
        MeshButton* b = AllGiftButtons[i].Get();
        if (!b) continue;
        bool waiting = static_cast<int32_t>(i) == first && ready;
        b->flashInvertColours = waiting;
        if (waiting) b->SetInteractable(true);
    }
}

// Shows opened gifts as well and leaves the mask alone, so the next updateAllGiftButtons hides
// them again.
void HolidayMenu::ForceUpdateButtons() {
    for (engine::Ref<MeshButton>& b : AllGiftButtons)
        if (b) b->Owner().SetActive(true);
}

// Gifts open strictly in order, one for each due time. The listeners call this for a click on
// whichever button, so the refusals here are what keep that rule. After them it hands out the
// gift, saves it as opened and sets the next due time.
void HolidayMenu::GiveGift(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(AllGiftButtons.size()) || index >= kMaxGifts) return;
    if (FirstShownGift() != index) return;
    if (AllGiftsOpened() || !IsReady()) return;
    Game* game = Game::Instance();
    // The fall is skipped only for a player who has both died and started stepping.
    if (game && (!game->HasPlayerDied() || !game->HasPlayerStartedStepping()))
        if (gameplay::BiPed* player = gameplay::BiPed::Instance())
            player->FallOver(gameplay::BiPed::DeathType::MenuSwap, nullptr);

    size_t giftIndex = static_cast<size_t>(index);
    // Christmas takes the kind by how many gifts are open, not by the button: a mask of 7 means 3
    // opened and picks AllGifts[3]. This must be read before the new bit is set below, or the
    // count would be one too high.
    if (holidayType == HolidayType::CHRISTMAS) giftIndex = static_cast<size_t>(GetNumberGiftsOpened(OpenedMask()));
    if (giftIndex >= AllGifts.size()) {
        // A button without a gift kind opens empty, so that the days after it can still be opened.
        engine::Log::Warning("HolidayMenu -> gift {} has no kind: nothing is given", giftIndex);
    } else if (AllGifts[giftIndex] == GiftType::LAUNCHER) {
        // Buttons 0, 2 and 4 store the picks 0, 1 and 2. The second holiday does the same for each
        // even button, so 6 stores 3. Stored before the launch, since the machine was given the
        // address of this number. Other launcher gifts leave it as it was.
        bool springFestivalPick =
            holidayType == HolidayType::CHINESENEWYEAR && (index == 0 || index == 2 || index == 4);
        bool secondHolidayPick = holidayType == HolidayType::JANPANHOLIDAY && index % 2 == 0;
        if (springFestivalPick || secondHolidayPick) VantoControl::CNYLaunchIndex = index / 2;
        CharacterLauncherMachine* machine = game ? game->launcherMachine.Get() : nullptr;
        // A machine is found only through the game, so game is not null in here.
        if (machine) {
            machine->Owner().SetActive(true);
            game->SetIsInLauncherSelect(true);
            machine->LaunchWithoutSpin();
        }
    } else {
        if (game) game->SetMenuState(MenuState::Gameplay);
        if (!DeliveryTruck::DeliverReward(10 * engine::Random::Range(kMinCoinTens, kMaxCoinTens)))
            engine::Log::Warning("HolidayMenu -> there is no gift truck to bring the coins");
    }
    // Reported counting from 1: button 0 sends "key1".
    Report("VantoAnalytics_HolidayGet", "key" + std::to_string(index + 1));

    // Adds this gift's bit and keeps the others: a mask of 3 and index 2 give 7.
    if (InventoryItem* mask = OpenedMaskItem(holidayType)) mask->SetValue(mask->Value() | (1 << index));
    if (MeshButton* b = AllGiftButtons[static_cast<size_t>(index)].Get()) b->Owner().SetActive(false);
    if (static_cast<size_t>(index) < openedMarks.size())
        if (engine::SceneObject* mark = openedMarks[static_cast<size_t>(index)].Get()) mark->SetActive(true);
    if (SavedDate* next = NextGiftItem(holidayType))
        next->SetValue(ToSaved(NextLocalMidnight(engine::Clocks::Trusted().Now())));
    // Comes last, after the mask and the due time are saved: the next button is then first in line
    // but does not flash before midnight.
    updateAllGiftButtons();
}

// The controller is optional: without it the menu still opens and is reported, and only its flag
// and the entrance button are left alone.
void HolidayMenu::gotoHoliday() {
    Game* game = Game::Instance();
    VantoControl* control = game ? game->vantoControl : nullptr;
    if (control) control->notNormalAnalytic = true;
    if (game) game->SetIsInHolidayMenu(true);
    Report("VantoAnalytics_HolidayEntrance", "GameStart");
    if (control) control->isShowHolidayEntranceButon(false);
}

// A command in spite of its name: the back button uses it to leave the calendar for the menu state
// that came before.
void HolidayMenu::IsInGameplay() {
    Game* game = Game::Instance();
    if (game) game->SetIsInState(game->previousMenuState(), true);
}

// The authored positions are relative to the calendar's object, so the camera follows when that
// object is moved or turned.
engine::Vec3 HolidayMenu::CameraPosition(bool portrait) const {
    return Owner().TransformPoint(portrait ? desiredPortraitCameraPosition : desiredCameraPosition);
}

engine::Vec3 HolidayMenu::CameraLookat(bool portrait) const {
    return Owner().TransformPoint(portrait ? desiredPortraitCameraLookat : desiredCameraLookat);
}

// The flag keeps a second call from adding the listeners again, which would handle each click
// twice. The index is captured by value, so each button keeps its own.
void HolidayMenu::OnCreate() {
    if (buttonsBound) return;
    buttonsBound = true;
    for (size_t i = 0; i < AllGiftButtons.size(); ++i)
        if (MeshButton* b = AllGiftButtons[i].Get())
            b->AddClickListener([this, i] { GiveGift(static_cast<int32_t>(i)); });
    if (MeshButton* back = backButton.Get()) back->AddClickListener([this] { IsInGameplay(); });
}

// The due time is set before the buttons are refreshed, so that they see it. Only an unset date is
// filled: a returning player's wait is kept. Christmas registers itself without asking the
// controller, while the other calendars do so only within their dates.
void HolidayMenu::OnStart() {
    SavedDate* next = NextGiftItem(holidayType);
    if (holidayType == HolidayType::CHRISTMAS) {
        if (next && !next->HasBeenSet()) next->SetValue(ToSaved(engine::Clocks::Trusted().Now()));
        SetGiftsOpened(OpenedMask());
        RefreshAllOpened();
        inst = this;
        return;
    }
    Game* game = Game::Instance();
    VantoControl* control = game ? game->vantoControl : nullptr;
    // A calendar made outside its holiday's days saves nothing.
    if (control && control->isHolidayActive() && !control->isAfterHoliday()) {
        // A new player's first gift is ready at once.
        if (next && !next->HasBeenSet()) next->SetValue(ToSaved(engine::Clocks::Trusted().Now()));
        updateAllGiftButtons();
        inst = this;
    }
}

void HolidayMenu::OnEnable() {
    updateAllGiftButtons();
    // A timer still running is stopped first, or two would swap the flashing colours against each
    // other.
    if (GiftTimerCo) StopRoutine(GiftTimerCo);
    GiftTimerCo = StartRoutine(ProcessGiftTimer());
    ShowTimeLeftInEvent();
}

void HolidayMenu::ShowTimeLeftInEvent() {
    FontRenderer* text = TimeTillEventEnd.Get();
    if (!text) return;
    if (!IsActive()) {
        text->SetEnabled(false);
        return;
    }
    WallTime now = engine::Clocks::Trusted().Now();
    std::optional<WallTime> end;
    // IsActive has let only December through, so 1 January of the next year is the coming one: on
    // 20 December 2024 it is 1 January 2025.
    if (holidayType == HolidayType::CHRISTMAS) {
        std::chrono::year_month_day today{std::chrono::floor<days>(now)};
        std::chrono::year_month_day newYear{today.year() + std::chrono::years(1), std::chrono::January,
                                            std::chrono::day(1)};
        end = std::chrono::time_point_cast<engine::Ticks>(std::chrono::sys_days(newYear));
    } else {
        Game* game = Game::Instance();
        VantoControl* control = game ? game->vantoControl : nullptr;
        if (!control) return;
        const DateTriple& dates =
            holidayType == HolidayType::CHINESENEWYEAR ? control->chineseNewYearData : control->janpanHolidayData;
        // The third date is the end of the event. When it is empty or cannot be read, the text is
        // left as it is.
        if (dates[2].empty()) return;
        end = VantoControl::ParseDate(dates[2]);
    }
    if (!end) return;
    // Whole days, with the rest dropped: 2 days and 23 hours show 2, and the last day shows 0.
    daysLeftShown = static_cast<int32_t>(std::chrono::duration_cast<days>(*end - now).count());
    text->numberToInsert = daysLeftShown;
}

// The count-down to the next gift, then a flashing "00:00:00" until a gift is opened, when it counts down again.
engine::Routine HolidayMenu::ProcessGiftTimer() {
    FontRenderer* display = TimeTillGiftDisplay.Get();
    while (true) {
        while (!IsReady()) {
            if (display && DueTime(holidayType)) {
                int64_t s = SecondsUntilNextGift();
                // 3725 seconds show as "01:02:05". DueTime allows no wait beyond the next local
                // midnight, so the hours fit in two digits.
                display->SetActualText(TwoDigits(s / 3600 % 24) + ":" + TwoDigits(s / 60 % 60) + ":" +
                                       TwoDigits(s % 60));
            }
            // Unscaled time, so the count-down does not depend on the game's time scale. Each
            // inner loop has to wait like this, or it would never hand control back to the frame.
            co_await engine::WaitUnscaledSeconds(1.0f);
        }
        if (display) display->SetActualText("00:00:00");
        // Ends when GiveGift saves a later due time, and the outer loop then counts down again.
        while (IsReady()) {
            if (display) std::swap(display->color, display->outlineColor);
            co_await engine::WaitUnscaledSeconds(1.0f);
        }
    }
}

// The routine never ends by itself, so it is stopped here. Clearing the handle keeps OnEnable from
// stopping it a second time.
void HolidayMenu::OnDisable() {
    if (GiftTimerCo) StopRoutine(GiftTimerCo);
    GiftTimerCo = {};
}

void HolidayMenu::OnDestroy() {
    // Only the registered calendar clears the entry, so destroying another one does not unregister
    // it.
    if (inst.Get() == this) inst = nullptr;
}
