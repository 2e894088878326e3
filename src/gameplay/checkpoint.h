#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "foundation/media_types.h"

class FontRenderer;
class Game;

namespace gameplay {

/// The flag post at a checkpoint line. It lies flat until the player's best distance reaches it, then swings
/// upright in a quarter of a second, pays its coins (and in present worlds the presents collected since the last
/// one) and shows the distance, the word for checkpoint and the way to the next unlock. A gold checkpoint, one
/// walked as a single chain, flies its gold flag and pays the gold amount.
class Checkpoint final : public engine::Component {
public:
    static void Describe(engine::Type<Checkpoint>& type);

    /// Lies down and sets itself up again, as when a run restarts in place.
    void ResetCheckpoint();
    /// Where its coins fly from: the effects of its kind, else its flag.
    engine::Vec3 GetCoinPos() const;
    /// "450m", "1.05km", "2km"; in Chinese with its own units.
    static std::string DistanceText(int32_t distance, bool chinese);
    /// Coins paid by checkpoint number k of a world whose stretches grow one longer each time.
    static int32_t GrowingWorldCoins(int32_t checkpointNumber);

    /// How far beyond `distance` the next unlock stand of this world stands, into `outAhead`; true when one does.
    using UnlockAheadRule = bool (*)(int32_t distance, int32_t& outAhead);
    /// The unlock stands answer through this, set by the controller at start-up; without it none lies ahead.
    static inline UnlockAheadRule unlockAhead = nullptr;

    int32_t DistanceRequired() const { return distanceRequired; }
    float upRightAmount() const { return m_upRightAmount; }
    bool isGold() const { return m_isGold; }
    /// What reaching it sounds like: the world's own checkpoint sound when it names one, else the gold or the plain
    /// sound.
    SoundClip* ReachedSound() const;

    engine::Ref<FontRenderer> levelFont, checkPointFont, goalFont, collectedFont;
    engine::Ref<engine::SceneObject> rotateTransform;
    engine::Ref<engine::SceneObject> flag, flagGold;
    engine::Ref<engine::SceneObject> effects, effectsGold;
    SoundClip* triggerSound = nullptr;
    SoundClip* triggerSoundGold = nullptr;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    bool SetUp();
    void SetUpGoalText();
    void SetUpLevelText();
    void SetUpChallengeText(const Game& game);
    void StandUpAtOnce();
    void Reach();
    void PayPresents(float& textDelay);
    void Rise();
    void DuckGoalTextUnderMenu();

    bool m_isGold = false;
    bool isFirstUpdate = true;
    float m_upRightAmount = -1.0f;  ///< -1 lying, 0..1 rising, 1 upright.
    bool isThereAnUnlockAheadOfMe = false;
    int32_t distanceRequired = 0;
};

}  // namespace gameplay
