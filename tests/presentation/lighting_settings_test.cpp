#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/engine.h"
#include "engine/render/graphics.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene.h"
#include "presentation/lighting_settings.h"

namespace {

using Weather = LightingSettings::Weather;

std::unique_ptr<Weather> MakeWeather(int32_t chance) {
    auto w = engine::MakeAsset<Weather>();
    w->chance = chance;
    return w;
}

/// A look told apart from others by its light strength alone.
std::unique_ptr<LightingStateFile> Look(float strength, engine::Vec3 direction = engine::Vec3(0.0f)) {
    auto f = engine::MakeAsset<LightingStateFile>();
    f->m_settings.lightStrength = strength;
    f->m_settings.shadowStrength = 0.8f;
    f->m_settings.direction = direction;
    return f;
}

/// One weather with its four looks: midday 1, afternoon 2, night 3, morning 4.
struct FourLooks {
    FourLooks() {
        weather->midday = midday.get();
        weather->afternoon = afternoon.get();
        weather->night = night.get();
        weather->morning = morning.get();
    }
    std::unique_ptr<LightingStateFile> midday = Look(1.0f), afternoon = Look(2.0f), night = Look(3.0f),
                                       morning = Look(4.0f);
    std::unique_ptr<Weather> weather = MakeWeather(10);
};

constexpr int64_t kMinute = 60 * LightingSettings::kTicksPerSecond;
const engine::Vec3 kSun{0.0f, -1.0f, 0.0f};

}  // namespace

TEST(LightingSettings, TheFirstSixSlotsAlwaysBringTheFirstWeather) {
    auto a = MakeWeather(1), b = MakeWeather(1000);
    std::vector<const Weather*> both{a.get(), b.get()};
    for (int64_t slot = 0; slot < 6; ++slot) EXPECT_EQ(LightingSettings::GetWeather(both, slot), a.get()) << slot;
    EXPECT_EQ(LightingSettings::GetWeather({}, 7), nullptr) << "a world with no weathers has none to give";
    std::vector<const Weather*> one{b.get()};
    for (int64_t slot : {6, 99, 123456789}) EXPECT_EQ(LightingSettings::GetWeather(one, slot), b.get());
}

// The slot's hash alone decides: chances of 10 and 30 give the first weather to about a quarter of the slots,
// and the same slot always gives the same weather.
TEST(LightingSettings, WeathersComeAsOftenAsTheirChances) {
    auto rare = MakeWeather(10), common = MakeWeather(30);
    std::vector<const Weather*> weathers{rare.get(), common.get()};
    int rareSlots = 0;
    const int slots = 20000;
    for (int64_t slot = 6; slot < 6 + slots; ++slot) {
        const Weather* w = LightingSettings::GetWeather(weathers, slot);
        ASSERT_EQ(w, LightingSettings::GetWeather(weathers, slot));
        if (w == rare.get()) ++rareSlots;
    }
    EXPECT_NEAR(rareSlots / static_cast<double>(slots), 0.25, 0.02);
    // By the rule: the hash of slot 7 modulo 80000 against the first weather's 20000.
    int32_t hash = LightingSettings::IntegerNoise(7);
    EXPECT_EQ(LightingSettings::GetWeather(weathers, 7), hash % 80000 < 20000 ? rare.get() : common.get());
}

TEST(LightingSettings, DayPositionsPickTheLooksInTheirOrder) {
    FourLooks w;
    const struct {
        float t, strength;
    } cases[] = {
        {0.0f, 1.0f}, {1.0f, 2.0f}, {2.0f, 3.0f}, {3.0f, 4.0f}, {4.0f, 1.0f}, {0.5f, 1.5f}, {3.5f, 2.5f}, {-1.0f, 4.0f},
    };
    for (const auto& [t, strength] : cases)
        EXPECT_NEAR(w.weather->GetState(t, kSun, 1.0f).lightStrength, strength, 1e-5f) << t;
}

