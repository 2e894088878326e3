// A short clip keeps where its file is rather than the file's bytes, and reads it again only when a sound device
// needs the samples back.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

fs::path DataFile(const char* name) {
    return fs::path(WENDLE_TEST_DATA).parent_path() / "engine" / "audio" / "data" / name;
}

std::string Bytes(const fs::path& file) { return ReadWholeFile(file).value_or(""); }

std::unique_ptr<AudioClip> LoadClip(const fs::path& file, std::string bytes) {
    std::unique_ptr<Asset> asset = AudioClip::Load({"Sounds/Test", file, file.filename().string(), std::move(bytes)});
    return std::unique_ptr<AudioClip>(static_cast<AudioClip*>(asset.release()));
}

/// A copy of a test sound under a name of this test's own, removed at the end.
struct CopiedSound {
    explicit CopiedSound(const char* name) {
        file = fs::temp_directory_path() / ("wendle_clip_file_" + std::to_string(::getpid()) + "_" + name);
        fs::copy_file(DataFile(name), file, fs::copy_options::overwrite_existing);
    }
    ~CopiedSound() {
        std::error_code ignored;
        fs::remove(file, ignored);
    }
    fs::path file;
};

}  // namespace

TEST(ClipFile, AClipHoldsTheBytesOnlyWhenTheyDidNotComeFromItsFileAndSoundsTheSameEitherWay) {
    const fs::path tone = DataFile("tone_stereo_44100.ogg");
    const std::string bytes = Bytes(tone);
    const PcmSound decoded = DecodeOgg(bytes, "tone");
    ASSERT_FALSE(decoded.samples.empty());
    const struct {
        const char* what;
        fs::path file;
        bool holdsBytes;
    } cases[] = {
        {"read from its file", tone, false},
        {"handed bytes of a file that is not there", tone.parent_path() / "no_such_tone.ogg", true},
        {"handed bytes of another, shorter file", DataFile("tone_mono_22050.ogg"), true},
    };
    Engine engine;  // Its sound stays silent until the loopback below: there is no device at load.
    for (const auto& [what, file, holdsBytes] : cases) {
        std::unique_ptr<AudioClip> clip = LoadClip(file, bytes);
        EXPECT_FALSE(clip->HoldsSamples()) << what;
        EXPECT_EQ(clip->HoldsFileBytes(), holdsBytes) << what;
        EXPECT_EQ(clip->DecodeAll().samples, decoded.samples) << what;

        // A device opened later gets the very samples back before anything plays.
        engine.Audio().SetOutput(AudioOutput::Loopback);
        ASSERT_EQ(engine.Audio().Output(), AudioOutput::Loopback) << what;
        ASSERT_TRUE(clip->HoldsSamples()) << what;
        EXPECT_EQ(clip->Samples(), decoded.samples) << what;
        engine.Audio().SetOutput(AudioOutput::Silent);
    }
}

TEST(ClipFile, AClipWhoseFileIsGoneBeforeItIsNeededAgainIsSilentRatherThanACrash) {
    std::unique_ptr<AudioClip> clip;
    {
        CopiedSound copy("tone_mono_22050.ogg");
        clip = LoadClip(copy.file, Bytes(copy.file));
        ASSERT_FALSE(clip->HoldsFileBytes());
        ASSERT_GT(clip->Frames(), 0);
    }
    EXPECT_TRUE(clip->DecodeAll().samples.empty());
    AudioClipReader reader(*clip);
    int16_t out[64] = {};
    EXPECT_EQ(reader.Read(out, 32, true), 0) << "no frames, even when looping";

    Engine engine;
    engine.Audio().SetOutput(AudioOutput::Loopback);
    EXPECT_FALSE(clip->HoldsSamples());
}
