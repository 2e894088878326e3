#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_test_support.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "game/game_test_support.h"
#include "gameplay/biped.h"
#include "presentation/sound/play_music_with_steps.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

float InBar(const PlayMusicWithSteps::Track& t) {
    float bar = static_cast<float>(t.BeatsPerBar());
    return std::fmod(std::fmod(t.beat(), bar) + bar, bar);
}

/// A director of three tracks on silent loops, in a bare engine with no game: it wants the menu music.
struct BareDirector {
    explicit BareDirector(float loopSeconds) : loop(audio_testing::Level(loopSeconds, 0.0f)) {
        engine::Resources::SetRoot(WENDLE_ASSET_DIR);
        engine.Audio().SetOutput(engine::AudioOutput::Silent);
        for (PlayMusicWithSteps::Track* t : {&director->menu, &director->intro, &director->solo}) {
            t->clip = loop.get();
            t->bpm = 120.0f;
            t->beatsPerBar = 4;
        }
    }
    /// The game calls the director once a frame; here the test does.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.RunFrame({kFrame, false});
            director->UpdateMusic(false);  // No advert plays.
        }
    }

    std::unique_ptr<engine::AudioClip> loop;
    engine::Engine engine;
    PlayMusicWithSteps* director = &engine.CurrentScene().CreateObject("Music").AddComponent<PlayMusicWithSteps>();
};

}  // namespace

// The real scene, its real loops and the virtual clock: every hand-over between the intro and the solo happens
// in the frame the playing track reaches half a fade before its bar line, and the newcomer starts at the same
// place in its own bar.
TEST(PlayMusicWithSteps, TheWalkingMusicSwapsOnTheBarLineAndInStep) {
    testing_support::GameScene scene;
    scene.Frames(2);
    PlayMusicWithSteps* music = PlayMusicWithSteps::Instance();
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->currentlyMainTrack(), &music->intro);
    int swaps = 0;
    // The director decides early in a frame, before the frame's sound moves the play heads on: what it saw is
    // what the test read after the frame before.
    const PlayMusicWithSteps::Track* was = music->currentlyMainTrack();
    float seen = InBar(*was), seenBefore = seen;
    for (int frame = 0; frame < 60 * 60 && swaps < 3; ++frame) {
        scene.Frames(1);
        const PlayMusicWithSteps::Track* now = music->currentlyMainTrack();
        if (now != was) {
            ++swaps;
            float bar = static_cast<float>(was->BeatsPerBar());
            float lead = bar - 0.5f * now->fadeToInBeats;
            float beatsPerFrame = was->bpm / 60.0f * kFrame;
            EXPECT_GE(seen, lead) << "swap " << swaps;
            EXPECT_LT(seen, lead + 1.5f * beatsPerFrame) << "swap " << swaps;
            EXPECT_LT(seenBefore, lead) << "swap " << swaps << " came a frame late";
            EXPECT_NEAR(InBar(*now), InBar(*was), 1.5f * beatsPerFrame) << "swap " << swaps << " out of step";
            was = now;
        }
        seenBefore = seen;
        seen = InBar(*was);
    }
    EXPECT_EQ(swaps, 3);
    EXPECT_GT(music->totalMusicGrooviness(), 0.5f);
}

// Leaving play for a menu, the walking music gives way to the menu tune only as it crosses a beat it allows.
TEST(PlayMusicWithSteps, AMenuTuneComesInOnAnAllowedBeat) {
    testing_support::GameScene scene;
    scene.UntilInGameplay();
    PlayMusicWithSteps* music = PlayMusicWithSteps::Instance();
    ASSERT_NE(music, nullptr);
    scene.Seconds(1.3f);
    EXPECT_FALSE(music->playMenuTrack());
    scene.game->SetNumGamesSinceStartup(1);
    scene.game->SetMenuState(MenuState::Settings);
    scene.Frames(1);
    EXPECT_TRUE(music->playMenuTrack());
    const PlayMusicWithSteps::Track* was = music->currentlyMainTrack();
    ASSERT_NE(was, &music->menu);
    float seen = was->beat(), seenBefore = seen;
    for (int frame = 0; frame < 60 * 20 && music->currentlyMainTrack() != &music->menu; ++frame) {
        seenBefore = seen;
        scene.Frames(1);
        seen = was->beat();
    }
    ASSERT_EQ(music->currentlyMainTrack(), &music->menu);
    // Judged on what the director saw: the frame before the last one read.
    int crossed = static_cast<int>(std::floor(seenBefore));
    EXPECT_EQ(crossed % was->AllowChangeOnBeats(), 0) << "changed on beat " << seenBefore;
}

TEST(PlayMusicWithSteps, StartingAgainAndAgainInOneBarMovesOnOnTheFourthStart) {
    BareDirector d(8.0f);  // Four bars of four beats at 120 a minute.
    d.Frames(1);
    PlayMusicWithSteps::Track& t = d.director->solo;
    std::vector<int> bars;
    for (int i = 0; i < 5; ++i) {
        t.MatchBarPercentage(0.25f);
        bars.push_back(static_cast<int>(std::floor(t.bar())));
        EXPECT_NEAR(t.bar() - std::floor(t.bar()), 0.25f, 1e-3f);
    }
    EXPECT_EQ(bars, (std::vector<int>{0, 0, 0, 1, 1}));
}

