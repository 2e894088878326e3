#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class AudioSource;
}

namespace gameplay {

class BiPed;
class Figure;

/// The Halloween world's monster: a figure put together from a character's slices that walks the street behind
/// the player, pressing its own button. It hurries when far behind and dawdles when close, by four curves of the
/// gap, faster the further the player has come past the start of the chase, and ends the run when its feet reach
/// the player's.
class MonsterBiped final : public engine::Component {
public:
    static void Describe(engine::Type<MonsterBiped>& type);
    MonsterBiped();
    ~MonsterBiped() override;

    static constexpr float kNoTarget = -100.0f;

    void SpawnBiped();
    void DestroyCharacter();

    BiPed* legs() const;
    /// How far into full speed the chase is: 0 at its start, 1 at full speed.
    float SpeedBlend(float playerZ) const;
    /// The wait between steps and the longest hold of a step for a gap, blended by `SpeedBlend`.
    float Wait(float gap, float blend) const;
    float Step(float gap, float blend) const;

    // Authored.
    std::vector<std::string> monstersToCreate;  ///< Catalogue names of the characters the monster is made of.
    engine::Curve stepCurve, stepCurveStart, waitCurve, waitCurveStart;
    int32_t distToStartChasing = 0;
    float distToFullSpeed = 100.0f;
    float tutorialXPos = 0.0f;
    engine::Ref<engine::AudioSource> startChaseSFX;

    // Run time.
    float timer = 0.0f;
    bool hasSteppedBefore = false;
    bool needReset = false;
    bool sfxHasBeenTriggered = false;
    bool allowAutoStep = true;
    float nextPointToLandAt = kNoTarget;
    engine::Vec3 spawnedPos{0.0f};
    float disallowWalkingUntilTime = -100.0f;

private:
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

    /// The world z where the chase begins.
    float ChaseStart() const;
    void Chase(BiPed& monster, BiPed& player, float gap, float blend);

    std::unique_ptr<Figure> m_figure;
};

}  // namespace gameplay
