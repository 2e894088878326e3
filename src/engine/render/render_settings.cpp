/*
 * Registers the render settings under their member names and holds the one current set. Current
 * hands out a mutable reference, so a change made through it stays in force for later readers
 * until something changes it again.
 */
#include "engine/render/render_settings.h"

namespace engine {

void RenderSettings::Describe(Type<RenderSettings>& type) {
    type.Field("ambientSky", &RenderSettings::ambientSky)
        .Field("ambientEquator", &RenderSettings::ambientEquator)
        .Field("ambientGround", &RenderSettings::ambientGround)
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStart", &RenderSettings::fogStart)
        .Field("fogEnd", &RenderSettings::fogEnd)
        .Field("shadowStrength", &RenderSettings::shadowStrength)
        .Field("shadowDistance", &RenderSettings::shadowDistance)
        .Field("shadowColor", &RenderSettings::shadowColor)
        .Field("globalColoring", &RenderSettings::globalColoring)
        .Field("darkReduction", &RenderSettings::darkReduction)
        .Field("shadowResolution", &RenderSettings::shadowResolution)
        .Field("shadows", &RenderSettings::shadows);
}

RenderSettings& RenderSettings::Current() {
    // Built on the first call, with the defaults that the header gives its members.
    static RenderSettings current;
    return current;
}

}  // namespace engine