TEST(PlayMusicWithSteps, ABeatPastTheEndWrapsIntoTheFirstBar) {
    BareDirector d(8.0f);
    d.Frames(1);
    PlayMusicWithSteps::Track& t = d.director->solo;
    const struct { float set, expect; } cases[] = {{5.0f, 5.0f}, {17.0f, 1.0f}, {18.5f, 2.5f}, {16.0f, 0.0f}};
    for (const auto& [set, expect] : cases) {
        t.SetBeat(set);
        EXPECT_NEAR(t.beat(), expect, 1e-3f) << set;
    }
}

// Authored counts of 0 and tracks with no clip are silent and never divide by zero.
TEST(PlayMusicWithSteps, CliplessTracksAndZeroCountsStaySilent) {
    BareDirector d(8.0f);
    d.director->menu.clip = nullptr;
    d.director->menu.beatsPerBar = 0;
    d.director->menu.allowChangeOnBeats = 0;
    d.director->intro.allowChangeOnBeats = 0;
    d.director->intro.beatsPerBar = 0;
    d.Frames(120);
    EXPECT_EQ(d.director->currentlyMainTrack(), &d.director->menu);
    EXPECT_FALSE(d.director->menu.isPlaying());
    EXPECT_TRUE(std::isfinite(d.director->beatInSolo()));
    EXPECT_TRUE(std::isfinite(d.director->intro.numBarsInTrack()));
    EXPECT_TRUE(d.director->intro.canChangeThisFrame());
}

// With the default tempo of 96 and fades of one beat, a full fade takes 0.625 s.
TEST(PlayMusicWithSteps, AFadeTakesItsBeatsOfTime) {
    BareDirector d(10.0f);
    for (PlayMusicWithSteps::Track* t : {&d.director->menu, &d.director->intro, &d.director->solo}) t->bpm = 96.0f;
    d.Frames(1);
    float first = d.director->menu.currentVolumeAmount();
    EXPECT_NEAR(first, kFrame / 0.625f, 1e-4f);
    d.Frames(36);
    EXPECT_LT(d.director->menu.currentVolumeAmount(), 1.0f);
    d.Frames(2);
    EXPECT_EQ(d.director->menu.currentVolumeAmount(), 1.0f);
}

// The player's figure warms up to the music's groove while it walks in play.
TEST(PlayMusicWithSteps, TheWalkingFigureWarmsUpToTheGroove) {
    testing_support::GameScene scene;
    scene.UntilInGameplay();
    gameplay::BiPed* figure = gameplay::BiPed::Instance();
    ASSERT_NE(figure, nullptr);
    PlayMusicWithSteps* music = PlayMusicWithSteps::Instance();
    ASSERT_NE(music, nullptr);
    float before = figure->currentDancingScalar;
    scene.Seconds(0.5f);
    EXPECT_GT(figure->currentDancingScalar, before);
    scene.Seconds(3.0f);
    EXPECT_NEAR(figure->currentDancingScalar, music->totalMusicGrooviness(), 0.05f);
}

// Back from a menu to play, the walking music opens with one of its licks: the loop keeps silent while the lick
// leads in, comes in from the lick's beat 3.875 and is fully in a quarter of a beat later, when the lick lands on
// the line of a measure of the loop.
TEST(PlayMusicWithSteps, AnOpeningLickLeadsTheLoopInOnAMeasureLine) {
    testing_support::GameScene scene;
    scene.UntilInGameplay();
    PlayMusicWithSteps* music = PlayMusicWithSteps::Instance();
    ASSERT_NE(music, nullptr);
    PlayMusicWithSteps::Track& intro = music->intro;
    ASSERT_NE(intro.introLicks, nullptr);
    scene.game->SetNumGamesSinceStartup(1);
    scene.game->SetMenuState(MenuState::Settings);
    for (int i = 0; i < 60 * 20 && music->currentlyMainTrack() != &music->menu; ++i) scene.Frames(1);
    scene.Seconds(3.0f);
    scene.game->SetMenuState(MenuState::Gameplay);
    for (int i = 0; i < 60 * 20 && music->currentlyMainTrack() != &intro; ++i) scene.Frames(1);
    ASSERT_EQ(music->currentlyMainTrack(), &intro);

    engine::AudioSource* lick = intro.introSource();
    ASSERT_NE(lick, nullptr);
    scene.Frames(1);
    ASSERT_TRUE(lick->IsPlaying()) << "a lick opens the music";
    ASSERT_NE(lick->Clip(), nullptr);
    int silentFrames = 0, fullFrames = 0;
    bool landedOnALine = false;
    const float beatsPerFrame = intro.bpm / 60.0f * kFrame;
    for (int i = 0; i < 60 * 3 && lick->IsPlaying(); ++i) {
        scene.Frames(1);
        float lickBeat = intro.TimeToBeat(lick->PlayTime());
        float amount = intro.currentVolumeAmount();
        float loop = intro.source()->volume;
        // The volumes were set earlier in the frame than the play head was read: allow a frame of beats.
        if (lickBeat < 3.875f - beatsPerFrame) {
            EXPECT_EQ(loop, 0.0f) << "lick beat " << lickBeat;
            ++silentFrames;
        }
        if (lickBeat > 4.125f + beatsPerFrame) {
            EXPECT_FLOAT_EQ(loop, intro.volume * amount) << "lick beat " << lickBeat;
            ++fullFrames;
        }
        if (std::fabs(lickBeat - 4.0f) < beatsPerFrame)
            landedOnALine = std::fabs(std::remainder(intro.beat(), 4.0f)) < 1.5f * beatsPerFrame;
    }
    EXPECT_GT(silentFrames, 60) << "the lick leads in alone for most of its four beats";
    EXPECT_GT(fullFrames, 0) << "and the loop plays on at full volume";
    EXPECT_TRUE(landedOnALine) << "the lick lands where a measure of the loop begins";
}
