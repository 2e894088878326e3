// The loopback device: the real mixer, run in step with the frames, written to a WAV file.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "audio_test_support.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/scene/time.h"

using namespace engine;
using audio_testing::Level;
using audio_testing::ReadWav;
using audio_testing::Tone;
using audio_testing::Wav;

namespace {

// Handed to RunFrame as the step of each frame, so the amount of sound made depends on how many
// frames a test runs and not on the speed of the machine.
constexpr float kFrame = 1.0f / 60.0f;
// Sound frames, one sample for each channel, mixed in one engine frame. The division is whole, so
// the exact length checks below need a loopback rate that 60 divides evenly; 44100, for example,
// would give 735.
constexpr size_t kFramesPerFrame = AudioSystem::kLoopbackFrequency / 60;

class Capture : public testing::Test {
protected:
    Capture() {
        // The process id and the test name keep test runs side by side from writing over each
        // other's recording.
        file = std::filesystem::temp_directory_path() /
               ("wendle_capture_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav");
    }
    ~Capture() override { std::filesystem::remove(file); }

    AudioSource& Speaker(const Vec3& place = Vec3(0.0f)) {
        SceneObject& o = scene.CreateObject("Speaker");
        o.SetPosition(place);
        return o.AddComponent<AudioSource>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame({kFrame, false});
    }
    // Stops the capture before reading, so the file is complete by then. The next call writes to
    // the same path, but the returned Wav holds its own copy of the samples. EXPECT is used
    // because ASSERT cannot leave a function that returns a value.
    Wav Record(int frames) {
        EXPECT_TRUE(audio.StartWavCapture(file));
        Frames(frames);
        audio.StopWavCapture();
        return ReadWav(file);
    }

    // Comes before the two references below, which are bound to parts of it; members are
    // initialised in the order they are declared.
    Engine engine;
    AudioSystem& audio = engine.Audio();
    Scene& scene = engine.CurrentScene();
    std::filesystem::path file;
    std::unique_ptr<AudioClip> tone = Tone(440.0f, 2.0f, 0.5f);
};

}  // namespace

TEST_F(Capture, WritesOneFramesWorthOfSoundPerFrame) {
    AudioSource& s = Speaker();
    s.SetClip(tone.get());
    s.Play();
    Time::timeScale = 0.0f;  // the mix follows real frames, not game time
    Wav wav = Record(60);
    // The time scale is static and would carry over into later tests. It is put back before the
    // first ASSERT, which could leave the test early.
    Time::timeScale = 1.0f;
    // The test never picks an output itself, so this shows that the recording was made on the
    // loopback.
    ASSERT_EQ(audio.Output(), AudioOutput::Loopback);

    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_EQ(wav.frequency, uint32_t(AudioSystem::kLoopbackFrequency));
    EXPECT_EQ(wav.Frames(), 60 * kFramesPerFrame);
    // Four bytes a frame: two channels of 16 bits.
    EXPECT_EQ(wav.dataBytes, wav.Frames() * 4);
    // The RIFF size leaves out the tag and the size field itself, which are eight bytes together.
    EXPECT_EQ(wav.riffSize, wav.fileBytes - 8);
    // A sine at half scale averages 0.32 of full scale; both ears hear it, neither louder than the clip.
    for (int channel : {0, 1}) {
        double level = wav.Level(channel, 0, wav.Frames());
        EXPECT_GT(level, 0.1 * 32768) << channel;
        EXPECT_LT(level, 0.33 * 32768) << channel;
    }
    // Sixty frames make one second, half of the two-second tone, so the play head has not reached
    // the end.
    EXPECT_NEAR(s.PlayTime(), 1.0f, 1e-3f);
}

