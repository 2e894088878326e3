#pragma once

#include "engine/scene/component.h"

// Not built yet: the edition controller. Only what the game controller asks of it so far, with neutral answers:
// no holiday, no activity, no consent view, and its buttons stay hidden.
class VantoControl final : public engine::Component {
public:
    static void Describe(engine::Type<VantoControl>&) {}

    /// Sets the title logo for the current language.
    void ChangeLogo() {}
    void isShowHolidayEntranceButon(bool /*show*/) {}
    bool isShowHolidayEntranceForPlaying() const { return false; }
    void isShowReplaykitButton(bool /*show*/) {}
    /// The consent panel is showing; world select waits for it.
    bool isShowedGDPRView() const { return false; }
    bool isAfterActivity() const { return false; }
    void RefreshSpotLight() {}

    bool isShowHolidayEntrance = false;
    engine::Ref<engine::SceneObject> HolidayEntranceButton;
    bool isMoving = false;  ///< The player has started walking this run.
    bool notNormalAnalytic = false;
    bool isActiveActivity = false;
    int startingPoint = 0;
    float startingTime = 0.0f;
};
