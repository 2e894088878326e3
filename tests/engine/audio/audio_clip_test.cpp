#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/asset_value.h"

using namespace engine;

namespace {

std::filesystem::path DataFile(const char* name) {
    return std::filesystem::path(WENDLE_TEST_DATA).parent_path() / "engine" / "audio" / "data" / name;
}

std::string Bytes(const std::filesystem::path& file) { return engine::ReadWholeFile(file).value_or(""); }

}  // namespace

TEST(AudioClip, DecodesOggToItsLengthRateAndChannels) {
    // What the files were made with (see data/README.md); Vorbis keeps the exact sample count.
    const struct {
        const char* file;
        int channels, frequency;
        int64_t frames;
    } cases[] = {
        {"tone_mono_22050.ogg", 1, 22050, 11025},
        {"tone_stereo_44100.ogg", 2, 44100, 11025},
    };
    for (const auto& [file, channels, frequency, frames] : cases) {
        AssetSource source{"Sounds/Test", DataFile(file), "data/" + std::string(file), Bytes(DataFile(file))};
        std::unique_ptr<Asset> asset = AudioClip::Load(source);
        auto& clip = static_cast<AudioClip&>(*asset);
        EXPECT_EQ(clip.Path(), "Sounds/Test");
        EXPECT_EQ(&clip.GetTypeInfo(), &TypeOf<AudioClip>());
        EXPECT_EQ(clip.LoadState(), AudioLoadState::Loaded) << file;
        EXPECT_EQ(clip.Channels(), channels) << file;
        EXPECT_EQ(clip.Frequency(), frequency) << file;
        EXPECT_EQ(clip.Frames(), frames) << file;
        EXPECT_FLOAT_EQ(clip.Length(), float(double(frames) / frequency)) << file;
        int peak = 0;
        for (int16_t s : clip.Samples()) peak = std::max(peak, std::abs(int(s)));
        // Made at half of full scale; lossy coding wobbles the peak a little.
        EXPECT_NEAR(peak, 16384, 2000) << file;
    }
}

TEST(AudioClip, BrokenFilesAreErrorsThatNameTheFile) {
    std::string good = Bytes(DataFile("tone_mono_22050.ogg"));
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "this is not a sound"},
        {"cut inside the headers", good.substr(0, 120)},
        {"three channels", Bytes(DataFile("three_channels.ogg"))},
    };
    for (const auto& [what, bytes] : cases) {
        try {
            DecodeOgg(bytes, "Sounds/Broken.ogg");
            ADD_FAILURE() << what << ": decoded";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("Sounds/Broken.ogg"), std::string::npos) << what << ": " << e.what();
        }
    }
}