// Streaming changes nothing that is heard: a looped piece of music, started just before its end and moved in the
// middle, mixes sample for sample like the same music decoded whole.
TEST_F(Capture, AStreamedClipSoundsLikeTheSameClipDecodedWhole) {
    const std::filesystem::path music =
        std::filesystem::path(WENDLE_TEST_DATA).parent_path().parent_path() / "assets/Music/Loops/Intro.ogg";
    std::string bytes = ReadWholeFile(music).value_or("");
    std::unique_ptr<Asset> streamedAsset = AudioClip::Load({"Music/Loops/Intro", music, "Intro.ogg", bytes});
    auto& streamed = static_cast<AudioClip&>(*streamedAsset);
    // Without this the test could compare two clips decoded whole and prove nothing about
    // streaming.
    ASSERT_TRUE(streamed.IsStreamed());
    std::unique_ptr<AudioClip> whole = AudioClip::FromPcm("whole", DecodeOgg(bytes, "Intro.ogg"));
    // Runs the same steps for either clip on a fresh source, so the two results can differ only
    // through the way the clip supplies its samples.
    auto play = [&](AudioClip& clip) {
        AudioSource& s = Speaker();
        s.SetClip(&clip);
        s.loop = true;
        // Half a second before the end. The first recording lasts one second, so the loop point
        // falls in the middle of it.
        s.SetTimeSamples(clip.Frames() - clip.Frequency() / 2);
        s.Play();
        Wav before = Record(60);
        // Moves the source while it is still playing; the second recording starts at the jump.
        s.SetTimeSamples(clip.Frames() / 3);
        Wav after = Record(30);
        scene.Destroy(s.Owner());
        Frames(1);
        before.samples.insert(before.samples.end(), after.samples.begin(), after.samples.end());
        return before.samples;
    };
    std::vector<int16_t> fromStream = play(streamed), fromWhole = play(*whole);
    ASSERT_EQ(fromStream.size(), fromWhole.size());
    ASSERT_EQ(fromStream.size(), 90 * kFramesPerFrame * 2);
    // The device eases a voice in over the first mix after it starts or moves, not quite alike for a queue of
    // buffers and for one buffer; from the next frame on the two are the same.
    auto easingIn = [](size_t i) { return i % (60 * kFramesPerFrame * 2) < kFramesPerFrame * 2; };
    int loudest = 0, apart = 0;
    for (size_t i = 0; i < fromStream.size(); ++i) {
        // The remainder is below one frame's worth of samples at frame 0 and again at frame 60,
        // which are the first frames of the two recordings joined by play.
        if (easingIn(i)) continue;
        loudest = std::max(loudest, std::abs(int(fromWhole[i])));
        // Widened to int first, as two 16-bit samples can lie up to 65535 apart.
        apart = std::max(apart, std::abs(int(fromStream[i]) - int(fromWhole[i])));
    }
    EXPECT_GT(loudest, 1000) << "the music is heard";
    EXPECT_LE(apart, 1);
}

TEST_F(Capture, AGroupAtMinus80DecibelsIsSilent) {
    auto peakOf = [&](const char* group) {
        AudioSource& s = Speaker();
        s.SetClip(tone.get());
        s.mixerGroup = group;
        s.Play();
        Wav wav = Record(10);
        s.Stop();
        scene.Destroy(s.Owner());
        Frames(1);
        int peak = 0;
        for (int16_t v : wav.samples) peak = std::max(peak, std::abs(int(v)));
        return peak;
    };
    // Taken while the volumes are untouched, as the measure for the rows below. It is a double so
    // that peak / fullPeak is not a whole-number division.
    const double fullPeak = peakOf("Music");
    ASSERT_GT(fullPeak, 0.25 * 32768);

    const struct {
        const char* group;
        const char* parameter;
        float decibels;
        // Expected peak as a share of fullPeak. The third row turns Music down and plays through
        // SFX, which must not change; -20 dB is 10^(-20/20) = 0.1.
        double gain;
    } cases[] = {
        {"Music", "MusicVol", -80.0f, 0.0},
        {"SFX", "SFXVol", -80.0f, 0.0},
        {"SFX", "MusicVol", -80.0f, 1.0},
        {"Music", "MusicVol", -20.0f, 0.1},
    };
    for (const auto& [group, parameter, decibels, gain] : cases) {
        ASSERT_TRUE(audio.Mixer().SetFloat(parameter, decibels));
        EXPECT_EQ(audio.Mixer().GetFloat(parameter), decibels);
        int peak = peakOf(group);
        if (gain == 0.0)
            EXPECT_EQ(peak, 0) << group << " " << parameter;
        else
            EXPECT_NEAR(peak / fullPeak, gain, 0.03 * gain) << group << " " << parameter;
        // Back to 0 dB, because the rows share one mixer and the next one is measured against the
        // untouched level.
        audio.Mixer().SetFloat(parameter, 0.0f);
    }
}

