// Fair weather sounds like the world it falls on: the town's bustle in the town, the sea and gulls on the seaside
// course and the crowd at the race track, each played by the same effect of the weather.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "foundation/inventory.h"
#include "foundation/save_test_support.h"
#include "game/game.h"
#include "game/game_test_support.h"
#include "game/world/world_type.h"
#include "presentation/small_behaviours.h"

TEST(WorldAmbience, TheWeathersBackgroundSoundPlaysTheWorldsOwnClip) {
    const struct {
        WorldType world;
        const char* clip;
    } cases[] = {
        {WorldType::City, "Sounds/Ambience/City"},
        {WorldType::CheckpointChallenge, "Sounds/Ambience/Seaside"},
        {WorldType::RaceTrack, "Sounds/Ambience/Stadium"},
    };
    for (const auto& [world, clip] : cases) {
        testing_support::FreshSave save;
        Inventory::Instance().SelectedWorldType->SetValue(static_cast<int32_t>(world));
        engine::Engine engine;
        testing_support::LoadShippedWorlds();
        engine::LoadSceneInto(engine.CurrentScene(), "Scenes/Game");
        Game* game = Game::Instance();
        ASSERT_NE(game, nullptr);
        for (int i = 0; i < 900 && !game->IsInGameplay(); ++i) engine.RunFrame({1.0f / 60.0f, false});
        for (int i = 0; i < 60; ++i) engine.RunFrame({1.0f / 60.0f, false});
        ASSERT_EQ(game->currentWorldType(), world);

        std::vector<WorldAmbience*> ambiences;
        engine.CurrentScene().FindComponents(ambiences);
        ASSERT_EQ(ambiences.size(), 1u) << clip << ": the fair weather's sound is live";
        auto* source = ambiences[0]->GetComponent<engine::AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->Clip(), engine::Resources::Load<engine::AudioClip>(clip)) << clip;
        EXPECT_TRUE(source->IsPlaying()) << clip;
        EXPECT_GT(source->volume, 0.5f) << clip;
    }
}