TEST(LightingSettings, ALookWithoutItsOwnSunTakesTheDaysSunAndShadow) {
    FourLooks w;
    LightingState cycled = w.weather->GetStateForIndex(0, kSun, 0.5f);
    EXPECT_EQ(cycled.direction, kSun);
    EXPECT_FLOAT_EQ(cycled.shadowStrength, 0.4f);
    w.midday = Look(1.0f, {0.0f, -1.0f, 1.0f});
    w.weather->midday = w.midday.get();
    LightingState own = w.weather->GetStateForIndex(0, engine::Vec3(1.0f, 0.0f, 0.0f), 0.5f);
    EXPECT_EQ(own.direction, engine::Vec3(0.0f, -1.0f, 1.0f));
    EXPECT_FLOAT_EQ(own.shadowStrength, 0.8f);
    w.weather->night = nullptr;
    LightingState missing = w.weather->GetStateForIndex(2, kSun, 1.0f);
    EXPECT_EQ(missing.lightStrength, 0.0f) << "a missing look is black";
    EXPECT_EQ(missing.globalColoring, (engine::Color{0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(LightingSettings, BlendingTurnsTheSunRatherThanDimmingIt) {
    LightingState a, b;
    a.direction = {0.0f, -1.0f, 0.0f};
    b.direction = {1.0f, 0.0f, 0.0f};
    a.lightStrength = 0.0f;
    b.lightStrength = 2.0f;
    a.effect.rain = 0.0f;
    b.effect.rain = 1.0f;
    LightingState half = LightingState::Lerp(a, b, 0.5f);
    EXPECT_NEAR(glm::length(half.direction), 1.0f, 1e-5f);
    EXPECT_NEAR(half.direction.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_FLOAT_EQ(half.lightStrength, 1.0f);
    EXPECT_FLOAT_EQ(half.effect.rain, 0.5f);
    EXPECT_EQ(LightingState::Lerp(a, b, -1.0f).lightStrength, 0.0f);
    EXPECT_EQ(LightingState::Lerp(a, b, 7.0f).lightStrength, 2.0f);
    EXPECT_EQ(half.effect.Get(10), 0.0f);
    half.effect.Set(-1, 5.0f);
    for (int i = 0; i < LightingState::ParticleEffect::kCount; ++i) EXPECT_LE(half.effect.Get(i), 1.0f);
}

// The weather clock: a two-minute day and slots of a minute and a half that turn into the next weather over
// their first tenth.
TEST(LightingSettings, TheRunsLookFollowsTheDayAndTheSlots) {
    engine::Engine engine;
    auto& director = engine.CurrentScene().CreateObject("Lighting").AddComponent<LightingSettings>();
    director.timeOfDayCycle = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 4.0f);
    director.sunDirectionCycle = engine::Curve::Constant(0.0f);
    director.shadowStrengthCycle = engine::Curve::Constant(1.0f);
    FourLooks first, second;
    for (auto* f : {second.midday.get(), second.afternoon.get(), second.night.get(), second.morning.get()})
        f->m_settings.lightStrength += 10.0f;
    std::vector<const Weather*> weathers{first.weather.get()};
    const struct {
        int64_t ticks;
        float strength;
    } cases[] = {
        {3 * 2 * kMinute, 1.0f},  // Three whole days: midday again.
        {kMinute / 2, 2.0f},      // A quarter of the day: afternoon.
        {kMinute, 3.0f},          // Half: night.
    };
    for (const auto& [ticks, strength] : cases)
        EXPECT_NEAR(director.GameplayStateAt(ticks, weathers).lightStrength, strength, 1e-4f) << ticks;

    // With the day held at midday: a slot of 90 s starts in its own weather and over its first tenth turns into
    // the next slot's, which it then keeps; with no change length it keeps its own.
    director.timeOfDayCycle = engine::Curve::Constant(0.0f);
    std::vector<const Weather*> two{first.weather.get(), second.weather.get()};
    auto strengthOf = [&](int64_t slotIndex) {
        return LightingSettings::GetWeather(two, slotIndex) == second.weather.get() ? 11.0f : 1.0f;
    };
    const int64_t slot = kMinute * 3 / 2;
    for (int64_t i : {8, 9, 10, 11, 40}) {
        int64_t start = i * slot;
        EXPECT_NEAR(director.GameplayStateAt(start, two).lightStrength, strengthOf(i), 1e-3f) << i;
        EXPECT_NEAR(director.GameplayStateAt(start + slot / 20, two).lightStrength,
                    (strengthOf(i) + strengthOf(i + 1)) / 2.0f, 1e-3f)
            << i;
        EXPECT_NEAR(director.GameplayStateAt(start + slot / 2, two).lightStrength, strengthOf(i + 1), 1e-3f) << i;
    }
    director.weatherChangeLength = 0.0f;
    for (int64_t i : {8, 9, 10, 11, 40})
        EXPECT_NEAR(director.GameplayStateAt(i * slot + slot / 2, two).lightStrength, strengthOf(i), 1e-3f) << i;
}

// The whole path from a look to the engine: the fog, the tint and the ambient the renderer reads.
TEST(LightingSettings, ApplyingALookSetsTheAirTheRendererReads) {
    LightingState s;
    s.skyColor = {0.5f, 0.5f, 0.5f, 1.0f};
    s.ambience = 2.0f;
    s.fogColor = {0.1f, 0.2f, 0.3f, 0.0f};
    s.globalColoring = {0.5f, 0.6f, 0.7f, 1.0f};
    LightingSettings::ApplyState(s, true);
    const engine::RenderSettings& air = engine::RenderSettings::Current();
    EXPECT_EQ(air.ambientSky, (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(air.fog) << "fog with no alpha is off";
    EXPECT_EQ(air.globalColoring, s.globalColoring);
    s.fogColor.a = 1.0f;
    LightingSettings::ApplyState(s, false);
    EXPECT_FALSE(air.fog) << "the environment is left alone unless asked";
    LightingSettings::ApplyState(s, true);
    EXPECT_TRUE(air.fog);
    s.nightLightAmount = 0.7f;
    LightingSettings::ApplyState(s, false);
    EXPECT_EQ(engine::Graphics::GetGlobalFloat("_NightLightAmount"), 0.7f) << "the lamps glow by the night's amount";
    LightingSettings::ApplyState(LightingState{}, true);
}

// A world with no weathers at all is lit by the all-zero look, whatever the slot, rather than failing.
TEST(LightingSettings, AWorldWithoutWeathersGetsTheAllZeroLook) {
    engine::Engine engine;
    auto& director = engine.CurrentScene().CreateObject("Lighting").AddComponent<LightingSettings>();
    for (int64_t ticks : {int64_t{0}, 7 * 2 * kMinute, 40 * 2 * kMinute}) {
        LightingState s = director.GameplayStateAt(ticks, {});
        EXPECT_EQ(s.lightStrength, 0.0f) << ticks;
        EXPECT_EQ(s.lightColour, (engine::Color{0.0f, 0.0f, 0.0f, 0.0f})) << ticks;
        EXPECT_EQ(s.globalColoring, (engine::Color{0.0f, 0.0f, 0.0f, 0.0f})) << ticks;
    }
}