TEST(AudioMixer, VolumesAreDecibelsDownFromMaster) {
    const struct {
        // The gain is 10^(decibels/20) down to -80, where it drops to exactly nothing: -79.9 still
        // gives 0.0001, and the tolerance is fine enough to tell that from 0.
        float decibels, gain;
    } cases[] = {{0.0f, 1.0f}, {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {-79.9f, 1.0116e-4f}, {-80.0f, 0.0f}, {-200.0f, 0.0f}};
    for (const auto& [decibels, gain] : cases) EXPECT_NEAR(AudioMixer::DecibelsToGain(decibels), gain, 1e-5f);

    // Music sits under Master: both volumes apply.
    AudioMixer mixer;
    mixer.AddGroup("Ambience", "Music", "AmbienceVol");
    mixer.SetFloat("MusicVol", -6.0206f);
    mixer.SetFloat("AmbienceVol", -20.0f);
    // 0.5 for Music times 0.1 for Ambience. SFX is not under Music and stays at 1.
    EXPECT_NEAR(mixer.Gain("Ambience"), 0.05f, 1e-5f);
    EXPECT_NEAR(mixer.Gain("SFX"), 1.0f, 1e-6f);
    EXPECT_FALSE(mixer.SetFloat("NoSuchVol", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("NoSuchVol").has_value());
}

TEST_F(Capture, OneShotsOnOneSourceAddUp) {
    auto level = Level(1.0f, 0.2f);
    AudioSource& s = Speaker();
    // Record cannot start a second sound halfway, so the capture is opened and closed by hand
    // around both.
    ASSERT_TRUE(audio.StartWavCapture(file));
    s.PlayOneShot(level.get());
    Frames(30);
    s.PlayOneShot(level.get());
    Frames(30);
    audio.StopWavCapture();
    Wav wav = ReadWav(file);
    ASSERT_EQ(wav.Frames(), 60 * kFramesPerFrame);
    // Leave out a little around each start, where the mixer may fade in.
    double alone = wav.Level(0, 5 * kFramesPerFrame, 25 * kFramesPerFrame);
    // The second sound starts at frame 30 and the one-second first one lasts until frame 60, so
    // both sound throughout frames 35 to 55.
    double both = wav.Level(0, 35 * kFramesPerFrame, 55 * kFramesPerFrame);
    EXPECT_GT(alone, 1000.0);
    // A ratio does not depend on how loud one copy comes out; 0.2 + 0.2 of full scale also stays
    // well below clipping.
    EXPECT_NEAR(both / alone, 2.0, 0.05);
}

TEST_F(Capture, PlacedSoundsComeFromTheirSideOfTheListener) {
    // Left-handed: +x is to the right of a listener looking along +z.
    const struct {
        Vec3 source;
        float listenerYaw;
        // Channel 0 is left and 1 is right. In the last row a yaw of 90 turns the listener towards
        // +x, which puts a source at +z on the left.
        int louderChannel;
    } cases[] = {
        {{3.0f, 0.0f, 0.0f}, 0.0f, 1},
        {{-3.0f, 0.0f, 0.0f}, 0.0f, 0},
        {{3.0f, 0.0f, 0.0f}, 180.0f, 0},
        {{0.0f, 0.0f, 3.0f}, 90.0f, 0},
    };
    SceneObject& ears = scene.CreateObject("Ears");
    ears.AddComponent<AudioListener>();
    for (const auto& [place, yaw, louder] : cases) {
        ears.SetLocalEuler({0.0f, yaw, 0.0f});
        AudioSource& s = Speaker(place);
        s.SetClip(tone.get());
        s.spatialBlend = 1.0f;
        s.Play();
        Wav wav = Record(10);
        double mine = wav.Level(louder, 0, wav.Frames());
        double other = wav.Level(1 - louder, 0, wav.Frames());
        EXPECT_GT(mine, 1.5 * other) << place.x << "," << place.z << " yaw " << yaw;
        s.Stop();
        scene.Destroy(s.Owner());
        Frames(1);
    }
}

TEST_F(Capture, ChangingDeviceKeepsEveryPlayHead) {
    audio.SetOutput(AudioOutput::Silent);
    AudioSource& s = Speaker();
    s.SetClip(tone.get());
    s.Play();
    Frames(30);
    Wav wav = Record(30);
    // Thirty silent frames and thirty recorded ones make one second. A head that began again with
    // the new device would read 0.5.
    EXPECT_NEAR(s.PlayTime(), 1.0f, 1e-3f);
    EXPECT_GT(wav.Level(0, 0, wav.Frames()), 0.1 * 32768);
}
