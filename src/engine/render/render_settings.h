#pragma once

#include "engine/math/math.h"
#include "engine/scene/type.h"

namespace engine {

/// The light and air of the scene: ambient, fog and shadows. One set is current; a camera's hooks may change it
/// before that camera draws, and the next camera sees the change.
struct RenderSettings {
    static void Describe(Type<RenderSettings>& type);
    static RenderSettings& Current();

    // Ambient from three directions, blended by how much a face looks up or down.
    Color ambientSky{0.44f, 0.49f, 0.62f, 1.0f};
    Color ambientEquator{0.40f, 0.40f, 0.46f, 1.0f};
    Color ambientGround{0.29f, 0.27f, 0.27f, 1.0f};

    bool fog = true;
    Color fogColor{0.80f, 0.91f, 0.98f, 1.0f};
    float fogStart = 30.0f;  ///< Units from the camera where fog begins.
    float fogEnd = 90.0f;    ///< Units from the camera where only fog is seen.

    float shadowStrength = 0.8f;                   ///< 0 no shadow, 1 the shadowed light is gone.
    float shadowDistance = 40.0f;                  ///< Units from the camera that shadows reach.
    Color shadowColor{0.66f, 0.72f, 0.94f, 1.0f};  ///< What the shadowed light is replaced by: a cool blue.
    int shadowResolution = 2048;                   ///< Pixels along a side of the shadow map.
    bool shadows = true;                           ///< Off draws no shadow map at all, whatever the lights ask.

    Color globalColoring{1.0f, 1.0f, 1.0f, 1.0f};  ///< Multiplies every lit colour: dusk, or a menu in front.
    float darkReduction = 0.0f;                    ///< 0..1: lifts the darkest colours towards the tint.
};

}  // namespace engine
