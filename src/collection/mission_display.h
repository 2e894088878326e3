#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "foundation/date_time.h"
#include "ui/text/translations.h"

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine
class FontRenderer;
class FontRendererExtended;
class MeshButton;
class MissionController;
class NumericCounter;

/// The mission toast: a panel of the play screen with the active mission's sentence and a rolling count of what
/// remains. It pops in at the start of a run when there is news, stays up while paused, shows a tick when the
/// mission is done and then pays its coins, which fly to the counter.
class MissionDisplay final : public engine::Component {
public:
    /// The words around the counter's number: the counter text split at its braces. A piece the text lacks is
    /// empty and hidden.
    struct CounterPieces {
        std::string pre, post;
        bool showPre = false, showPost = false;
    };

    static void Describe(engine::Type<MissionDisplay>& type);
    static CounterPieces SplitCounterText(std::string_view text);

    /// Shows the tick and pays `reward` coins about a second later.
    void TriggerCompleted(int32_t reward);
    bool IsOnScreen() const { return currScale > 0.0f; }
    /// Where the reward's coin starts: in front of the camera, on the way to the tick.
    engine::Vec3 CoinSpawnPoint() const;
    /// The cancel button: drops the active mission without reward.
    void CancelQuest();

    bool ShowingCompleted() const { return showCompleted; }
    int32_t CoinsStillToPay() const { return completedReward; }
    const CounterPieces& counterPieces() const { return pieces; }

    engine::Ref<FontRendererExtended> toastBody;
    engine::Ref<NumericCounter> counter;
    TranslationReference counterTranslation;
    engine::Ref<FontRenderer> preCounter, postCounter;
    engine::Ref<engine::SceneObject> counterContainer;
    engine::Ref<FontRenderer> wrongWorld;
    engine::Ref<engine::SceneObject> questTick;
    engine::Color toastColour{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color completedColour{1.0f, 0.85f, 0.25f, 1.0f};
    engine::Ref<engine::AudioSource> toastNormalAudio, toastCompleteAudio;
    engine::Ref<MeshButton> cancelQuest;
    float tickSize = 0.1f;
    float tickTimeStart = 0.65f, tickTimeFull = 0.55f;  ///< Fractions of the completion time.
    float minSecToWaitForProgress = 20.0f;              ///< Seconds between two progress toasts.
    float maxSecToWaitForToast = 120.0f;                ///< Seconds after which the toast shows without news.
    float onScreenTime = 2.75f;                         ///< Seconds of one toast.
    float OnScreenCompleteTime = 1.5f;                  ///< Seconds of the completion display.
    float zoomSpeed = 1.0f / 15.0f;                     ///< Change of the toast's scale a frame.

private:
    void OnCreate() override;
    void OnAfterFrame() override;

    void TrackMission(const MissionController& mission);
    void SetUpToast(const MissionController& mission);
    void LayOutCounter();
    void DeadStep();
    void PausedStep();
    void InGameStep();
    void CompletionStep();
    void EmptyStep();
    void PayReward(int32_t coins);
    void ScaleToast();
    static void Show(engine::SceneObject* object, bool shown);

    bool trackingMission = false;
    bool showCompleted = false;
    bool shownAfterStep = false;
    int32_t lastUpdateIndex = -1, lastUpdateCheckPointIndex = -1;
    float cooldownTime = 0.0f;
    float currScale = 0.0f, tickScale = 0.0f;
    DateTime lastShownProgress, lastShownToast;
    bool reShowDisplay = false;
    int32_t completedReward = 0;
    std::string counterText;
    CounterPieces pieces;
    engine::Vec3 authoredScale{1.0f};
};
