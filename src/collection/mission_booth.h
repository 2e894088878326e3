#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class AudioSource;
class SceneObject;
class Template;
struct TypeInfo;
}  // namespace engine
class FontRenderer;
class MeshButton;

/// What every mission stand shares: a booth beside the path whose button comes up as the player nears it, and
/// a close-up board with the mission, its reward and an accept button, blended open while the in-game menu is
/// the stand's. The stands themselves decide where they go, what the board says and what its buttons do.
class MissionBooth : public engine::Component {
public:
    static void Describe(engine::Type<MissionBooth>& type);

    float menuTransitionAmount() const { return m_menuTransitionAmount; }
    float worldButtonInAmount() const { return m_worldButtonInAmount; }
    bool HasComeIntoView() const { return hasComeIntoView; }

    engine::Ref<engine::SceneObject> zoomedInMenu;
    engine::Ref<MeshButton> worldButton;
    engine::Ref<engine::SceneObject> gradients;
    engine::Ref<MeshButton> acceptButton;
    engine::Ref<engine::SceneObject> cameraOverride;
    engine::Ref<engine::SceneObject> spawnCharacterStandUnder;
    engine::Ref<engine::AudioSource> questAcceptAudio;
    engine::Ref<FontRenderer> rewardText;
    float transitionSpeed = 1.8f;  ///< Blends a second.

protected:
    /// A stand of `type` cloned from `prefab` at `position`, shown, with the world's large character stand under
    /// it; nothing (and the clone gone) when the template holds no such stand.
    static MissionBooth* Place(const engine::Template& prefab, const engine::Vec3& position, int32_t nextCheckPoint,
                               const engine::TypeInfo& type);

    /// At a new run: moves along by the level's shift and stays, or is destroyed when its world is no longer
    /// the selected one or a challenge has taken the level.
    bool StaysAfterReset(const engine::Vec3& offset);

    /// Whether the player walks within reach of the stand, alive and in play.
    bool PlayerIsNear() const;
    /// The first time the player is near, the day is kept, so that the next stand waits its turn.
    void StampWhenNear(bool near);
    /// Blends the board towards open while the stand's menu is up, and its button in while the player is near,
    /// unless `buttonHidden`.
    void BlendMenu(bool near, bool buttonHidden);
    /// Opens the board from the closed stand; false while it is not closed.
    bool OpenBoard();
    /// Closes the open board; false while it is not fully open.
    bool CloseBoard();

    int32_t worldSpawnedIn = 0;
    int32_t nextCheckPointDistance = 0;

private:
    void OnCreate() override;

    void ShowScaled(engine::SceneObject* object, float amount, const engine::Vec3& scale) const;

    float m_worldButtonInAmount = 0.0f;
    float m_menuTransitionAmount = 0.0f;
    float gradientsAlpha = 0.0f;
    bool hasComeIntoView = false;
    engine::Vec3 menuScale{1.0f}, buttonScale{1.0f};
};
