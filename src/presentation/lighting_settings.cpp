/*
 * Works out the look of the world each frame and applies it to the render settings, the sky, two
 * lights and the particle effects. A tick clock, helped on by distance run, picks two neighbouring
 * weathers; each blends its four times of day, and the two results are blended into one
 * LightingState. Death, darkening and menu looks are then laid over that state before it is stored
 * and applied. The order in Tick matters, because each stage works on the result of the one
 * before. NightLight reads the stored state through the single registered LightingSettings.
 */
#include "presentation/lighting_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/world.h"
#include "presentation/camera/main_camera.h"

namespace {

using engine::Color;
using engine::Vec3;
namespace math = engine::math;

// Darkening aimed for while paused. With kDarkenDepth it takes away 0.333 * 0.5, so the sky
// gradients keep about 83% of their brightness.
constexpr float kPausedDarkness = 0.333f;
constexpr float kDarkenSpeed = 4.0f;       // Per second of game clock.
constexpr float kDarkenDepth = 0.5f;       // Of the light that a menu in front takes away.
constexpr int32_t kFirstWeatherSlots = 6;  // A new player's first runs are always in the first weather.
// Multiplies the weights both in the total and in the walk through them, so the odds stay those of
// the chances. Changing it still changes which weather a given slot gets, because the hash is
// reduced by the total.
constexpr int64_t kChanceScale = 2000;
// Stands in as the divisor when no weather length is set, so the slot number can still be worked
// out.
constexpr int64_t kFallbackSlotTicks = 100000;
constexpr int kDevWeatherSpeed = 10;  // Holding W runs the weather clock this much faster.
constexpr float kDeathTintIn = 0.2f;  // Seconds.
constexpr const char* kNightLightGlobal = "_NightLightAmount";
constexpr float kDeathTintOut = 0.1f;
// World preview amount above which an effect at rate zero is removed without waiting for its last
// particles.
constexpr float kFullyPreviewed = 0.9f;
// One tick is 100 nanoseconds.
constexpr int64_t kTicksPerMillisecond = 10000;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Color Lerp(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
// Leaves alpha as it is, unlike TimesAll, which scales it with the colour.
Color Times(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Color TimesAll(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a * f}; }

engine::Ref<LightingSettings> s_Instance;

// The quartic ease of the menus' blends, with no game to ask in tests.
float Ease(float t) { return Game::GetDistanceForTime(t); }

// Worked in double because a float cannot hold every whole number above 16,777,216, and tick
// counts soon pass that.
int64_t MinutesToTicks(float minutes) {
    return static_cast<int64_t>(static_cast<double>(minutes) * 60.0 * LightingSettings::kTicksPerSecond);
}

// The enabled flag is touched only when it changes, and a light being switched off keeps its last
// intensity. An object without a light is left alone.
void SwitchLight(engine::SceneObject& object, bool on, float intensity) {
    engine::Light* light = object.GetComponent<engine::Light>();
    if (!light) return;
    if (light->Enabled() != on) light->SetEnabled(on);
    if (on) light->SetIntensity(intensity);
}

}  // namespace

void LightingState::ParticleEffect::Describe(engine::Type<ParticleEffect>& type) {
    type.Field("rain", &ParticleEffect::rain)
        .Field("snow", &ParticleEffect::snow)
        .Field("dust", &ParticleEffect::dust)
        .Field("lava", &ParticleEffect::lava)
        .Field("birds", &ParticleEffect::birds)
        .Field("clouds", &ParticleEffect::clouds)
        .Field("citySounds", &ParticleEffect::citySounds)
        .Field("lavaSounds", &ParticleEffect::lavaSounds)
        .Field("groundFog", &ParticleEffect::groundFog)
        .Field("halloweenSounds", &ParticleEffect::halloweenSounds);
}

// The order of this table is a contract: Tick gives entry i of particleEffects the amount at index
// i, so 0 has to be the rain effect and 5 the clouds. An index out of range reads as 0, which
// means an effect beyond the table is never made.
float LightingState::ParticleEffect::Get(int index) const {
    const float* amounts[kCount] = {&rain,   &snow,       &dust,       &lava,      &birds,
                                    &clouds, &citySounds, &lavaSounds, &groundFog, &halloweenSounds};
    return index >= 0 && index < kCount ? *amounts[index] : 0.0f;
}

// Must list the amounts in the same order as Get, since Lerp reads through one and writes through
// the other; a mismatch would swap effects during blends. An index out of range is ignored.
void LightingState::ParticleEffect::Set(int index, float amount) {
    float* amounts[kCount] = {&rain,   &snow,       &dust,       &lava,      &birds,
                              &clouds, &citySounds, &lavaSounds, &groundFog, &halloweenSounds};
    if (index >= 0 && index < kCount) *amounts[index] = amount;
}

LightingState::ParticleEffect LightingState::ParticleEffect::Lerp(const ParticleEffect& a, const ParticleEffect& b,
                                                                  float t) {
    t = math::Clamp01(t);
    ParticleEffect out;
    // The leading :: is needed, as the member Lerp hides the free function of the same name. Rain
    // going from 0.2 to 1.0 at t = 0.25 comes out as 0.4.
    for (int i = 0; i < kCount; ++i) out.Set(i, ::Lerp(a.Get(i), b.Get(i), t));
    return out;
}

void LightingState::ScreenEffects::Describe(engine::Type<ScreenEffects>& type) {
    type.Field("chromaticAberration", &ScreenEffects::chromaticAberration)
        .Field("vignette", &ScreenEffects::vignette)
        .Field("vignetteRadius", &ScreenEffects::vignetteRadius)
        .Field("blur", &ScreenEffects::blur);
}

LightingState::ScreenEffects LightingState::ScreenEffects::Lerp(const ScreenEffects& a, const ScreenEffects& b,
                                                                float t) {
    t = math::Clamp01(t);
    // Values are matched to members by position, so this list has to follow the order in which
    // they are declared.
    return {::Lerp(a.chromaticAberration, b.chromaticAberration, t), ::Lerp(a.vignette, b.vignette, t),
            ::Lerp(a.vignetteRadius, b.vignetteRadius, t), ::Lerp(a.blur, b.blur, t)};
}

void LightingState::Describe(engine::Type<LightingState>& type) {
    type.Field("lightColour", &LightingState::lightColour)
        .Field("lightStrength", &LightingState::lightStrength)
        .Field("secondaryLightColour", &LightingState::secondaryLightColour)
        .Field("secondaryLightStrength", &LightingState::secondaryLightStrength)
        .Field("skyColor", &LightingState::skyColor)
        .Field("equatorColor", &LightingState::equatorColor)
        .Field("groundColor", &LightingState::groundColor)
        .Field("backgroundBottomGradient", &LightingState::backgroundBottomGradient)
        .Field("backgroundTopGradient", &LightingState::backgroundTopGradient)
        .Field("backgroundGroundColor", &LightingState::backgroundGroundColor)
        .Field("fogColor", &LightingState::fogColor)
        .Field("fogStartDistance", &LightingState::fogStartDistance)
        .Field("fogEndDistance", &LightingState::fogEndDistance)
        .Field("ambience", &LightingState::ambience)
        .Field("globalColoring", &LightingState::globalColoring)
        .Field("darkReduction", &LightingState::darkReduction)
        .Field("shadowStrength", &LightingState::shadowStrength)
        .Field("distantShadowness", &LightingState::distantShadowness)
        .Field("roadHeightOffset", &LightingState::roadHeightOffset)
        .Field("windowReflectiveness", &LightingState::windowReflectiveness)
        .Field("direction", &LightingState::direction)
        .Field("nightLightAmount", &LightingState::nightLightAmount)
        .Field("effect", &LightingState::effect)
        .Field("screenEffects", &LightingState::screenEffects)
        .Field("shadowDistance", &LightingState::shadowDistance)
        .Field("shadowColour", &LightingState::shadowColour);
}

LightingState LightingState::Zero() {
    LightingState z;
    // Alpha is 0 as well, and ApplyState reads a fog colour with no alpha as fog switched off.
    Color black{0.0f, 0.0f, 0.0f, 0.0f};
    z.lightColour = z.secondaryLightColour = z.skyColor = z.equatorColor = z.groundColor = black;
    z.backgroundBottomGradient = z.backgroundTopGradient = z.backgroundGroundColor = z.fogColor = black;
    z.globalColoring = z.shadowColour = black;
    z.lightStrength = z.secondaryLightStrength = z.fogStartDistance = z.fogEndDistance = z.ambience = 0.0f;
    z.shadowStrength = z.shadowDistance = 0.0f;
    return z;
}

// Outside 0 to 1 the nearer end is returned whole, so callers need not clamp t and a finished
// blend is exactly its target, free of rounding.
LightingState LightingState::Lerp(const LightingState& a, const LightingState& b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    // Each field has to be blended below. One left out would show its default during a blend and
    // jump to its authored value at either end.
    LightingState s;
    s.lightColour = ::Lerp(a.lightColour, b.lightColour, t);
    s.lightStrength = ::Lerp(a.lightStrength, b.lightStrength, t);
    s.secondaryLightColour = ::Lerp(a.secondaryLightColour, b.secondaryLightColour, t);
    s.secondaryLightStrength = ::Lerp(a.secondaryLightStrength, b.secondaryLightStrength, t);
    s.skyColor = ::Lerp(a.skyColor, b.skyColor, t);
    s.equatorColor = ::Lerp(a.equatorColor, b.equatorColor, t);
    s.groundColor = ::Lerp(a.groundColor, b.groundColor, t);
    s.backgroundBottomGradient = ::Lerp(a.backgroundBottomGradient, b.backgroundBottomGradient, t);
    s.backgroundTopGradient = ::Lerp(a.backgroundTopGradient, b.backgroundTopGradient, t);
    s.backgroundGroundColor = ::Lerp(a.backgroundGroundColor, b.backgroundGroundColor, t);
    s.fogColor = ::Lerp(a.fogColor, b.fogColor, t);
    s.fogStartDistance = ::Lerp(a.fogStartDistance, b.fogStartDistance, t);
    s.fogEndDistance = ::Lerp(a.fogEndDistance, b.fogEndDistance, t);
    s.ambience = ::Lerp(a.ambience, b.ambience, t);
    s.globalColoring = ::Lerp(a.globalColoring, b.globalColoring, t);
    s.darkReduction = ::Lerp(a.darkReduction, b.darkReduction, t);
    s.shadowStrength = ::Lerp(a.shadowStrength, b.shadowStrength, t);
    s.distantShadowness = ::Lerp(a.distantShadowness, b.distantShadowness, t);
    s.roadHeightOffset = ::Lerp(a.roadHeightOffset, b.roadHeightOffset, t);
    s.windowReflectiveness = ::Lerp(a.windowReflectiveness, b.windowReflectiveness, t);
    // The sun swings across the sky; a straight blend would dim it half-way through.
    s.direction = math::SlerpVector(a.direction, b.direction, t);
    s.nightLightAmount = ::Lerp(a.nightLightAmount, b.nightLightAmount, t);
    s.effect = ParticleEffect::Lerp(a.effect, b.effect, t);
    s.screenEffects = ScreenEffects::Lerp(a.screenEffects, b.screenEffects, t);
    s.shadowDistance = ::Lerp(a.shadowDistance, b.shadowDistance, t);
    s.shadowColour = ::Lerp(a.shadowColour, b.shadowColour, t);
    return s;
}

void LightingStateFile::Describe(engine::Type<LightingStateFile>& type) {
    type.Field("m_settings", &LightingStateFile::m_settings)
        .Field("gradientCycleTime", &LightingStateFile::gradientCycleTime)
        .Field("backgroundGroundColorGradient", &LightingStateFile::backgroundGroundColorGradient);
}

// Returns a copy, so the cycling ground colour never changes the authored settings. Without a
// positive cycle time or any gradient colours, the authored ground colour stands.
LightingState LightingStateFile::settings() const {
    LightingState s = m_settings;
    size_t n = backgroundGroundColorGradient.size();
    if (gradientCycleTime > 0.0f && n > 0) {
        // Position along the colour list: with 4 colours, an 8 second cycle and the time at 11,
        // the remainder is 3 and t is 1.5, half-way from colour 1 to colour 2.
        float t = std::fmod(engine::Time::time, gradientCycleTime) / gradientCycleTime * static_cast<float>(n);
        // The remainder guards against t rounding up to n itself. The same wrap on the next index
        // leads the last colour back to the first, so the cycle has no jump.
        size_t i = static_cast<size_t>(t) % n;
        s.backgroundGroundColor =
            ::Lerp(backgroundGroundColorGradient[i], backgroundGroundColorGradient[(i + 1) % n], t - std::floor(t));
    }
    return s;
}

void LightingSettings::Weather::Describe(engine::Type<Weather>& type) {
    type.Field("chance", &Weather::chance)
        .Field("morning", &Weather::morning)
        .Field("midday", &Weather::midday)
        .Field("afternoon", &Weather::afternoon)
        .Field("night", &Weather::night);
}

LightingState LightingSettings::Weather::GetStateForIndex(int32_t index, const Vec3& defaultDirection,
                                                          float applyShadowStrength) const {
    // Index 0 is midday, not morning; timeOfDayCycle has to be authored against this order.
    const LightingStateFile* looks[4] = {midday, afternoon, night, morning};
    // The remainder of a negative number is negative in C++, so it is shifted up and reduced
    // again: -1 gives 3, morning.
    const LightingStateFile* file = looks[((index % 4) + 4) % 4];
    LightingState s = file ? file->settings() : LightingState::Zero();
    // A zero direction means the look has no sun of its own: it follows the day's sun and has its
    // shadows scaled by the day's shadow curve. A look with a direction keeps both as authored.
    if (s.direction == Vec3(0.0f)) {
        s.direction = defaultDirection;
        s.shadowStrength *= applyShadowStrength;
    }
    return s;
}

LightingState LightingSettings::Weather::GetState(float t, const Vec3& defaultDirection,
                                                  float applyShadowStrength) const {
    float j = std::floor(t);
    int32_t index = static_cast<int32_t>(j);
    return LightingState::Lerp(GetStateForIndex(index, defaultDirection, applyShadowStrength),
                               GetStateForIndex(index + 1, defaultDirection, applyShadowStrength), t - j);
}

void LightingSettings::ParticleEffect::Describe(engine::Type<ParticleEffect>& type) {
    type.Field("effect", &ParticleEffect::effect);
}

void LightingSettings::Describe(engine::Type<LightingSettings>& type) {
    type.Field("directionalLight", &LightingSettings::directionalLight)
        .Field("secondaryLight", &LightingSettings::secondaryLight)
        .Field("skyMaterial", &LightingSettings::skyMaterial)
        .Field("postRenderedHudLighting", &LightingSettings::postRenderedHudLighting)
        .Field("startupSettings", &LightingSettings::startupSettings)
        .Field("shopCharacterSelectSettings", &LightingSettings::shopCharacterSelectSettings)
        .Field("launcherModeLighting", &LightingSettings::launcherModeLighting)
        .Field("minutesPerDay", &LightingSettings::minutesPerDay)
        .Field("minutesPerWeatherChange", &LightingSettings::minutesPerWeatherChange)
        .Field("metersPerWeatherChange", &LightingSettings::metersPerWeatherChange)
        .Field("weatherChangeLength", &LightingSettings::weatherChangeLength)
        .Field("timeOfDayCycle", &LightingSettings::timeOfDayCycle)
        .Field("sunDirectionCycle", &LightingSettings::sunDirectionCycle)
        .Field("shadowStrengthCycle", &LightingSettings::shadowStrengthCycle)
        .Field("lightZRotation", &LightingSettings::lightZRotation)
        .Field("particleEffects", &LightingSettings::particleEffects)
        .Field("screenEffectDuringZoomIn", &LightingSettings::screenEffectDuringZoomIn);
}

// Null while no LightingSettings is registered, so callers have to check.
LightingSettings* LightingSettings::Instance() { return s_Instance.Get(); }

engine::Light* LightingSettings::mainLight() {
    LightingSettings* director = Instance();
    return director ? director->directionalLight.Get() : nullptr;
}

// A path that does not load is skipped and the later ones move up, which matters because
// GetWeather treats the first entry as special. The pointers are only borrowed; nothing here frees
// them.
std::vector<const LightingSettings::Weather*> LightingSettings::LoadWeathers(const std::vector<std::string>& paths) {
    std::vector<const Weather*> out;
    for (const std::string& path : paths)
        if (const Weather* w = engine::Resources::Load<Weather>(path)) out.push_back(w);
    return out;
}

// A fixed hash, so a slot number gives the same weather each time it is asked and no history has
// to be stored. The sums are unsigned because they are meant to overflow, which would be undefined
// for signed numbers.
int32_t LightingSettings::IntegerNoise(int32_t n) {
    uint32_t u = static_cast<uint32_t>(n);
    u = u ^ (u >> 13);
    // The mask clears the sign bit, so the result is never negative and a remainder taken from it
    // is a valid draw. For n = 0 only the last constant is left, giving 1376312589.
    uint32_t hash = (u * (u * u * 60493u + 19990303u) + 1376312589u) & 0x7fffffffu;
    return static_cast<int32_t>(hash);
}

// A weighted draw that depends only on the slot number and the list, so neighbouring frames agree
// on the weather. An empty list gives nullptr, which GameplayStateAt turns into the zero state.
const LightingSettings::Weather* LightingSettings::GetWeather(const std::vector<const Weather*>& weathers,
                                                              int64_t weatherIndex) {
    if (weathers.empty()) return nullptr;
    if (weatherIndex >= 0 && weatherIndex < kFirstWeatherSlots) return weathers.front();
    int64_t total = 0;
    for (const Weather* w : weathers) total += static_cast<int64_t>(w->chance) * kChanceScale;
    // The slot number wraps to 32 bits, as the hash always has.
    int64_t r = total > 0 ? IntegerNoise(static_cast<int32_t>(static_cast<uint32_t>(weatherIndex))) % total : 0;
    // Each weather takes its share off the draw until it falls below zero. With chances 3 and 1
    // the total is 8000; a draw of 6500 leaves 500 after the first and -1500 after the second, so
    // the second is chosen.
    for (const Weather* w : weathers) {
        r -= static_cast<int64_t>(w->chance) * kChanceScale;
        if (r < 0) return w;
    }
    // Reached when the chances add up to zero: the draw is then 0 and no weather takes it below.
    return weathers.front();
}

// Two positions come from the clock. The time of day uses the weather ticks alone, while the
// weather slot also counts the distance ticks, so running far brings the next weather sooner
// without moving the sun.
LightingState LightingSettings::GameplayStateAt(int64_t weatherTicks,
                                                const std::vector<const Weather*>& weathers) const {
    int64_t day = MinutesToTicks(minutesPerDay);
    int64_t slot = MinutesToTicks(minutesPerWeatherChange);
    // Fraction of the day gone, 0 up to 1. Dividing in double keeps the precision that large tick
    // counts would lose in float.
    float f = day > 0 ? static_cast<float>(static_cast<double>(weatherTicks % day) / static_cast<double>(day)) : 0.0f;
    int64_t a = slot > 0 ? weatherTicks : 0;
    if (slot <= 0) slot = kFallbackSlotTicks;
    a += m_maxWeatherDistanceTicks;
    const Weather* w0 = GetWeather(weathers, a / slot);
    // The next slot is looked up as well, as the blend below moves towards it.
    const Weather* w1 = GetWeather(weathers, a / slot + 1);
    float c = timeOfDayCycle.Evaluate(f);
    engine::Quat sun = math::Euler(sunDirectionCycle.Evaluate(f), 0.0f, 0.0f) * math::Euler(0.0f, 0.0f, lightZRotation);
    // With no rotation the light points straight down; the cycle tips it about x and
    // lightZRotation leans it.
    Vec3 sunDirection = sun * Vec3(0.0f, -1.0f, 0.0f);
    float shadow = shadowStrengthCycle.Evaluate(f);
    LightingState l0 = w0 ? w0->GetState(c, sunDirection, shadow) : LightingState::Zero();
    LightingState l1 = w1 ? w1->GetState(c, sunDirection, shadow) : LightingState::Zero();
    float within = static_cast<float>(static_cast<double>(a % slot) / static_cast<double>(slot));
    // weatherChangeLength is a fraction of the slot, and the change happens at the slot's start.
    // At 0.25, an eighth of the way in is half changed, and from a quarter on the next weather is
    // fully there. It is the first weather of the following slot, so nothing jumps at the
    // boundary. At a length of 0 the weather switches at once when the slot ends.
    float u = weatherChangeLength != 0.0f ? math::Clamp01(within / weatherChangeLength) : 0.0f;
    return LightingState::Lerp(l0, l1, u);
}

LightingState LightingSettings::desiredGameplayState() {
    Game* game = Game::Instance();
    World* world = World::Instance();
    // The weathers are loaded only when the world changes, not each frame. With no world the list
    // is empty and the state starts from zero.
    if (world != m_weathersOf) {
        m_weathers = world ? LoadWeathers(world->weathers) : std::vector<const Weather*>{};
        m_weathersOf = world;
    }
    if (game && metersPerWeatherChange > 0.0f) {
        // Ticks a metre is worth, so that running metersPerWeatherChange moves the weather on by
        // about one slot.
        int64_t k = MinutesToTicks(minutesPerWeatherChange) / static_cast<int64_t>(metersPerWeatherChange);
        float z = MainCamera::InstancePos().z;
        // The fraction of z is added separately, so the weather also moves on between whole
        // metres.
        int64_t e = k * game->GetDistanceForWorldPosition(z) + static_cast<int64_t>(k * std::fmod(z, 1.0f));
        // This only ever rises here, so a position nearer the start does not turn the weather
        // back; it waits until the old furthest point is passed. Movement after the player has
        // died does not count.
        if (e >= m_maxWeatherDistanceTicks && !game->HasPlayerDied()) m_maxWeatherDistanceTicks = e;
    }
    LightingState state = GameplayStateAt(m_currentWeatherTicks, m_weathers);
    DeathTint(state);
    // Fully darkened gives 0.5 and paused about 0.83. Only the two sky gradients and the global
    // colouring are scaled, and the latter keeps its alpha.
    float g = 1.0f - kDarkenDepth * math::Clamp01(m_darkenWorldAmount);
    state.backgroundBottomGradient = TimesAll(state.backgroundBottomGradient, g);
    state.backgroundTopGradient = TimesAll(state.backgroundTopGradient, g);
    state.globalColoring = Times(state.globalColoring, g);
    return state;
}

void LightingSettings::DeathTint(LightingState& state) const {
    Game* game = Game::Instance();
    if (!game || !game->HasPlayerDied()) return;
    float s = game->timeSincePlayerLastDied();
    float z = game->deathCamera.zoomOutAtTime;
    if (s >= z) return;
    // Fades in after the death and out before the camera's zoom-out. With the zoom-out at 1 second
    // the weight is 0.5 at 0.1 s, 1 from 0.2 to 0.9 s, and 0.5 again at 0.95 s.
    float w = math::Clamp01(math::Clamp01(s / kDeathTintIn) * math::Clamp01((z - s) / kDeathTintOut));
    state.screenEffects = LightingState::ScreenEffects::Lerp(state.screenEffects, screenEffectDuringZoomIn, w);
}

// The render settings are written even when no LightingSettings exists; the sky and the lights
// need one. With changeEnvironmentalSettings false, the fog, the sky and the sun's direction stay
// as they are.
void LightingSettings::ApplyState(const LightingState& s, bool changeEnvironmentalSettings) {
    engine::RenderSettings& air = engine::RenderSettings::Current();
    air.ambientSky = Times(s.skyColor, s.ambience);
    air.ambientEquator = Times(s.equatorColor, s.ambience);
    air.ambientGround = Times(s.groundColor, s.ambience);
    air.globalColoring = s.globalColoring;
    air.darkReduction = s.darkReduction;
    air.shadowStrength = s.shadowStrength;
    air.shadowDistance = s.shadowDistance;
    air.shadowColor = s.shadowColour;
    // Lamps and their pools on the ground glow by this much.
    engine::Graphics::SetGlobalFloat(kNightLightGlobal, s.nightLightAmount);
    LightingSettings* director = Instance();
    if (changeEnvironmentalSettings) {
        air.fog = s.fogColor.a > 0.0f;
        air.fogColor = s.fogColor;
        air.fogStart = s.fogStartDistance;
        air.fogEnd = s.fogEndDistance;
        if (director && director->skyMaterial) {
            director->skyMaterial->SetColor("_SkyColor", s.backgroundTopGradient);
            director->skyMaterial->SetColor("_HorizonColor", s.backgroundBottomGradient);
            director->skyMaterial->SetColor("_GroundColor", s.backgroundGroundColor);
        }
    }
    if (!director) return;
    if (engine::Light* sun = director->directionalLight.Get()) {
        sun->SetColor(s.lightColour);
        sun->SetIntensity(s.lightStrength);
        // A zero vector gives no direction to look along, so the sun then keeps its rotation.
        if (changeEnvironmentalSettings && s.direction != Vec3(0.0f))
            sun->Owner().SetRotation(math::LookRotation(s.direction));
    }
    if (engine::Light* fill = director->secondaryLight.Get()) {
        fill->SetColor(s.secondaryLightColour);
        fill->SetIntensity(s.secondaryLightStrength);
        // A fill light with no strength has its whole object switched off, and SetActive is called
        // only when that changes.
        bool on = s.secondaryLightStrength > 0.0f;
        if (fill->Owner().ActiveSelf() != on) fill->Owner().SetActive(on);
    }
}

void LightingSettings::OnCreate() { s_Instance = this; }

void LightingSettings::OnDestroy() {
    // Clears the reference only if it is still this one, so destroying an older instance does not
    // unregister a newer one.
    if (s_Instance.Get() == this) s_Instance.Reset();
}

void LightingSettings::OnStart() { Tick(); }

void LightingSettings::OnFrame() { Tick(); }

// The clock and the darkening move first because the state is computed from them. Menu looks go in
// before the state is stored, so what NightLight reads is what was applied.
void LightingSettings::Tick() {
    AdvanceWeatherClock();
    UpdateDarkening();
    LightingState state = desiredGameplayState();
    ApplyMenuLooks(state);
    m_currentState = state;
    ApplyState(state, true);
    Game* game = Game::Instance();
    // Without a game the lighting still works, but the effects have to be skipped, as
    // UpdateParticleEffect uses the game without checking it.
    if (!game) return;
    // An effect is made with the parts of the world it was made in; in another world it is made afresh, so that the
    // town's birds do not fly on over the seaside when both worlds' weathers have birds.
    if (game->currentWorldType() != m_effectsWorld) {
        for (ParticleEffect& e : particleEffects) DestroyEffect(e);
        m_effectsWorld = game->currentWorldType();
    }
    for (size_t i = 0; i < particleEffects.size(); ++i)
        UpdateParticleEffect(particleEffects[i], state.effect.Get(static_cast<int>(i)));
}

void LightingSettings::AdvanceWeatherClock() {
    // Zero means not yet started: the clock begins at the time since the player first played, so
    // the weather carries on between sessions. The count is taken as ticks without conversion.
    if (m_currentWeatherTicks == 0) {
        Inventory& inventory = Inventory::Instance();
        if (inventory.StartedPlayingAtTime) m_currentWeatherTicks = inventory.StartedPlayingAtTime->TimeSince().count();
    }
    // Steps are rounded to whole milliseconds, so a frame of 16.67 ms adds 17 ms, or 170000 ticks.
    // The scaled delta makes the weather follow the speed of the game.
    int64_t step = static_cast<int64_t>(std::llround(static_cast<double>(engine::Time::deltaTime) * 1000.0));
    bool fast = engine::Engine::Exists() && engine::Engine::Instance().GetInput().GetKey(engine::Key::W);
    m_currentWeatherTicks += step * kTicksPerMillisecond * (fast ? kDevWeatherSpeed : 1);
}

void LightingSettings::UpdateDarkening() {
    Game* game = Game::Instance();
    float target = 0.0f;
    // Pausing comes before the menus, so a paused game gets the lighter dimming even with a menu
    // in front.
    if (game && game->IsPaused())
        target = kPausedDarkness;
    else if (game && menusDimTheWorld && menusDimTheWorld())
        target = 1.0f;
    // Uses unscaled time, so the fade goes on when the game's time is slowed or stopped. At 4 a
    // second, going from clear to fully dark takes a quarter of a second.
    float step = kDarkenSpeed * engine::Time::unscaledDeltaTime;
    float gap = target - m_darkenWorldAmount;
    // Lands on the target once it is within one step; otherwise the amount would swing to and fro
    // around it.
    m_darkenWorldAmount = std::fabs(gap) <= step ? target : m_darkenWorldAmount + (gap > 0.0f ? step : -step);
}

// Each look is blended over the result of those before it, so the later ones win where several are
// in: selection screens, launcher, world preview, sticker editor, and the opening view on top.
void LightingSettings::ApplyMenuLooks(LightingState& state) const {
    Game* game = Game::Instance();
    if (!game) return;
    float selection = game->anySelectionMenuInAmount();
    if (shopCharacterSelectSettings && selection > 0.0f)
        state = LightingState::Lerp(state, shopCharacterSelectSettings->settings(), Ease(selection));
    if (launcherModeLighting && game->launcherInAmount > 0.0f)
        state = LightingState::Lerp(state, launcherModeLighting->settings(), Ease(game->launcherInAmount));
    ApplyWorldPreview(state, *game);
    float m = game->stickerEditorMenuAmount;
    if (m > 0.0f) {
        // b rises over the first half of the menu's entry and h over the second, so b - h climbs
        // to 1 at the middle and falls back to 0.
        float b = math::Clamp01(2.0f * m), h = math::Clamp01(2.0f * (m - 0.5f));
        Color white{1.0f, 1.0f, 1.0f, 1.0f};
        state.backgroundBottomGradient = ::Lerp(state.backgroundBottomGradient, white, b);
        state.backgroundTopGradient = ::Lerp(state.backgroundTopGradient, white, b);
        state.backgroundGroundColor = ::Lerp(state.backgroundGroundColor, white, b);
        // Shadows vanish half-way and return by the end. At m = 0.25, b is 0.5 and h is 0, so half
        // the shadow is left and the global colouring is a quarter of the way to white. The sky
        // gradients stay white once b reaches 1.
        state.shadowStrength *= 1.0f - (b - h);
        state.globalColoring = ::Lerp(state.globalColoring, white, math::Clamp01((b - h) * 0.5f));
    }
    float startup = 1.0f - game->startupCameraTransitionOutAmount;
    if (startupSettings && startup > 0.0f) {
        // The opening view is lit alike in every world, but the air is the world's own: its clouds, birds and
        // sounds are those of its first weather, so they are still right when the view gives way to the run.
        LightingState look = startupSettings->settings();
        // With the same effects on both sides, the blend below leaves the amounts unchanged.
        look.effect = state.effect;
        state = LightingState::Lerp(state, look, Ease(startup));
    }
}

// The carousel lights each world as it would be at midday, but keeps the select screens' sun and shadow so the
// figure standing in front of it does not change with every world.
void LightingSettings::ApplyWorldPreview(LightingState& state, const Game& game) const {
    float amount = game.worldPreviewAmonut();
    LightingState look;
    // The hook fills the look and returns whether it has one; until it returns true the look must
    // not be used.
    if (amount <= 0.0f || !worldPreviewLook || !worldPreviewLook(look)) return;
    if (shopCharacterSelectSettings) {
        LightingState select = shopCharacterSelectSettings->settings();
        look.shadowStrength = select.shadowStrength;
        look.roadHeightOffset = select.roadHeightOffset;
        look.direction = select.direction;
    }
    state = LightingState::Lerp(state, look, Ease(amount));
}

// Carries one effect through its life: made when its rate first rises above zero, scaled each
// frame while it lives, and destroyed at zero once its particles are gone. A weather fading out
// therefore lets its last drops fall instead of cutting them off.
void LightingSettings::UpdateParticleEffect(ParticleEffect& e, float rate) {
    Game* game = Game::Instance();
    if (rate > 0.0f && !e.activeEffect && e.effect) {
        engine::SceneObject* root = game->rootTransform.Get();
        engine::SceneObject& made = Owner().GetScene()->Instantiate(e.effect->Root(), root);
        e.activeEffect = &made;
        std::vector<engine::ParticleSystem*> systems;
        made.GetComponentsInChildren(systems, true);
        e.activeParticleSystems.clear();
        for (engine::ParticleSystem* p : systems) e.activeParticleSystems.push_back(p);
        // The sound of the parts that belong in this world; a part kept to other worlds is switched off as it is made.
        e.activeAudioSource = made.GetComponentInChildren<engine::AudioSource>();
        // Recorded once, before any scaling, and kept when the effect is destroyed. Copies made
        // later come from the same template, so the rates are matched to the particle systems by
        // index.
        if (e.originalEmissionRates.empty())
            for (engine::ParticleSystem* p : systems) e.originalEmissionRates.push_back(p->EmissionRate());
    }
    engine::SceneObject* live = e.activeEffect.Get();
    if (!live) return;
    Vec3 at = live->LocalPosition();
    // Only z follows the camera, so the effect stays with the view along the run and keeps its own
    // x and y.
    live->SetLocalPosition({at.x, at.y, MainCamera::InstancePos().z});
    if (engine::AudioSource* audio = e.activeAudioSource.Get()) audio->volume = rate;
    bool anyLeft = false;
    for (size_t i = 0; i < e.activeParticleSystems.size(); ++i) {
        engine::ParticleSystem* p = e.activeParticleSystems[i].Get();
        if (!p) continue;
        float original = i < e.originalEmissionRates.size() ? e.originalEmissionRates[i] : p->EmissionRate();
        // Scales the recorded rate, not the current one, which would shrink again every frame: 40
        // at a rate of 0.5 is 20 however often this runs.
        p->SetEmissionRate(original * rate);
        p->SetEmissionEnabled(rate > 0.0f);
        anyLeft = anyLeft || p->ParticleCount() > 0;
    }
    // In a nearly full world preview the effect goes at once, with its particles still alive.
    if (rate <= 0.0f && (!anyLeft || game->worldPreviewAmonut() > kFullyPreviewed)) DestroyEffect(e);
}

// Does no harm to an effect that was never made. Resetting activeEffect is what lets
// UpdateParticleEffect make it again, while the template and the recorded rates stay.
void LightingSettings::DestroyEffect(ParticleEffect& e) {
    if (engine::SceneObject* live = e.activeEffect.Get()) Owner().GetScene()->Destroy(*live);
    e.activeEffect.Reset();
    e.activeParticleSystems.clear();
    e.activeAudioSource.Reset();
}

// Moves the live effects by an offset, particles included. One buffer large enough for any system
// is reused for them all.
void LightingSettings::OffsetEffects(const Vec3& offset) {
    std::array<engine::Particle, engine::ParticleSystem::kMaxParticles> buffer;
    for (ParticleEffect& e : particleEffects) {
        for (auto& ref : e.activeParticleSystems) {
            engine::ParticleSystem* p = ref.Get();
            // Particles simulated in world space do not follow their object, so they are moved one
            // by one. The others go along with the object below, and moving them here as well
            // would shift them twice.
            if (!p || !p->SimulatesInWorldSpace()) continue;
            size_t n = p->GetParticles(buffer);
            for (size_t i = 0; i < n; ++i) buffer[i].position += offset;
            // Only the first n entries belong to this system; the rest may be left from the one
            // before.
            p->SetParticles(std::span<const engine::Particle>(buffer.data(), n));
        }
        if (engine::SceneObject* live = e.activeEffect.Get()) live->SetPosition(live->Position() + offset);
    }
}

void NightLight::Describe(engine::Type<NightLight>& type) {
    type.Field("defaultIntensity", &NightLight::defaultIntensity);
}

void NightLight::OnFrame() {
    // The game always uses fewer shadows, so night lights stay off whatever the lighting asks.
    LightingSettings* director = LightingSettings::Instance();
    // With no LightingSettings the amount is 0, which switches the light off.
    float amount = director ? director->currentState().nightLightAmount : 0.0f;
    // Both factors count: an amount of 0.5 with a default intensity of 1.2 gives 0.6, while either
    // at zero, or the useLessShadows flag, turns the light off.
    bool on = !Game::useLessShadows && amount * defaultIntensity > 0.0f;
    SwitchLight(Owner(), on, amount * defaultIntensity);
}
