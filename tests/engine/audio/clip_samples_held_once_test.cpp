// A short clip's samples are held once, where they are played from, and it sounds the same wherever they are.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio_test_support.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"

using namespace engine;
using audio_testing::ReadWav;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::filesystem::path DataFile(const char* name) {
    return std::filesystem::path(WENDLE_TEST_DATA).parent_path() / "engine" / "audio" / "data" / name;
}

std::string Bytes(const std::filesystem::path& file) { return ReadWholeFile(file).value_or(""); }

// Load returns the base type. Releasing it into a new pointer passes sole ownership on to one of
// the clip's own type.
std::unique_ptr<AudioClip> LoadClip(const char* name) {
    std::unique_ptr<Asset> asset = AudioClip::Load({"Sounds/Test", DataFile(name), name, Bytes(DataFile(name))});
    return std::unique_ptr<AudioClip>(static_cast<AudioClip*>(asset.release()));
}

class HeldOnce : public testing::Test {
protected:
    // No output is chosen here, so clips loaded at the start of a test meet no open device. A test
    // that wants one opens it with SetOutput or through the capture in Heard.
    HeldOnce() {
        file = std::filesystem::temp_directory_path() /
               ("wendle_held_once_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav");
    }
    ~HeldOnce() override { std::filesystem::remove(file); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame({kFrame, false});
    }
    /// What the loopback device mixes of `clip` played from its start for `frames` frames.
    std::vector<int16_t> Heard(AudioClip& clip, int frames) {
        SceneObject& o = scene.CreateObject("Speaker");
        AudioSource& s = o.AddComponent<AudioSource>();
        s.SetClip(&clip);
        // Play comes before the capture, but no frame runs between them, so the recording still
        // begins with the clip's first sample.
        s.Play();
        EXPECT_TRUE(audio.StartWavCapture(file));
        Frames(frames);
        audio.StopWavCapture();
        scene.Destroy(o);
        // Run after the capture has stopped, so this extra frame is not part of the recording, and
        // the next call starts with the old speaker gone.
        Frames(1);
        return ReadWav(file).samples;
    }

    Engine engine;
    AudioSystem& audio = engine.Audio();
    Scene& scene = engine.CurrentScene();
    std::filesystem::path file;
};

}  // namespace

// No Engine is created in this test, so there is nothing that could ask the clip for its samples.
TEST(ClipSamples, WithNoDeviceAClipKeepsOnlyItsFileAndReadsAsTheDecodedSound) {
    for (const char* name : {"tone_mono_22050.ogg", "tone_stereo_44100.ogg"}) {
        const PcmSound decoded = DecodeOgg(Bytes(DataFile(name)), name);
        std::unique_ptr<AudioClip> clip = LoadClip(name);
        EXPECT_FALSE(clip->HoldsSamples()) << name;
        EXPECT_TRUE(clip->Samples().empty()) << name;
        EXPECT_FALSE(clip->IsStreamed()) << name;
        EXPECT_EQ(clip->Frames(), int64_t(decoded.samples.size()) / decoded.channels) << name;
        EXPECT_EQ(clip->DecodeAll().samples, decoded.samples) << name;

        // Read from its file in pieces, from the start and again from the middle, it is the same sound.
        AudioClipReader reader(*clip);
        const int channels = clip->Channels();
        std::vector<int16_t> read(decoded.samples.size());
        int64_t at = 0;
        while (at < clip->Frames()) {
            // Read may give fewer frames than asked for. With 11025 frames in the clip, eleven
            // full pieces are followed by one of 25, and the buffer is filled exactly.
            int n = reader.Read(read.data() + at * channels, 1000, false);
            // Also ends the loop: a reader that gave nothing would leave the position where it is
            // forever.
            ASSERT_GT(n, 0) << name << " at " << at;
            at += n;
        }
        EXPECT_EQ(read, decoded.samples) << name;
        // Rounds down for an odd length: of 11025 frames, 5512 are skipped and 5513 read.
        const int64_t middle = clip->Frames() / 2;
        reader.Seek(middle);
        std::vector<int16_t> tail(size_t(clip->Frames() - middle) * size_t(channels));
        EXPECT_EQ(reader.Read(tail.data(), int(clip->Frames() - middle), false), clip->Frames() - middle);
        EXPECT_TRUE(std::equal(tail.begin(), tail.end(), decoded.samples.begin() + middle * channels)) << name;
    }
}

