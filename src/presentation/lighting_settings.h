#pragma once

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "presentation/media_types.h"

namespace engine {
class Light;
}

/// One complete look of the light and the air: the sun and its fill, ambient from three directions, the sky's
/// colours, fog and shadow.
struct LightingState {
    static void Describe(engine::Type<LightingState>& type);

    engine::Color lightColour{1.0f, 0.95f, 0.85f, 1.0f};
    float lightStrength = 1.0f;
    engine::Color secondaryLightColour{0.75f, 0.85f, 1.0f, 1.0f};
    float secondaryLightStrength = 0.3f;                ///< The fill light is off at 0.
    engine::Color skyColor{0.44f, 0.49f, 0.62f, 1.0f};  ///< Ambient from above, times `ambience`.
    engine::Color equatorColor{0.40f, 0.40f, 0.46f, 1.0f};
    engine::Color groundColor{0.29f, 0.27f, 0.27f, 1.0f};
    float ambience = 1.0f;
    engine::Color backgroundTopGradient{0.35f, 0.68f, 0.96f, 1.0f};    ///< The sky straight up.
    engine::Color backgroundBottomGradient{0.8f, 0.91f, 0.98f, 1.0f};  ///< The sky at the horizon.
    engine::Color backgroundGroundColor{0.8f, 0.91f, 0.98f, 1.0f};
    engine::Color fogColor{0.8f, 0.91f, 0.98f, 1.0f};  ///< No fog when its alpha is 0.
    float fogStartDistance = 30.0f;                    ///< Units from the camera.
    float fogEndDistance = 90.0f;
    float shadowStrength = 0.8f;
    float shadowDistance = 40.0f;                           ///< Units from the camera that shadows reach.
    engine::Color shadowColour{0.66f, 0.72f, 0.94f, 1.0f};  ///< What the sun's light becomes in shadow.
    engine::Vec3 direction{0.0f};  ///< The way the sun shines; zero keeps the sun object's own.
};

/// The lighting director: works out the look of the light every frame and gives it to the lights, the air and the
/// sky. Not built yet: the day cycle, the weathers and the menus' own looks. Until they come the look is the one
/// authored here.
class LightingSettings final : public engine::Component {
public:
    static void Describe(engine::Type<LightingSettings>& type);

    const LightingState& currentState() const { return m_currentState; }
    /// Gives the look to the lights, the air and the sky.
    void Apply(const LightingState& state);

private:
    void OnEnable() override;
    void OnFrame() override;

    engine::Ref<engine::Light> directionalLight;
    engine::Ref<engine::Light> secondaryLight;
    MaterialAsset* skyMaterial = nullptr;
    LightingState look;
    LightingState m_currentState;
};
