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
    Color ambientSky{0.62f, 0.72f, 0.90f, 1.0f};
    Color ambientEquator{0.58f, 0.56f, 0.60f, 1.0f};
    Color ambientGround{0.40f, 0.36f, 0.34f, 1.0f};

    bool fog = true;
    Color fogColor{0.78f, 0.88f, 0.98f, 1.0f};
    float fogStart = 30.0f;  ///< Units from the camera where fog begins.
    float fogEnd = 90.0f;    ///< Units from the camera where only fog is seen.

    float shadowStrength = 0.75f;                  ///< 0 no shadow, 1 the shadowed light is gone.
    float shadowDistance = 40.0f;                  ///< Units from the camera that shadows reach.
    Color shadowColor{0.55f, 0.60f, 0.85f, 1.0f};  ///< What the shadowed light is replaced by: a cool blue.
    int shadowResolution = 2048;                   ///< Pixels along a side of the shadow map.
};

}  // namespace engine
