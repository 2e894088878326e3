#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "foundation/media_types.h"

enum class WorldType : int32_t;

class Game;

namespace engine {
class Light;
class ParticleSystem;
class Template;
class AudioSource;
}  // namespace engine

/// One complete look of the light and the air: the sun and its fill, ambient from three directions, the sky's
/// colours, fog, shadow, the tint over everything and how much of each weather effect is in the air.
struct LightingState {
    /// Amounts, 0..1, of the ten weather effects, in the order of the director's effect templates.
    struct ParticleEffect {
        static constexpr int kCount = 10;
        static void Describe(engine::Type<ParticleEffect>& type);
        /// Per amount, with t clamped to 0..1.
        static ParticleEffect Lerp(const ParticleEffect& a, const ParticleEffect& b, float t);
        /// 0 outside 0..9.
        float Get(int index) const;
        /// Does nothing outside 0..9.
        void Set(int index, float amount);

        float rain = 0.0f, snow = 0.0f, dust = 0.0f, lava = 0.0f, birds = 0.0f, clouds = 0.0f, citySounds = 0.0f,
              lavaSounds = 0.0f, groundFog = 0.0f, halloweenSounds = 0.0f;
    };
    /// What the overlay camera's screen pass does to the picture.
    struct ScreenEffects {
        static void Describe(engine::Type<ScreenEffects>& type);
        static ScreenEffects Lerp(const ScreenEffects& a, const ScreenEffects& b, float t);
        float chromaticAberration = 0.0f, vignette = 0.0f, vignetteRadius = 0.0f, blur = 0.0f;
    };

    static void Describe(engine::Type<LightingState>& type);
    /// `a` at t <= 0, `b` at t >= 1, else every field blended; the sun's direction turns rather than shortens.
    static LightingState Lerp(const LightingState& a, const LightingState& b, float t);
    /// The look of a missing file: everything zero, which is black.
    static LightingState Zero();

    engine::Color lightColour{1.0f, 0.95f, 0.85f, 1.0f};
    float lightStrength = 1.0f;
    engine::Color secondaryLightColour{0.75f, 0.85f, 1.0f, 1.0f};
    float secondaryLightStrength = 0.3f;                ///< The fill light is off at 0.
    engine::Color skyColor{0.44f, 0.49f, 0.62f, 1.0f};  ///< Ambient from above, times `ambience`.
    engine::Color equatorColor{0.40f, 0.40f, 0.46f, 1.0f};
    engine::Color groundColor{0.29f, 0.27f, 0.27f, 1.0f};
    engine::Color backgroundBottomGradient{0.8f, 0.91f, 0.98f, 1.0f};  ///< The sky at the horizon.
    engine::Color backgroundTopGradient{0.35f, 0.68f, 0.96f, 1.0f};    ///< The sky straight up.
    engine::Color backgroundGroundColor{0.8f, 0.91f, 0.98f, 1.0f};
    engine::Color fogColor{0.8f, 0.91f, 0.98f, 1.0f};  ///< No fog when its alpha is 0.
    float fogStartDistance = 30.0f;                    ///< Units from the camera.
    float fogEndDistance = 90.0f;
    float ambience = 1.0f;
    engine::Color globalColoring{1.0f, 1.0f, 1.0f, 1.0f};  ///< Multiplies everything drawn; keep it near white.
    float darkReduction = 0.0f;                            ///< Lifts the darks towards white, 0..1.
    float shadowStrength = 0.8f;
    float distantShadowness = 0.0f;
    float roadHeightOffset = 0.0f;  ///< Units the sky's horizon is raised.
    float windowReflectiveness = 0.0f;
    engine::Vec3 direction{0.0f};   ///< The way the sun shines; zero takes the day's sun.
    float nightLightAmount = 0.0f;  ///< 0..1: how much the street lamps glow.
    ParticleEffect effect;
    ScreenEffects screenEffects;
    float shadowDistance = 40.0f;                           ///< Units from the camera that shadows reach.
    engine::Color shadowColour{0.66f, 0.72f, 0.94f, 1.0f};  ///< What the sun's light becomes in shadow.
};

/// An authored look, kept in its own file so that weathers and menus can share it.
class LightingStateFile final : public engine::Asset {
public:
    static void Describe(engine::Type<LightingStateFile>& type);
    /// The look; with a `gradientCycleTime` the ground colour of the sky walks along its gradient with game time.
    LightingState settings() const;

    LightingState m_settings;
    float gradientCycleTime = 0.0f;                            ///< Seconds; 0 keeps the ground colour still.
    std::vector<engine::Color> backgroundGroundColorGradient;  ///< Evenly spaced colours, wrapping round.
};

/// The lighting director: works out the look of the light every frame, from the day, the weather of this stretch
/// of time and street, the death zoom and the menus in front, and gives it to the lights, the air and the sky.
class LightingSettings final : public engine::Component {
public:
    /// One weather of a world: its four looks of the day and how often it comes.
    class Weather final : public engine::Asset {
    public:
        static void Describe(engine::Type<Weather>& type);
        /// The look of a day position: 0 midday, 1 afternoon, 2 night, 3 morning, 4 midday again.
        LightingState GetState(float t, const engine::Vec3& defaultDirection, float applyShadowStrength) const;
        LightingState GetStateForIndex(int32_t index, const engine::Vec3& defaultDirection,
                                       float applyShadowStrength) const;

