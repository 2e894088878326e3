// An audio advert plays over the game every three minutes of game time and silences the game's own sound while it
// plays. The player's saved volume settings must come through it unharmed: it never writes them, puts back what
// they were when it closes or when the game ends during it, and a killed run's next start puts them back too.
#include <gtest/gtest.h>

#include "app/setup.h"
#include "engine/engine.h"
#include "engine/platform/store.h"
#include "engine/scene/scene.h"
#include "foundation/inventory.h"
#include "foundation/save_test_support.h"
#include "game/game_test_support.h"
#include "presentation/sound/play_music_with_steps.h"
#include "publisher/audio/audio_adverts.h"
#include "publisher/launch/vanto_launch.h"

namespace {

constexpr int kSfx = 7;
constexpr int kMusic = 4;
constexpr const char* kKeptSfx = "AudioAdvertKeptSFXVolume";

struct LaunchRun {
    LaunchRun() {
        app::Setup setup;
        setup.answerAgePrompt = true;
        app::StartEngine(engine, setup);
        Inventory::Instance().SFXVolume->SetValue(kSfx);
        Inventory::Instance().MusicVolume->SetValue(kMusic);
    }
    // The save store was put on this engine's store: it must not outlive it.
    ~LaunchRun() { testing_support::FreshSave(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame({1.0f / 60.0f, false});
    }
    void Hear(const char* event) {
        AudioAdverts::Receive(std::string(R"({"event":")") + event + R"(","unit":)" +
                              std::to_string(VantoLaunch::Instance()->adUnit->Id()) + "}");
    }
    int Sfx() const { return *Inventory::Instance().SFXVolume; }
    int Music() const { return *Inventory::Instance().MusicVolume; }
    engine::Engine engine;
};

}  // namespace

TEST(AudioAdvert, SilencesTheGameWithoutWritingTheSavedVolumesAndPutsBackWhatTheyWere) {
    LaunchRun run;
    run.Frames(3);
    ASSERT_NE(VantoLaunch::Instance(), nullptr);
    ASSERT_TRUE(VantoLaunch::Instance()->adUnit) << "the audio-advert SDK has started";

    run.Hear("closed");
    EXPECT_EQ(run.Sfx(), kSfx) << "a close with nothing kept changes nothing";
    EXPECT_FALSE(VantoLaunch::IsAudioAdvertPlaying());

    run.Hear("shown");
    EXPECT_TRUE(VantoLaunch::IsAudioAdvertPlaying()) << "the game's sound is held silent";
    EXPECT_EQ(run.Sfx(), kSfx) << "the saved settings are never zeroed";
    EXPECT_EQ(run.Music(), kMusic);
    // The player turns the sound off meanwhile; a second "shown" keeps nothing of its own.
    Inventory::Instance().SFXVolume->SetValue(0);
    run.Hear("shown");
    run.Hear("closed");
    EXPECT_FALSE(VantoLaunch::IsAudioAdvertPlaying());
    EXPECT_EQ(run.Sfx(), kSfx) << "the settings from before the advert come back";
    EXPECT_EQ(run.Music(), kMusic);
    EXPECT_FALSE(run.engine.Store().Has(kKeptSfx));
    VantoLaunch::Instance()->adUnit.reset();
}

TEST(AudioAdvert, AQuitDuringAnAdvertLeavesTheVolumesFromBeforeIt) {
    LaunchRun run;
    run.Frames(3);
    ASSERT_TRUE(VantoLaunch::Instance() && VantoLaunch::Instance()->adUnit);
    run.Hear("shown");
    Inventory::Instance().MusicVolume->SetValue(0);
    run.engine.CurrentScene().SendQuit();
    EXPECT_FALSE(VantoLaunch::IsAudioAdvertPlaying());
    EXPECT_EQ(run.Sfx(), kSfx);
    EXPECT_EQ(run.Music(), kMusic);
    EXPECT_FALSE(run.engine.Store().Has(kKeptSfx)) << "nothing is left for the next start to undo";
    VantoLaunch::Instance()->adUnit.reset();
}

TEST(AudioAdvert, ANewStartRestoresWhatAKilledRunKept) {
    LaunchRun run;
    // What a run before this one left when it was killed during an advert.
    run.engine.Store().SetInt(kKeptSfx, 9);
    run.engine.Store().SetInt("AudioAdvertKeptMusicVolume", 8);
    Inventory::Instance().SFXVolume->SetValue(0);
    Inventory::Instance().MusicVolume->SetValue(0);
    run.Frames(2);
    EXPECT_EQ(run.Sfx(), 9);
    EXPECT_EQ(run.Music(), 8);
    EXPECT_FALSE(run.engine.Store().Has(kKeptSfx));
    EXPECT_FALSE(VantoLaunch::IsAudioAdvertPlaying());
}

TEST(AudioAdvert, IsAskedForEveryThreeMinutesOfGameTimeInMenusAndPlayAlike) {
    int asked = 0;
    auto before = PlayMusicWithSteps::requestAudioAdvert;
    PlayMusicWithSteps::requestAudioAdvert = [&] { ++asked; };
    {
        testing_support::GameScene scene;
        scene.Seconds(179.0f);
        EXPECT_EQ(asked, 0);
        scene.Seconds(2.0f);
        EXPECT_EQ(asked, 1);
        // Paused, or with another advert open, the game's time stands still and so does the wait.
        scene.game->StopTime(30.0f);
        scene.Seconds(30.0f);
        scene.Seconds(178.0f);
        EXPECT_EQ(asked, 1);
        scene.Seconds(5.0f);
        EXPECT_EQ(asked, 2);
    }
    PlayMusicWithSteps::requestAudioAdvert = before;
}
