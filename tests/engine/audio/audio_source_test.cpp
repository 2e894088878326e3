// Play heads with no sound device at all: the game reads them the same way on every machine.

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/scene/time.h"

using namespace engine;
using audio_testing::Tone;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// At this rate a frame of 1/60 s is 735 samples, so the expected positions are whole numbers.
constexpr int kRate = 44100;

class SilentAudio : public testing::Test {
protected:
    SilentAudio() { engine.Audio().SetOutput(AudioOutput::Silent); }
    // The time scale is static. Resetting it here also covers a test that an ASSERT ends early.
    ~SilentAudio() override { Time::timeScale = 1.0f; }

    AudioSource& Speaker() { return scene.CreateObject("Speaker").AddComponent<AudioSource>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame({kFrame, false});
    }

    Engine engine;
    Scene& scene = engine.CurrentScene();
    std::unique_ptr<AudioClip> twoSeconds = Tone(440.0f, 2.0f, 0.5f, kRate);
};

}  // namespace

TEST_F(SilentAudio, PlayHeadFollowsUnscaledFramesWhateverTheTimeScale) {
    ASSERT_EQ(engine.Audio().Output(), AudioOutput::Silent);
    const struct {
        float timeScale, pitch;
        int frames;
        // Seconds run times pitch times rate, with the time scale left out: 45 frames are 0.75 s
        // or 33075 samples, and 30 frames at pitch 2 are 44100.
        int64_t expectedSamples;
    } cases[] = {
        {1.0f, 1.0f, 30, kRate / 2}, {0.0f, 1.0f, 30, kRate / 2}, {0.25f, 1.0f, 45, kRate * 3 / 4},
        {3.0f, 1.0f, 15, kRate / 4}, {1.0f, 2.0f, 30, kRate},
    };
    for (const auto& [timeScale, pitch, frames, expectedSamples] : cases) {
        // Sources from earlier rows go on playing beside this one; each has its own play head.
        AudioSource& s = Speaker();
        s.SetClip(twoSeconds.get());
        s.pitch = pitch;
        Time::timeScale = timeScale;
        s.Play();
        Frames(frames);
        EXPECT_TRUE(s.IsPlaying());
        // A frame of 1/60 s in single precision is a hair over; allow a sample.
        EXPECT_NEAR(double(s.TimeSamples()), double(expectedSamples), 1.0) << timeScale << " x" << pitch;
        EXPECT_NEAR(s.PlayTime(), float(expectedSamples) / kRate, 1e-4f) << timeScale << " x" << pitch;
    }
}

TEST_F(SilentAudio, PausedHoldsAndCanBeMovedThenGoesOnFromThere) {
    AudioSource& s = Speaker();
    s.SetClip(twoSeconds.get());
    s.Play();
    Frames(30);
    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    Frames(30);
    EXPECT_NEAR(s.PlayTime(), 0.5f, 1e-4f);

    // A paused source takes the new position at once, without a frame being run, and the frames
    // after it must not move it.
    s.SetPlayTime(1.25f);
    EXPECT_FLOAT_EQ(s.PlayTime(), 1.25f);
    EXPECT_EQ(s.TimeSamples(), kRate * 5 / 4);
    Frames(6);
    EXPECT_FLOAT_EQ(s.PlayTime(), 1.25f);

    s.UnPause();
    EXPECT_TRUE(s.IsPlaying());
    Frames(30);
    EXPECT_NEAR(s.PlayTime(), 1.75f, 1e-4f);
}

TEST_F(SilentAudio, TheEndStopsAndRewindsUnlessLooping) {
    AudioSource& once = Speaker();
    AudioSource& looped = Speaker();
    once.SetClip(twoSeconds.get());
    looped.SetClip(twoSeconds.get());
    looped.loop = true;
    once.Play();
    looped.Play();
    Frames(150);  // 2.5 s
    EXPECT_FALSE(once.IsPlaying());
    // Exactly zero: the head is put back to the start, not left at the two-second mark.
    EXPECT_EQ(once.PlayTime(), 0.0f);
    EXPECT_TRUE(looped.IsPlaying());
    // 2.5 s into a two-second clip is 0.5 s into the second round.
    EXPECT_NEAR(looped.PlayTime(), 0.5f, 1e-3f);
}

TEST_F(SilentAudio, ADelayedStartWaitsInUnscaledTimeAndCountsAsPlaying) {
    AudioSource& s = Speaker();
    s.SetClip(twoSeconds.get());
    Time::timeScale = 0.0f;  // an advert is showing
    s.PlayDelayed(0.5f);
    // 29 frames are about 0.48 s, just short of the delay.
    Frames(29);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.TimeSamples(), 0);
    Frames(31);
    // Sixty frames in all make 1 s, of which the first half was spent waiting.
    EXPECT_NEAR(s.PlayTime(), 0.5f, 1e-3f);
}

TEST_F(SilentAudio, OneShotsOverlapAndStopWithTheSource) {
    auto second = Tone(220.0f, 1.0f, 0.5f, kRate);
    AudioSource& s = Speaker();
    // The source has no clip of its own here, so IsPlaying can only be answering for the
    // one-shots.
    s.PlayOneShot(second.get());
    Frames(30);
    s.PlayOneShot(second.get(), 0.5f);
    Frames(45);  // 1.25 s: the first is over, the second is not
    EXPECT_TRUE(s.IsPlaying());
    // The second one-shot began at 0.5 s and ends at 1.5 s, which these frames pass.
    Frames(18);  // 1.55 s
    EXPECT_FALSE(s.IsPlaying());

    s.SetClip(twoSeconds.get());
    s.Play();
    s.PlayOneShot(second.get());
    s.PlayOneShot(second.get());
    // One call ends the clip and both one-shots, and it shows without running a frame.
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.PlayTime(), 0.0f);
}

TEST_F(SilentAudio, PlayingAgainStartsOverButASeekBeforePlayIsKept) {
    AudioSource& s = Speaker();
    s.SetClip(twoSeconds.get());
    s.SetPlayTime(1.0f);
    s.Play();
    EXPECT_FLOAT_EQ(s.PlayTime(), 1.0f);
    Frames(6);
    // The source is already playing, so this Play goes back to the start; the one above began from
    // a position set while stopped.
    s.Play();
    EXPECT_EQ(s.PlayTime(), 0.0f);
}

TEST_F(SilentAudio, DisablingStopsAndPlayOnEnableStartsAgain) {
    AudioSource& s = Speaker();
    s.SetClip(twoSeconds.get());
    // The object is already active when this is set, so the first start still needs a Play of its
    // own.
    s.playOnEnable = true;
    s.Play();
    Frames(30);
    s.Owner().SetActive(false);
    EXPECT_FALSE(s.IsPlaying());
    s.Owner().SetActive(true);
    EXPECT_TRUE(s.IsPlaying());
    // Starts from the beginning and not from the 0.5 s reached before it was disabled.
    EXPECT_EQ(s.PlayTime(), 0.0f);
}

TEST_F(SilentAudio, ADestroyedClipEndsItsSoundQuietly) {
    auto brief = Tone(220.0f, 1.0f, 0.5f, kRate);
    AudioSource& s = Speaker();
    s.SetClip(brief.get());
    s.Play();
    s.PlayOneShot(brief.get());
    Frames(2);
    s.SetClip(nullptr);
    s.PlayOneShot(brief.get());
    // The source has let go of its clip, but two one-shots of about a second still use it. Only
    // four frames have run by the check below, so they can be over only because the clip is gone.
    brief.reset();
    Frames(2);
    EXPECT_FALSE(s.IsPlaying());
}
