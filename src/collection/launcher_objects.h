#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace engine {
class Animator;
}

/// The prize machine's stage: the launchers, children named "Launcher...", which its animation swings in to strike
/// the figure. It tells its animator which rarity the wheel chose (the integer "LaunchType") and passes on the
/// strike, a camera shake and a short stop of time from the launchers' timeline.
class LauncherObjects final : public engine::Component {
public:
    static void Describe(engine::Type<LauncherObjects>& type);

    /// The wheel's rarity as launch type index + 1; 0 for none.
    int32_t selectedType() const { return m_selectedType; }
    /// Stores the value and hands it to the animator once that is ready for it.
    void SetSelectedType(int32_t value);

    void HitPlayer();
    void CameraShake(float startRadius);
    void StopTime(float forSeconds);

    engine::Ref<engine::SceneObject> cameraLookat;
    engine::Ref<engine::SceneObject> cameraPosition;

private:
    void OnEnable() override;
    void OnDisable() override;
    void ResetLaunchers();

    int32_t m_selectedType = 0;
    engine::Ref<engine::Animator> animator;
};
