#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"

class DeliveryTruck;
class FontRenderer;
class MeshButton;
class NamedUIElement;
class NumericCounter;

/// The screen that follows a death, and the owner of every interface element that pops in and out by rule. At a
/// death it decides the offers (a revive paid with coins first of all); every frame it counts them down once the
/// camera has arrived, ends the game when they are over, slides the end-game buttons in and animates the elements.
/// Offers whose screens are not built yet (adverts, prize machine, reminders) are never chosen, and their buttons
/// stay hidden.
class MainButtons final : public engine::Component {
public:
    /// One animated element: its rules, how far in it is, and where it rests.
    struct ButtonState {
        using ShouldBeVisible = bool (*)();
        using AnimationSpeed = float (*)(bool shouldBeVisible);
        ShouldBeVisible visibilityCheck = nullptr;
        AnimationSpeed animationSpeedCheck = nullptr;
        float visibility = 0.0f;  ///< 0 hidden, 1 fully in.
        float ensureVisibleUntilTime = 0.0f;
        engine::Vec3 initialPosition{0.0f};
        bool hasSetInitialPosition = false;
        engine::Vec3 defaultScale{1.0f};
        engine::Ref<NamedUIElement> namedUIElement;
    };

    static void Describe(engine::Type<MainButtons>& type);
    static MainButtons* Instance();

    /// Tags register themselves as they are created; only those present when the menu starts are animated.
    void AddNamedElement(NamedUIElement* element);
    /// The menu's frame on the game clock: the elements, then the end of the game.
    void UpdateUnscaled();
    void UpdateButtonStates(float dt);
    /// Chooses the offers of this death. `reviveRule` says whether a revive may be offered; it is asked once, and
    /// only while no revive has been used this run, since asking counts towards it.
    void ResetMenuButtons(bool (*reviveRule)());
    bool shouldMuteSoundForAd() const { return false; }
    /// Whether the lighting should dim the world: while an offer stands in front of it.
    bool shouldDarkenWorld() const;
    /// The gift truck is out and holds the camera: links wait, and the menu's buttons step aside.
    static bool DeliveryTruckStopsDeepLink() { return deliveryHoldsTheView && deliveryHoldsTheView(); }
    /// Starts a delivery from its beginning: when forced (a reward's coins), or when a gift is due and the menu's
    /// buttons may be pressed.
    void OpenFreeGift(bool forceOpen);
    /// The free-gift button.
    void FreeGiftButtonPressed();
    /// The collection says whether its truck holds the view.
    static inline bool (*deliveryHoldsTheView)() = nullptr;
    /// The truck is out (the coin counter of the activity world shows while it is).
    static inline bool deliveryTruckActiveSelf = false;

    /// The pop-in shape that every element of the game shares: x and y from their curves, z with x.
    engine::Vec3 GetScaleForInAmount(float inAmount) const;
    static float DefaultAnimationSpeed(bool shouldBeVisible) { return shouldBeVisible ? 2.0f : 5.0f; }
    /// 40 coins, and 20 more for every 50 points beyond 100.
    static int32_t GetReviveCoinCostForScore(int32_t score);
    int32_t currentReviveScoreCost() const;
    /// The camera is nearly at the menu, so its buttons may be pressed.
    static bool CanPressEndGameButton();
    static int32_t displayedCoins();
    /// The badge that this run unlocked (above 0), which it then shows on `preview`; -1 or 0 for none. The
    /// collection hands it in.
    static inline int32_t (*badgeUnlockedThisRun)(engine::SceneObject* preview) = nullptr;
    static inline void (*forgetUnlockedBadge)() = nullptr;

    bool shouldShowReviveMenu() const { return reviveMenuTimer > 0.0f; }
    void SetShouldShowReviveMenu(bool value) { reviveMenuTimer = value ? totalReviveCountDownTime : 0.0f; }
    bool shouldShowDoubleCoinsMenu() const { return doubleCoinsMenuTimer > 0.0f; }
    bool shouldShowAnyUpsellsBeforeGameOver() const {
        return reviveMenuTimer > 0.0f || shouldShowDoubleCoinsMenu() || shouldShowBadgeMenu;
    }
    const ButtonState* ReviveMenuState() const { return reviveMenuState; }
    const ButtonState* UnpauseState() const { return unpauseState; }
    const std::vector<ButtonState>& buttonTransforms() const { return states; }

    // Handlers bound to the buttons in the scene.
    void ContinueButtonPressed();
    void RestartGameOrUnloadChallenge();
    void PayForRevive();
    void SkipReviveMenuPressed();
    /// Declines the new badge: the shop no longer opens on it.
    void SkipBadgeUnlockMenuPressed();
    void ModeSelectButtonPressed();
    void SettingsButtonPressed();

    engine::Ref<engine::SceneObject> mainMenuCanvas;
    engine::Ref<engine::SceneObject> specialButtons;
    engine::Ref<engine::SceneObject> bottomButtons;
    engine::Ref<engine::SceneObject> costumeReminderButton;
    engine::Ref<engine::SceneObject> badgeUnlockPreview;  ///< Where the new badge of a run stands.
    engine::Ref<MeshButton> worldSelectButton;
    engine::Ref<MeshButton> freeGiftButton;
    engine::Ref<engine::SceneObject> deliveryTruck;  ///< The gift truck's object; switching it on starts a delivery.
    engine::Ref<NumericCounter> reviveMenuCounter;
    engine::Ref<engine::SceneObject> reviveMenuRadialCounter;  ///< Its x scale is the share of the offer left.
    engine::Ref<FontRenderer> reviveCost;
    std::vector<engine::Ref<engine::SceneObject>> reviveFromCoinsObjects;
    std::vector<engine::Ref<engine::SceneObject>> reviveFromVideoObjects;
    engine::Curve scaleCurveX, scaleCurveY, positionOffsetCurve;

    float reviveMenuTimer = 0.0f;           ///< Seconds left on the revive offer; above 0 means offered.
    float totalReviveCountDownTime = 5.0f;  ///< Seconds.
    float doubleCoinsMenuTimer = 0.0f;
    bool shouldShowBadgeMenu = false;
    bool shouldShowSetReminderMenuVar = false;  ///< The gift truck asks for the reminder offer (not built yet).
    int32_t coinsAtMainMenuReset = 0;
    int32_t revivedIndex = 0;  ///< 0 no revive this run, 1 with coins.
    float specialButtonsInAmount = 0.0f;
    float bottomButtonsInAmount = 0.0f;
    bool inputWasHeld = false;

private:
    void OnStart() override;

    void BindElements();
    void AnimateElement(ButtonState& state, float dt);
    void ActivateElement(ButtonState& state);
    void UpdateEndGameButtons();
    float MenuArrival() const;
    void CountDownRevive(float m, float dt);
    void EndGameWhenOffersAreOver();
    void SlideButtonGroups(float m, float dt);
    void PlaceBottomButtons();
    void OfferRevive();
    void ChooseFreeGift(bool challenge);
    void SendTheTruckHome();

    std::vector<engine::Ref<NamedUIElement>> namedUIElements;
    std::vector<ButtonState> states;
    ButtonState* reviveMenuState = nullptr;
    ButtonState* unpauseState = nullptr;
    bool bound = false;
};
