#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine
class FontRenderer;
class MeshButton;

/// The activity world's mission stand: a booth at the start of the course whose board shows the run's mission and
/// reward. The board opens by itself until the player accepts the mission, and only then may the run begin; its
/// back button leaves for the world select. At most one stands in the world.
class VantoNewWorldEntrance final : public engine::Component {
public:
    static void Describe(engine::Type<VantoNewWorldEntrance>& type);

    /// After entering or reloading the activity world: moves the stand by `offset`, or drops it when its world
    /// is gone, then places one when there is none.
    static void ResetScene(const engine::Vec3& offset, bool spawnAtNextCP);
    static void ShowMissionStand(bool spawnAtNextCP);
    static VantoNewWorldEntrance* ActiveInstance();
    /// How far the board is open; 0 without a stand.
    static float InAmount();

    /// The mission and reward texts of the current run.
    void SetupTitle();
    void WorldButton();
    void BackButton();
    void AcceptButton();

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
    engine::Ref<FontRenderer> titleText, contentText, rewardText;
    float transitionSpeed = 1.8f;  ///< Blends a second.

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    void BlendMenu(bool near);
    void ShowScaled(engine::SceneObject* object, float amount, const engine::Vec3& scale) const;

    float m_worldButtonInAmount = 0.0f;
    float m_menuTransitionAmount = 0.0f;
    float gradientsAlpha = 0.0f;
    int32_t worldSpawnedIn = 0;
    bool hasComeIntoView = false;
    int32_t nextCheckPointDistance = 0;
    engine::Vec3 menuScale{1.0f}, buttonScale{1.0f};
};
