#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "foundation/media_types.h"
#include "ui/text/translations.h"

namespace engine {
class Template;
}
class FontRenderer;
class Game;
class NumericCounter;
class PositionInFrontOfCamera;
namespace engine {
class SceneObject;
}

namespace gameplay {

class Ground;

/// The run's score and its display. In step-scoring worlds the points come from clean landings and completed
/// combos; timed worlds score the seconds alive in tenths; present worlds count presents apart and pay them out at
/// checkpoints. The saved best of the world rises the moment the score passes it. The display is a number in front
/// of the camera while walking, that moves into the end-of-run view after a death, with floating combo texts.
class Score final : public engine::Component {
public:
    static void Describe(engine::Type<Score>& type);

    /// The game's one score, or nullptr.
    static Score* Instance();

    int32_t score() const;
    /// Raises the saved best as the score passes it, except in timed worlds, which keep their best at the death.
    void SetScore(int32_t value);
    /// Seconds the player's figure has been alive while stepping; 0 without one.
    float totalGameTime() const;
    /// The score once the player has begun to step, else 0: what menus and prices read.
    static int32_t effectiveScore();
    /// What the score display counts: the score, except in a world that scores presents, where it also counts the
    /// presents the figure carries and those on their way to the drop, so that every present taken shows at once.
    /// A fall drops the presents still carried.
    int32_t shownScore() const;
    /// The world scores presents rather than steps or time.
    static bool CountsPresents();
    int32_t collectedScore() const { return m_collectedScore; }
    void SetCollectedScore(int32_t value) { m_collectedScore = value; }
    /// The present combo's worth: twice the main lane's present combo number, at most 10.
    static int32_t CollectedComboScore();
    bool IsNewBest() const { return isNewBest; }
    void MarkAsNewBest() { isNewBest = true; }
    bool hasReachedFullMenuSincePlayerDied() const { return m_hasReachedFullMenuSincePlayerDied; }

    /// One clean scoring step.
    void AddStep(int32_t value);
    /// A completed group of a combo: `value` points, with a text at `zPos` along the lane.
    void GiveCombo(int32_t value, int32_t comboNumber, float zPos);
    /// In speed-up worlds a completed group makes the walk faster instead of paying.
    FontRenderer* ShowSpeedupComboText(Ground* ground, int32_t comboNumber, const engine::Vec3& pos);
    /// A completed present combo: a text at `pos`, no points.
    void ShowComboText(Ground* ground, int32_t value, const engine::Vec3& pos);
    /// A new run: nothing scored and no best beaten yet.
    void ResetScore();
    void UpdateBestScoreText();
    bool shouldShowNewBest() const;
    float scaleWhenInMenu() const;
    const std::vector<engine::Ref<FontRenderer>>& comboTexts() const { return spawnedComboTexts; }
    /// 0 hidden .. 1 shown: the coin counter slides in while coins fly to it and for a moment after.
    float coinCounterInAmount() const { return m_coinCounterInAmount; }
    /// The rolling number that shows the score, or nullptr.
    NumericCounter* counter() const;
    /// A new run shows its score from where it stands, without rolling there.
    void ResetScoreCounter();

    float comboSoundVolume = 0.75f;

private:
    void OnCreate() override;
    void OnAfterFrame() override;
    FontRenderer* SpawnComboText(const TranslationReference& key, int32_t number, int32_t colourCombo,
                                 int32_t soundIndex);
    void PlayComboSound(int32_t index) const;
    /// Which form the display takes this frame.
    struct Form {
        bool menu = false;
        float a = 0.0f;  ///< How far into the menu: 0 the play view .. 1 the menu view.
        float f = 1.0f;  ///< Size factor of the score and its coins.
        float s = 0.0f;  ///< How far the camera has flown to the menu, past its first tenth: 0 .. 1.
    };
    void UpdateDisplay();
    Form ChooseForm(const ::Game& g);
    void UpdateCoinCounterInAmount(const ::Game& g);
    float StyleCounter(const ::Game& g, const Form& form, float m);
    void PlaceDisplay(float m, const engine::Vec3& forwardPush);
    void PlaceCoinCounter(float m, float f, float fontSize, const engine::Vec3& forwardPush);
    void PlaceBestText(float s);
    /// The icon beside the number that says what it counts, sized with the number and shown only with it.
    void ShowWhatCounts(float fontSize);
    /// A point of the end-of-run menu in the score's own frame, or the origin without a menu frame.
    engine::Vec3 InMenuFrame(const engine::SceneObject* point) const;

    int32_t m_score = 0;
    int32_t m_collectedScore = 0;
    bool isNewBest = false;
    bool bestWasZero = false;
    bool m_hasReachedFullMenuSincePlayerDied = false;
    float resetAtUnscaledTime = 0.0f;

    engine::Ref<NumericCounter> m_counter;  ///< Found among the children.
    engine::Ref<NumericCounter> scoreCounter;
    engine::Ref<FontRenderer> bestScoreText;
    // What the number counts where it is not points: presents, or a race's seconds. Children of the counter.
    engine::Ref<engine::SceneObject> presentIcon, timeIcon;
    float iconSizePerFontSize = 0.5f;  ///< The icons' scale for each unit of the number's height.
    /// Places the display for the play or the menu view; found among the parents when not authored. Without one
    /// the display hangs from the camera it is a child of.
    engine::Ref<PositionInFrontOfCamera> cameraPositioner;
    // The end-of-run menu's frame and the places of the score and the coin counter in it.
    engine::Ref<engine::SceneObject> menuTransform, menuFinalPosition, coinFinalPosition;
    engine::Ref<NumericCounter> coinCounter;
    engine::Ref<engine::SceneObject> coinCounterTransform;
    engine::Vec3 defaultCounterScale{1.0f};
    float coinCounterHeight = 0.0f;           ///< Local height of the coin counter when shown.
    float coinCounterOffscreenHeight = 1.0f;  ///< ... and when hidden.
    float m_coinCounterInAmount = 0.0f;
    float coinsLastWantedInAtTime = -1000.0f;  ///< Unscaled game clock.
    engine::Template* comboTextPrefab = nullptr;
    std::vector<engine::Ref<FontRenderer>> spawnedComboTexts;
    std::vector<SoundClip*> comboSounds;                 ///< By the size of the combo.
    float scaleWhenInGame = 0.2f;                        ///< Font size of the score while walking.
    engine::Vec3 screenPosWhenInGame{0.0f, 1.0f, 4.0f};  ///< From the camera, in its frame.
    engine::Vec3 screenPosWhenInGamePortrait{0.0f, 1.4f, 4.0f};
    engine::Vec3 screenPosWhenInMenu{0.0f, 0.6f, 4.0f};
};

/// A floating number that rises from where it was earned, flies to the score and adds its worth on arrival. It
/// pays at once when the player dies on the way.
class ScorePopup final : public engine::Component {
public:
    static void Describe(engine::Type<ScorePopup>& type);

    void StartPopup(const engine::Vec3& pos, int32_t worth);
    void Award();
    float GetEndTimeScale() const;
    /// Moves the pop-up on by `dt` seconds of the game clock.
    void Advance(float dt);
    bool hasAwardedPoints() const { return m_hasAwardedPoints; }

    engine::Curve scaleCurve, heightCurve, moveTowardsScoreCurve;
    float timeScale = 1.0f;
    float heightScale = 5.0f;

private:
    void OnFrame() override;

    engine::Vec3 startPos{0.0f};
    engine::Vec3 startScale{1.0f};
    float currentTime = 0.0f;
    bool m_hasAwardedPoints = false;
    int32_t worth = 0;
};

}  // namespace gameplay
