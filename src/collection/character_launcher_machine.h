#pragma once

#include "engine/scene/component.h"

// Not built yet: the prize machine. Only what the game controller and the main camera ask of it so far, with
// neutral answers: it never launches.
class CharacterLauncherMachine final : public engine::Component {
public:
    static void Describe(engine::Type<CharacterLauncherMachine>& type) {
        type.Field("finalCameraPosition", &CharacterLauncherMachine::finalCameraPosition);
    }

    /// Whether a player can get into the machine. Until they can, no button or text may send them to it.
    static constexpr bool CanBeEntered() { return false; }

    bool hasStartedLaunch = false;
    engine::Ref<engine::SceneObject> finalCameraPosition;
    float animatedAmountToFinalCamera = 0.0f;  ///< 0..1 toward the final camera.
};