        int32_t chance = 10;  ///< Weight among the world's weathers.
        LightingStateFile* morning = nullptr;
        LightingStateFile* midday = nullptr;
        LightingStateFile* afternoon = nullptr;
        LightingStateFile* night = nullptr;
    };

    /// A weather effect: rain, snow, birds, a town's hum. Made from its template while its amount is above 0.
    struct ParticleEffect {
        static void Describe(engine::Type<ParticleEffect>& type);
        engine::Template* effect = nullptr;
        engine::Ref<engine::SceneObject> activeEffect;
        std::vector<float> originalEmissionRates;
        std::vector<engine::Ref<engine::ParticleSystem>> activeParticleSystems;
        engine::Ref<engine::AudioSource> activeAudioSource;
    };

    static constexpr int64_t kTicksPerSecond = 10'000'000;

    static void Describe(engine::Type<LightingSettings>& type);
    static LightingSettings* Instance();
    static engine::Light* mainLight();

    /// The weathers a world lists, loaded by resource path; missing ones are left out.
    static std::vector<const Weather*> LoadWeathers(const std::vector<std::string>& paths);
    /// The weather of a time slot: the first six slots always the first weather, then one chosen by a hash of
    /// the slot weighted by chance, so the same slot always brings the same weather. Null with no weathers.
    static const Weather* GetWeather(const std::vector<const Weather*>& weathers, int64_t weatherIndex);
    /// The hash behind the choice.
    static int32_t IntegerNoise(int32_t n);

    /// The run's look at a point of the weather clock, before menus and darkening.
    LightingState GameplayStateAt(int64_t weatherTicks, const std::vector<const Weather*>& weathers) const;
    /// The run's look this frame.
    LightingState desiredGameplayState();
    /// Gives a look to the engine: the lights only with a director; the fog, sky and sun's turn only when
    /// `changeEnvironmentalSettings`.
    static void ApplyState(const LightingState& state, bool changeEnvironmentalSettings);
    /// Moves the live weather effects with the world when it is re-centred.
    void OffsetEffects(const engine::Vec3& offset);

    /// What the menus, which lie above the lighting, tell it: whether an offer stands in front of the town, which
    /// then dims, and the world carousel's look of the world it shows (false when it has none). The menus give
    /// these at start-up; without them nothing dims and no world is previewed.
    static inline bool (*menusDimTheWorld)() = nullptr;
    static inline bool (*worldPreviewLook)(LightingState& out) = nullptr;

    const LightingState& currentState() const { return m_currentState; }
    int64_t currentWeatherTicks() const { return m_currentWeatherTicks; }
    void SetCurrentWeatherTicks(int64_t ticks) { m_currentWeatherTicks = ticks; }
    int64_t maxWeatherDistanceTicks() const { return m_maxWeatherDistanceTicks; }
    float darkenWorldAmount() const { return m_darkenWorldAmount; }

    LightingStateFile* postRenderedHudLighting = nullptr;
    LightingStateFile* startupSettings = nullptr;
    LightingStateFile* shopCharacterSelectSettings = nullptr;
    LightingStateFile* launcherModeLighting = nullptr;

    float minutesPerDay = 2.0f;
    float minutesPerWeatherChange = 1.5f;
    float metersPerWeatherChange = 100.0f;
    float weatherChangeLength = 0.1f;  ///< Of a slot, over which it turns into the next weather.
    engine::Curve timeOfDayCycle;      ///< Day fraction 0..1 to look position 0..4.
    engine::Curve sunDirectionCycle;   ///< Day fraction to the sun's tilt, degrees from straight down.
    engine::Curve shadowStrengthCycle;
    float lightZRotation = 20.0f;  ///< Degrees the sun leans across the street.
    std::vector<ParticleEffect> particleEffects;
    LightingState::ScreenEffects screenEffectDuringZoomIn;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;
    void OnFrame() override;

    void Tick();
    void AdvanceWeatherClock();
    void UpdateDarkening();
    void ApplyMenuLooks(LightingState& state) const;
    void ApplyWorldPreview(LightingState& state, const Game& game) const;
    void UpdateParticleEffect(ParticleEffect& effect, float rate);
    void DestroyEffect(ParticleEffect& effect);
    void DeathTint(LightingState& state) const;

    engine::Ref<engine::Light> directionalLight;
    engine::Ref<engine::Light> secondaryLight;
    MaterialAsset* skyMaterial = nullptr;
    LightingState m_currentState;
    int64_t m_currentWeatherTicks = 0;
    int64_t m_maxWeatherDistanceTicks = 0;
    float m_darkenWorldAmount = 0.0f;
    std::vector<const Weather*> m_weathers;
    const void* m_weathersOf = nullptr;  ///< The world whose weathers are loaded.
    WorldType m_effectsWorld{};          ///< The world the live effects were made for.
};

/// A street lamp that glows by the night in the lighting director's look, and only with full shadows, which the game
/// never uses.
class NightLight final : public engine::Component {
public:
    static void Describe(engine::Type<NightLight>& type);
    float defaultIntensity = 10.0f;

private:
    void OnFrame() override;
};
