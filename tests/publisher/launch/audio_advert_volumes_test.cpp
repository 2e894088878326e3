// An audio advert silences the game's own sound while it plays. The player's volume settings must come through
// it unharmed, whatever order its messages arrive in and even when the game ends in the middle of one.
#include <gtest/gtest.h>

#include "app/setup.h"
#include "engine/engine.h"
#include "engine/platform/store.h"
#include "foundation/inventory.h"
#include "foundation/save_test_support.h"
#include "publisher/audio/audio_adverts.h"
#include "publisher/launch/vanto_launch.h"

namespace {

constexpr int kSfx = 7;
constexpr int kMusic = 4;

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

TEST(AudioAdvertVolumes, ReadZeroWhilePlayingAndComeBackOnceWhateverTheOrderOfMessages) {
    LaunchRun run;
    run.Frames(3);
    ASSERT_NE(VantoLaunch::Instance(), nullptr);
    ASSERT_TRUE(VantoLaunch::Instance()->adUnit) << "the audio-advert SDK has started";

    run.Hear("closed");
    EXPECT_EQ(run.Sfx(), kSfx) << "a close with nothing kept changes nothing";
    run.Hear("shown");
    EXPECT_EQ(run.Sfx(), 0);
    EXPECT_EQ(run.Music(), 0);
    run.Hear("shown");
    run.Hear("closed");
    EXPECT_EQ(run.Sfx(), kSfx) << "a second show kept nothing of its own";
    EXPECT_EQ(run.Music(), kMusic);
    run.Hear("closed");
    EXPECT_EQ(run.Sfx(), kSfx);

    // The game ends during an advert: the next start puts the volumes back.
    run.Hear("shown");
    EXPECT_EQ(run.Sfx(), 0);
    VantoLaunch::Instance()->adUnit.reset();
}

TEST(AudioAdvertVolumes, ANewStartRestoresWhatAnUnfinishedAdvertKept) {
    LaunchRun run;
    // What a start before this one left when it ended during an advert.
    run.engine.Store().SetInt("AudioAdvertKeptSFXVolume", 9);
    run.engine.Store().SetInt("AudioAdvertKeptMusicVolume", 8);
    Inventory::Instance().SFXVolume->SetValue(0);
    Inventory::Instance().MusicVolume->SetValue(0);
    run.Frames(2);
    EXPECT_EQ(run.Sfx(), 9);
    EXPECT_EQ(run.Music(), 8);
    EXPECT_FALSE(run.engine.Store().Has("AudioAdvertKeptSFXVolume"));
}
