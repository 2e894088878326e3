#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class SceneObject;
}
class FontRenderer;
class MeshButton;
class NumericCounter;

/// What the end of an activity run shows in place of the ordinary end-of-run buttons: won or failed, the presents
/// the run earned with a video that doubles them, the plays left with a button to go again, and after a death or a
/// failed mission a five-second revive count-down with its video button. The end-of-run menu drives it every frame;
/// its buttons are bound in its template.
class VantoActivityEndView final : public engine::Component {
public:
    static void Describe(engine::Type<VantoActivityEndView>& type);

    /// A new activity run: the double offer again, no replay, nothing reported yet.
    void reset();
    /// The end-of-run menu's offer group: shown or not, and how far it has scaled in.
    void RefreshSpecialButtons(bool isShow, float scaleInAmount);
    /// The revive count-down's frame.
    void updateReviveMenuCounter();
    /// Starts the revive count-down.
    void showReviveMenu(bool isMissionFail);
    bool IsCountDownShowing() const;

    void RefreshEndViewWinOrFailTitle(bool isWon);
    void isShowWatchAdForDouble(bool isShow);
    void RefreshReplaykitButton(bool isShow);
    void isShowFreeGift(bool isShow);
    void RefreshEndViewTitle(bool isWin);

    // Buttons.
    void watchAdForDouble();
    void watchAdForRevive();
    void SkipReviveMenuPressed();
    void AcceptButton();
    void IsInWorldSelect();
    void IsInCharacterSelect();
    void ModeSelectButtonPressed();
    void WinAPrizeButtonPressed();
    void openFreeGift();
    void ReplaykitShow();

    engine::Ref<engine::SceneObject> bottomButtons, specialButtons, reviveButtons;
    engine::Ref<MeshButton> watchAdForReviveButton, watchAdForDoubleButton, freeGiftButton, acceptButton;
    bool isClickWatchAdForDouble = false;
    engine::Ref<NumericCounter> reviveMenuCounter;
    engine::Ref<engine::SceneObject> reviveMenuRadialCounter;
    float reviveMenuTimer = 0.0f;           ///< Seconds left on the count-down.
    float totalReviveCountDownTime = 5.0f;  ///< Seconds.
    engine::Ref<FontRenderer> endViewTitleWin, endViewTitleFail, hightHeelledCount, reviveTitle, reviveContent,
        playCount;
    engine::Ref<engine::SceneObject> replayKitObj;
    bool isFailed = false;

private:
    void Pair(const char* key, const char* value) const;
    engine::SceneObject* CountDownPanel() const;
};
