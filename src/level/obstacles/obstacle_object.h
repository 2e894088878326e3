#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/object.h"
#include "level/obstacles/obstacle.h"

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine
namespace gameplay {
class Crack;
class Foot;
}  // namespace gameplay
class ObstacleEffect;
class RandomSoundCollection;
class SeededRandom;

/// The live hazard in one joint: a geyser that warms up, fires in bursts and burns a figure standing over it, or a
/// web that catches a foot and stretches after it until it pulls free. Obstacle objects are plain objects kept on
/// a free list; the paving takes one for a joint, the chunk gives it a visual, and the joint's crack steps it every
/// frame and physics step and tells it when a foot lands on or leaves the joint.
class ObstacleObject {
public:
    static constexpr float kTotalShakeTime = 0.2f;      ///< Seconds a web shakes when it catches a foot.
    static constexpr float kShakeDisplacement = 0.06f;  ///< Units the web's base moves at the start of a shake.

    /// A fresh or recycled obstacle of that kind. Draws once from `random` to choose its stats when the kind has
    /// two or more, and not at all otherwise.
    static ObstacleObject* GetNewObstacle(const std::string& obstacle, SeededRandom& random);
    /// Back to the free list; nothing for nullptr.
    static void ReleaseObstacle(ObstacleObject* obj);
    /// Obstacles taken and not released, newest first.
    static size_t LiveCount();
    /// A new run: every live obstacle lets go of the feet it held, stops burning and is no longer filled. The
    /// obstacles move with their chunks, so the level's shift needs nothing of them.
    static void ResetScene(const engine::Vec3& offset);

    /// The firing settings in force, or nullptr when the kind has none for this joint.
    const Obstacle::Stats* Stats() const;
    bool IsBlocking() const { return blockTimer > 0.0f && !isFilled; }
    /// A revive filled the joint this obstacle killed in: it keeps its rhythm but never harms again.
    void Fill() { isFilled = true; }
    static float GetRandomWebStepPitch();
    void Init(Obstacle* obstacle);

    /// From the owning crack, once a frame.
    void FrameWork();
    /// From the owning crack, once a physics step, before the solve.
    void PhysicsStepWork();
    void SteppedOn(gameplay::Foot& foot);
    void SteppedOff(gameplay::Foot& foot);

    Obstacle* info = nullptr;
    gameplay::Crack* parentCrack = nullptr;
    engine::Ref<engine::SceneObject> visual;
    bool isFilled = false;
    int32_t statsIndex = 0;
    int32_t amountToFire = 0;
    float timer = 0.0f;       ///< Seconds to the next shot.
    float blockTimer = 0.0f;  ///< Seconds the joint stays blocked by flame.
    bool setup = false;

    // The web.
    std::array<gameplay::Foot*, 2> trackedFeet{};  ///< Held in the right (0) and left (1) strand.
    std::array<float, 2> attachTime{-1.0f, -1.0f};
    float shakeTime = 0.0f;

private:
    ObstacleObject* next = nullptr;

    void Setup();
    void CollectEffects();
    void PlaceAtJointCentre();
    ObstacleEffect* Effect(size_t index) const;
    engine::AudioSource* Source(size_t index) const;
    void StartAudio(size_t index) const;
    void Jitter(float amount);
    void SilenceAll();
    // The geyser (obstacle_geyser.cpp).
    void UpdateGeyserTiming();
    void FireShot(int32_t clipSize, float reloadTime, float rateOfFire, float projectileSpeed);
    void UpdateFlameSounds();
    void PushFallenBodies(float columnBack, float columnFront);
    void BurnFeetOverColumn(float columnBack, float columnFront);
    // The web (obstacle_web.cpp).
    void SetupWeb();
    bool IsHeldFoot(const gameplay::Foot* foot) const;
    void UpdateWeb();
    void PullStrand(size_t slot, gameplay::Foot& foot);
    void EaseStrandBack(size_t slot);
    void ShakeBase();

    std::vector<engine::Ref<ObstacleEffect>> particleSystems;
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    std::array<RandomSoundCollection*, 2> soundCollections{};
    engine::Vec3 originalPosition{0.0f};
    bool blockingLastFrame = false;
    bool warnedNoVisual = false;
    bool warnedNoStats = false;

    engine::Ref<engine::SceneObject> baseBone;
    std::array<engine::Ref<engine::SceneObject>, 2> attachments;
    std::array<engine::Vec3, 2> startPos{};
    std::array<engine::Vec3, 2> origPos{};
};
