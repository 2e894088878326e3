#pragma once

// Behaviours of the engine's test scene: a chain hung from a block that swings from side to side, in a small lit
// square of pavement. Arrow keys, or a drag, push the block further; the chain knocks when it strikes.

#include "engine/audio/audio_clip.h"
#include "engine/render/render_settings.h"
#include "engine/scene/component.h"

namespace engine {
class RigidBody;
class AudioSource;
}  // namespace engine

namespace app {

/// Gives the scene its light and air when it starts.
class SceneAir final : public engine::Component {
public:
    static void Describe(engine::Type<SceneAir>& type);

    engine::RenderSettings settings;

private:
    void OnEnable() override;
};

/// Carries its kinematic body back and forth along x, bobbing twice a swing so that what hangs from it lifts and
/// strikes the ground; the arrow keys and a sideways drag push it further.
class SwingingAnchor final : public engine::Component {
public:
    static void Describe(engine::Type<SwingingAnchor>& type);

private:
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    float amplitude = 2.0f;  ///< Units either side of where it starts.
    float period = 4.0f;     ///< Seconds for a swing there and back.
    float bob = 0.0f;        ///< Units up and down from where it starts.
    float pushSpeed = 3.0f;  ///< Units a second that a held arrow key or a drag adds.
    float reach = 4.0f;      ///< Units the push may take it from its start.

    engine::Vec3 start{0.0f};
    float phase = 0.0f;  ///< Seconds into the swing.
    float push = 0.0f;   ///< Units added by the player.
    float pushVelocity = 0.0f;
    float lastPointerX = -1.0f;
};

/// Plays a knock when its body strikes something hard enough, louder the harder it hits.
class ImpactSound final : public engine::Component {
public:
    static void Describe(engine::Type<ImpactSound>& type);

    /// Knocks played so far.
    int Knocks() const { return knocks; }

private:
    void OnContactBegin(const engine::Contact& contact) override;

    engine::AudioClip* clip = nullptr;
    float minimumSpeed = 0.6f;  ///< Units a second of closing speed below which nothing is heard.
    float speedForFullVolume = 4.0f;
    int knocks = 0;
};

/// Registers these behaviours with the type registry.
void RegisterEngineTestSceneTypes();

}  // namespace app