TEST_F(HeldOnce, AClipWhoseSamplesWereLetGoSoundsSampleForSampleLikeItsSamplesHeldInCode) {
    const char* name = "tone_stereo_44100.ogg";
    std::unique_ptr<AudioClip> fromFile = LoadClip(name);
    ASSERT_FALSE(fromFile->HoldsSamples());
    // The same decoded samples, but handed over directly, with no file behind the clip.
    std::unique_ptr<AudioClip> inCode = AudioClip::FromPcm("inCode", DecodeOgg(Bytes(DataFile(name)), name));

    // The two are initialised from left to right, so each recording is read back before the next
    // one writes to the same file. Twenty frames last longer than the 0.25 s tone, so its end is
    // compared too.
    std::vector<int16_t> a = Heard(*fromFile, 20), b = Heard(*inCode, 20);
    ASSERT_EQ(a.size(), b.size());
    int loudest = 0;
    for (int16_t v : b) loudest = std::max(loudest, std::abs(int(v)));
    // Two silent recordings would be equal as well.
    EXPECT_GT(loudest, 1000) << "the tone is heard";
    EXPECT_EQ(a, b);
    // A clip made in code has nowhere to decode its samples from again: it keeps them after the device took a copy.
    EXPECT_TRUE(inCode->HoldsSamples());
}

TEST_F(HeldOnce, WithADeviceOpenAClipHoldsItsSamplesUntilTheDeviceHasThemAndNothingIsDecodedInPlay) {
    // One loaded before any device opened and one loaded after.
    std::unique_ptr<AudioClip> early = LoadClip("tone_stereo_44100.ogg");
    ASSERT_FALSE(early->HoldsSamples());
    audio.SetOutput(AudioOutput::Loopback);
    ASSERT_EQ(audio.Output(), AudioOutput::Loopback);
    // The clip was loaded without its samples, and no source has asked for it yet; opening the
    // device alone must bring them back.
    EXPECT_TRUE(early->HoldsSamples()) << "decoded again as the device opened";
    std::unique_ptr<AudioClip> late = LoadClip("tone_mono_22050.ogg");
    EXPECT_TRUE(late->HoldsSamples()) << "ready to hand over without decoding in the middle of play";

    // Noted after both clips are loaded and the device is open, so that any rise from here on
    // comes from playing.
    const int64_t loadWork = Resources::LoadWorkCount();
    std::vector<SceneObject*> speakers;
    for (AudioClip* clip : {early.get(), late.get()}) {
        SceneObject& o = scene.CreateObject("Speaker");
        AudioSource& s = o.AddComponent<AudioSource>();
        s.SetClip(clip);
        s.Play();
        speakers.push_back(&o);
    }
    // Gives the device the chance to take over the samples of both clips while they play.
    Frames(2);
    EXPECT_EQ(Resources::LoadWorkCount(), loadWork) << "nothing decoded while they play";
    for (AudioClip* clip : {early.get(), late.get()}) {
        EXPECT_FALSE(clip->HoldsSamples()) << clip->Name() << ": the device's copy is the only one";
        // An emptied vector can keep its memory, so the capacity is checked as well as the
        // contents.
        EXPECT_EQ(clip->Samples().capacity(), 0u) << clip->Name() << ": the storage is given back too";
        // The samples are gone from the clip, so this has to decode its file again. It stands
        // after the load count check, where the extra work cannot disturb the count.
        EXPECT_FALSE(clip->DecodeAll().samples.empty()) << clip->Name();
    }
    EXPECT_EQ(late->DecodeAll().samples, DecodeOgg(Bytes(DataFile("tone_mono_22050.ogg")), "tone").samples);
    // No source refers to the clips any more when the device changes, so what follows depends on
    // the clips alone.
    for (SceneObject* o : speakers) scene.Destroy(*o);
    Frames(1);

    // Another device, and the samples are back before anything plays on it.
    audio.SetOutput(AudioOutput::Loopback);
    // The loopback was already the output, yet asking for it again counts as a new device. Both
    // clips, the one loaded before the first device and the one loaded after it, must have their
    // samples back without a frame being run.
    EXPECT_TRUE(early->HoldsSamples());
    EXPECT_TRUE(late->HoldsSamples());
}
