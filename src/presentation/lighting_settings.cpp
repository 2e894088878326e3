#include "presentation/lighting_settings.h"

#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_object.h"

namespace {

engine::Color Times(const engine::Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

}  // namespace

void LightingState::Describe(engine::Type<LightingState>& type) {
    type.Field("lightColour", &LightingState::lightColour)
        .Field("lightStrength", &LightingState::lightStrength)
        .Field("secondaryLightColour", &LightingState::secondaryLightColour)
        .Field("secondaryLightStrength", &LightingState::secondaryLightStrength)
        .Field("skyColor", &LightingState::skyColor)
        .Field("equatorColor", &LightingState::equatorColor)
        .Field("groundColor", &LightingState::groundColor)
        .Field("ambience", &LightingState::ambience)
        .Field("backgroundTopGradient", &LightingState::backgroundTopGradient)
        .Field("backgroundBottomGradient", &LightingState::backgroundBottomGradient)
        .Field("backgroundGroundColor", &LightingState::backgroundGroundColor)
        .Field("fogColor", &LightingState::fogColor)
        .Field("fogStartDistance", &LightingState::fogStartDistance)
        .Field("fogEndDistance", &LightingState::fogEndDistance)
        .Field("shadowStrength", &LightingState::shadowStrength)
        .Field("shadowDistance", &LightingState::shadowDistance)
        .Field("shadowColour", &LightingState::shadowColour)
        .Field("direction", &LightingState::direction);
}

void LightingSettings::Describe(engine::Type<LightingSettings>& type) {
    type.Field("directionalLight", &LightingSettings::directionalLight)
        .Field("secondaryLight", &LightingSettings::secondaryLight)
        .Field("skyMaterial", &LightingSettings::skyMaterial)
        .Field("look", &LightingSettings::look);
}

void LightingSettings::OnEnable() { Apply(look); }

void LightingSettings::OnFrame() { Apply(look); }

void LightingSettings::Apply(const LightingState& s) {
    m_currentState = s;
    if (engine::Light* sun = directionalLight.Get()) {
        sun->SetColor(s.lightColour);
        sun->SetIntensity(s.lightStrength);
        if (s.direction != engine::Vec3(0.0f)) sun->Owner().SetRotation(engine::math::LookRotation(s.direction));
    }
    if (engine::Light* fill = secondaryLight.Get()) {
        fill->SetColor(s.secondaryLightColour);
        fill->SetIntensity(s.secondaryLightStrength);
        if (fill->Owner().ActiveSelf() != (s.secondaryLightStrength > 0.0f))
            fill->Owner().SetActive(s.secondaryLightStrength > 0.0f);
    }
    engine::RenderSettings& air = engine::RenderSettings::Current();
    air.ambientSky = Times(s.skyColor, s.ambience);
    air.ambientEquator = Times(s.equatorColor, s.ambience);
    air.ambientGround = Times(s.groundColor, s.ambience);
    air.fog = s.fogColor.a > 0.0f;
    air.fogColor = s.fogColor;
    air.fogStart = s.fogStartDistance;
    air.fogEnd = s.fogEndDistance;
    air.shadowStrength = s.shadowStrength;
    air.shadowDistance = s.shadowDistance;
    air.shadowColor = s.shadowColour;
    if (skyMaterial) {
        skyMaterial->SetColor("_SkyColor", s.backgroundTopGradient);
        skyMaterial->SetColor("_HorizonColor", s.backgroundBottomGradient);
        skyMaterial->SetColor("_GroundColor", s.backgroundGroundColor);
    }
}
