#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

class FontRenderer;
class NumericCounter;

namespace gameplay {

class BiPed;
class Figure;
class InputRecording;

/// One opponent walking beside the player in a lane of its own (at negative x). In a challenge it replays the
/// opponent's recorded run; on the race track without a challenge a small automatic player walks it, pressing with
/// a little random timing and aiming its feet past the joints. Made by `WendleChallenges`, which puts it at the
/// character spawn position every frame.
class ChallengerBiped final : public engine::Component {
public:
    static void Describe(engine::Type<ChallengerBiped>& type);
    ~ChallengerBiped() override;

    /// The street around the player is built, this opponent is wanted, and in a challenge it has a run to replay.
    bool CanSpawn() const;
    /// Builds the figure when it may and none exists.
    void SpawnBiped();
    void DestroyCharacter();
    /// No challenge is loaded: the automatic player walks it.
    bool IsControlledByAI() const;
    /// A copy of this opponent's run from the current challenge; nullptr without one.
    std::unique_ptr<InputRecording> desiredInputRecording() const;
    /// The opponent's result, at least 0; in tenths of a second on a timed world.
    int32_t bestScore() const;

    BiPed* legs() const;
    Figure* figure() const { return m_figure.get(); }

    int32_t opponentIndex = 0;
    engine::Vec3 spawnedPos{0.0f};
    bool needReset = false;
    float nextPointToLandAt = kNoTarget;  ///< The automatic player's aim for the lifted foot; kNoTarget for none.
    float stepTimer = 0.0f;               ///< The automatic player's clock, seconds of physics time.

    static constexpr float kNoTarget = -100.0f;

    // The floating score tag of a loaded challenge: the opponent's rolling score, its name and an arrow down to
    // the figure, drawn above its lane.
    engine::Ref<NumericCounter> counter;
    engine::Ref<FontRenderer> nameTag, arrow;
    float currentNameTagWorldX = kTagUnset;  ///< The tag's smoothed z along the street; kTagUnset or less for none.
    float currentNameTagWorldXVelocity = 0.0f;
    static constexpr float kTagUnset = -10.0f;

    /// What the tag asks of the menus, handed in by them at start-up: how far the pause menu's unpause button is
    /// shown (the tag shrinks away behind it), and whether the end-of-run menu's canvas is up. Without menus, 0 and
    /// false.
    static inline float (*unpauseVisibility)() = nullptr;
    static inline bool (*menuCanvasActive)() = nullptr;
    /// Where the best opponent's score settles in the end-of-run menu: below the player's own, at the scale of the
    /// player's (`scale`); `fallback` without a score.
    static engine::Vec3 MenuScorePosition(const engine::Vec3& fallback, float& scale);

private:
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;
    void OnAfterFrame() override;
    void CreateScoreTag();
    void DestroyScoreTag();
    void StepAutomaticPlayer(BiPed& legs);
    void SetCutoutOnRenderers(float amount);
    void TurnArrow(FontRenderer& arrow, float tagZ) const;
    void AimPastTheJoints(BiPed& legs);

    std::unique_ptr<Figure> m_figure;
};

}  // namespace gameplay
