#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

enum class WorldType : int32_t;

namespace engine {
class Light;
class Material;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

/// Turns its object to face away from the camera, so a flat sign or sprite is always read from the front.
class FaceCamera final : public engine::Component {
public:
    static void Describe(engine::Type<FaceCamera>& type);

    float amount = 1.0f;  ///< 0 keeps the parent's turn, 1 faces fully.
    engine::Quat rotationOffset = engine::math::Identity();

private:
    void OnAfterFrame() override;
};

/// Turns its object with the sun: a glint or a shadow that must agree with the light.
class FaceTowardsTheLight final : public engine::Component {
public:
    static void Describe(engine::Type<FaceTowardsTheLight>&) {}

private:
    void OnStart() override;
    void OnFrame() override;

    engine::Ref<engine::Light> m_light;
};

/// Drifts on the game clock with a constant acceleration, whatever the time scale: a balloon, a leaf.
class MoveOverTime final : public engine::Component {
public:
    static void Describe(engine::Type<MoveOverTime>& type);

    engine::Vec3 movementSpeed{0.0f};  ///< Units a second at the start.
    engine::Vec3 acceleration{0.0f};   ///< Units a second a second.
    engine::Vec3 velocity{0.0f};

private:
    void OnEnable() override;
    void OnFrame() override;
};

/// Runs its object's particles on the game clock, so sparks keep flying while play is slowed or stopped, and
/// clears the effect away once it has burnt out.
class ParticleTimeUnscaled final : public engine::Component {
public:
    static void Describe(engine::Type<ParticleTimeUnscaled>& type);

    /// For authored events: stop and go once the last particle has died.
    void StopEmmitingAndDie();
    engine::ParticleSystem* particleSystem() const;

    bool killWhenDone = true;
    int32_t killAncestor = 0;  ///< How many parents up the object to destroy is.
    bool killWhenParticlesAreDead = false;

private:
    void OnCreate() override;
    void OnFrame() override;

    engine::Ref<engine::ParticleSystem> system;
};

/// How far an authored mesh's vertices may be moved; it does nothing by itself.
/// A one-off puff of particles: the object's particle system lets out `count` of them the moment it appears. Pair it
/// with a timed destruction so the effect goes once its particles have.
class ParticleBurst final : public engine::Component {
public:
    static void Describe(engine::Type<ParticleBurst>& type);

    int32_t count = 12;

private:
    void OnStart() override;
};

class MovableMeshVerts final : public engine::Component {
public:
    static void Describe(engine::Type<MovableMeshVerts>& type);
    float moveAmount = 0.0f;
};

/// Swaps a piece of scenery to its see-through materials while the figure walks behind it, fading in quickly and
/// out slowly.
class CutHoleIfInFrontOfCamera final : public engine::Component {
public:
    static void Describe(engine::Type<CutHoleIfInFrontOfCamera>&) {}

    /// Game clock time a hole was last cut around the figure.
    static float lastIntersectionAtTime;
    float onAmount() const { return m_onAmount; }

private:
    void OnStart() override;
    void OnAfterFrame() override;

    engine::Ref<engine::MeshRenderer> m_renderer;
    std::vector<engine::Material*> originalMaterials;
    std::vector<engine::Material*> newMaterials;
    float m_onAmount = 0.0f;  ///< 0..0.5.
};

/// Keeps a part of a weather effect to the worlds it belongs to: the gulls and the surf of the seaside course, the
/// dust and the crowd of the race track, the ash of the volcano. When the effect is made, the part stays only where
/// the world being played is listed (or, with `allBut`, where it is not) and is switched off everywhere else, so one
/// effect of the weather looks and sounds like the world it falls on.
class OnlyInWorlds final : public engine::Component {
public:
    static void Describe(engine::Type<OnlyInWorlds>& type);

    std::vector<WorldType> worlds;
    bool allBut = false;  ///< The part belongs everywhere except the listed worlds.

    bool BelongsIn(WorldType world) const;

private:
    void OnEnable() override;
};
