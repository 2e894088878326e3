// Each world's weather carries its own air: the effects its looks ask for are made with the parts that belong in
// that world, and the sound among them is the world's own. The opening view keeps the world's own effects too.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "foundation/save_test_support.h"
#include "game/game.h"
#include "game/game_test_support.h"
#include "game/world/world_type.h"
#include "presentation/lighting_settings.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct LiveAir {
    std::set<const engine::AudioClip*> sounding;  ///< Clips heard: playing, on a live part, above a whisper.
    std::set<std::string> parts;                  ///< Names of the live parts that hold particles.
};

LiveAir Air() {
    LiveAir air;
    LightingSettings* director = LightingSettings::Instance();
    if (!director) return air;
    for (const LightingSettings::ParticleEffect& e : director->particleEffects) {
        engine::SceneObject* live = e.activeEffect.Get();
        if (!live) continue;
        std::vector<engine::AudioSource*> sources;
        live->GetComponentsInChildren(sources, true);
        for (engine::AudioSource* s : sources)
            if (s->Owner().ActiveInHierarchy() && s->IsPlaying() && s->volume > 0.2f) air.sounding.insert(s->Clip());
        std::vector<engine::ParticleSystem*> systems;
        live->GetComponentsInChildren(systems, true);
        for (engine::ParticleSystem* p : systems)
            if (p->Owner().ActiveInHierarchy()) air.parts.insert(p->Owner().Name());
    }
    return air;
}

const engine::AudioClip* Clip(const char* path) { return engine::Resources::Load<engine::AudioClip>(path); }

/// The game scene opened on a fresh save in one world.
struct WorldScene {
    testing_support::FreshSave save;
    bool chosen;
    engine::Engine engine;
    Game* game = nullptr;

    explicit WorldScene(WorldType world)
        : chosen((Inventory::Instance().SelectedWorldType->SetValue(static_cast<int32_t>(world)), true)) {
        testing_support::LoadShippedWorlds();
        engine::LoadSceneInto(engine.CurrentScene(), "Scenes/Game");
        game = Game::Instance();
    }
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i) engine.RunFrame({kFrame, false});
    }
    /// Runs until the walk has begun, and `then` frames more.
    void UntilInGameplay(int then) {
        for (int i = 0; i < 900 && !game->IsInGameplay(); ++i) engine.RunFrame({kFrame, false});
        Frames(then);
    }
};

}  // namespace

TEST(WeatherEffects, EachWorldsWeatherBringsItsOwnSoundAndOnlyItsOwnParts) {
    const struct {
        WorldType world;
        const char* clip;
        std::vector<std::string> live, absent;
    } cases[] = {
        {WorldType::City, "Sounds/Ambience/City", {"Flock"}, {"Gulls", "Sand", "TrackDust"}},
        {WorldType::Lava, "Sounds/Ambience/Lava", {"Ash"}, {"Sand", "TrackDust"}},
        {WorldType::Halloween, "Sounds/Ambience/Halloween", {}, {"Flock", "Gulls"}},
        {WorldType::Holiday, "Sounds/Ambience/Holiday", {}, {"Ash"}},
        {WorldType::CheckpointChallenge, "Sounds/Ambience/Seaside", {"Gulls", "Sand"}, {"Flock", "Ash"}},
        {WorldType::RaceTrack, "Sounds/Ambience/Stadium", {"TrackDust"}, {"Ash", "Flock"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        WorldScene scene(c.world);
        ASSERT_NE(scene.game, nullptr);
        scene.UntilInGameplay(60);
        ASSERT_EQ(scene.game->currentWorldType(), c.world);

        LiveAir air = Air();
        EXPECT_EQ(air.sounding, std::set<const engine::AudioClip*>{Clip(c.clip)}) << "the one sound is the world's own";
        for (const std::string& part : c.live) EXPECT_TRUE(air.parts.count(part)) << part << " is in the air";
        for (const std::string& part : c.absent) EXPECT_FALSE(air.parts.count(part)) << part << " is another world's";
    }
}

TEST(WeatherEffects, TheOpeningViewShowsTheWorldsOwnEffectsNotTheTowns) {
    const struct {
        WorldType world;
        bool townsClouds;
        const char* clip;
    } cases[] = {
        {WorldType::City, true, "Sounds/Ambience/City"},
        {WorldType::Halloween, false, "Sounds/Ambience/Halloween"},
        {WorldType::Holiday, false, "Sounds/Ambience/Holiday"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        WorldScene scene(c.world);
        ASSERT_NE(scene.game, nullptr);
        scene.Frames(20);
        ASSERT_LT(scene.game->startupCameraTransitionOutAmount, 1.0f) << "still in the opening view";

        LiveAir air = Air();
        // The town's clouds are the one effect whose part has no name of its own: look at the template's object.
        LightingSettings* director = LightingSettings::Instance();
        ASSERT_NE(director, nullptr);
        ASSERT_GT(director->particleEffects.size(), 5u);
        bool clouds = director->particleEffects[5].activeEffect.Get() != nullptr;
        EXPECT_EQ(clouds, c.townsClouds);
        EXPECT_EQ(air.sounding, std::set<const engine::AudioClip*>{Clip(c.clip)});
    }
}

TEST(WeatherEffects, AfterAChangeOfWorldTheEffectsAreThoseOfTheNewWorld) {
    // The town and the seaside both have birds, and the town and the race track both clouds: an effect that stays in
    // the air across the change must still take the new world's parts.
    WorldScene scene(WorldType::City);
    ASSERT_NE(scene.game, nullptr);
    scene.UntilInGameplay(30);
    ASSERT_TRUE(Air().parts.count("Flock"));

    Inventory::Instance().SelectedWorldType->SetValue(static_cast<int32_t>(WorldType::CheckpointChallenge));
    scene.game->ReloadScene();
    scene.Frames(120);
    ASSERT_EQ(scene.game->currentWorldType(), WorldType::CheckpointChallenge);
    LiveAir air = Air();
    EXPECT_TRUE(air.parts.count("Gulls"));
    EXPECT_FALSE(air.parts.count("Flock"));
    EXPECT_EQ(air.sounding, std::set<const engine::AudioClip*>{Clip("Sounds/Ambience/Seaside")});
}
