#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/platform/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

class FontRenderer;
class InventoryItem;
class MeshButton;
class SavedDate;

/// The holiday gift calendar: a row of gifts, one a day. The first can be opened at once; after each one the next
/// waits for the player's next midnight. A gift is a delivery of coins by the gift truck or a free go at the prize
/// machine. The edition controller makes the calendar while a holiday runs; the game shows it as a menu of its own.
class HolidayMenu final : public engine::Component {
public:
    enum class HolidayType { NONE, CHRISTMAS, CHINESENEWYEAR, JANPANHOLIDAY };
    enum class GiftType { COIN, LAUNCHER };

    static void Describe(engine::Type<HolidayMenu>& type);

    /// The current holiday, as the edition controller last found it.
    static inline HolidayType holidayType = HolidayType::NONE;
    /// Every gift of the current holiday has been given; kept up to date by the calendar as gifts open.
    static inline bool isGetAllGift = false;

    /// The calendar in the scene, or a bare one without buttons (kept for that purpose) when there is none.
    static HolidayMenu& Instance();
    static HolidayMenu* ActiveInstance() { return inst.Get(); }
    static void SetInstance(HolidayMenu* menu) { inst = menu; }

    /// The saved state of a holiday: which gifts are open (bit i, gift i) and when the next one is due.
    static InventoryItem* OpenedMaskItem(HolidayType type);
    static SavedDate* NextGiftItem(HolidayType type);

    /// The next gift's time has been set and has passed, on the trusted clock.
    bool IsReady() const;
    /// Whole seconds until the next gift, on the trusted clock; 0 once it is due or when none is set.
    int64_t SecondsUntilNextGift() const;
    /// Whether the holiday's calendar months are on (the spring festival only in January and February).
    bool IsActive() const;
    /// Whether the end-of-run menu should bring the calendar up now.
    bool IsActionable() const;
    /// Every gift of the current holiday is open (never for no holiday).
    bool AllGiftsOpened() const;
    /// The mask with every gift open: 2^n - 1 for n gifts.
    int32_t MaxItemValue() const;
    static int32_t GetNumberGiftsOpened(int32_t items);
    /// Hides the button of every opened gift.
    void SetGiftsOpened(int32_t items);
    void updateAllGiftButtons();
    /// Gift button `index`: opens that gift when it is the one waiting and it is due.
    void GiveGift(int32_t index);
    /// The main menu's holiday button.
    void gotoHoliday();
    /// The calendar's back button: back to the menu it was opened from.
    void IsInGameplay();
    /// Shows every gift button again.
    void ForceUpdateButtons();
    void DebugStart() { inst = this; }

    /// The first button still shown, or -1.
    int32_t FirstShownGift() const;
    /// Days shown in the event-end text.
    int32_t DaysLeftShown() const { return daysLeftShown; }

    /// The trusted clock's moment of the player's next midnight after `now`.
    static engine::WallTime NextLocalMidnight(engine::WallTime now);

    // Authored: camera points in the calendar's own space, landscape and portrait.
    engine::Vec3 desiredCameraPosition{0.0f}, desiredPortraitCameraPosition{0.0f};
    engine::Vec3 desiredCameraLookat{0.0f}, desiredPortraitCameraLookat{0.0f};
    engine::Ref<FontRenderer> TimeTillGiftDisplay;
    engine::Ref<FontRenderer> TimeTillEventEnd;
    std::vector<GiftType> AllGifts;
    std::vector<engine::Ref<MeshButton>> AllGiftButtons;
    int32_t HolidayUpsellFrequency = 1;
    engine::Ref<MeshButton> backButton;
    /// What stands in an opened gift's place, in the order of the gifts; optional.
    std::vector<engine::Ref<engine::SceneObject>> openedMarks;

    /// The camera's position and look-at point for the current screen shape, in the world.
    engine::Vec3 CameraPosition(bool portrait) const;
    engine::Vec3 CameraLookat(bool portrait) const;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    engine::Routine ProcessGiftTimer();
    void ShowTimeLeftInEvent();
    void RefreshAllOpened();
    int32_t OpenedMask() const;

    static inline engine::Ref<HolidayMenu> inst;
    engine::RoutineHandle GiftTimerCo;
    bool buttonsBound = false;
    int32_t daysLeftShown = -1;
};
