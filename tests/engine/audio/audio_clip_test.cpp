/*
 * Decodes short Ogg sounds and compares them with known figures, checks that unusable bytes raise
 * an AssetError, and compares a streamed piece of music with the same bytes decoded in one go. The
 * tests read the bytes themselves and pass them to AudioClip::Load or DecodeOgg, with no engine or
 * sound device set up. Load returns an Asset, which stays the owner while the test works through a
 * reference cast to AudioClip. Streamed sound is read through an AudioClipReader, whose position
 * is set by Seek and moves on with each Read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/asset_value.h"

using namespace engine;

namespace {

std::filesystem::path DataFile(const char* name) {
    return std::filesystem::path(WENDLE_TEST_DATA).parent_path() / "engine" / "audio" / "data" / name;
}

// A file that cannot be read gives an empty string, so a test that needs the data has to check for
// it.
std::string Bytes(const std::filesystem::path& file) { return engine::ReadWholeFile(file).value_or(""); }

// A loop of the game's music: long enough to be streamed.
std::filesystem::path MusicFile() {
    return std::filesystem::path(WENDLE_TEST_DATA).parent_path().parent_path() / "assets/Music/Loops/Intro.ogg";
}

}  // namespace

TEST(AudioClip, DecodesOggToItsLengthRateAndChannels) {
    // What the files were made with (see data/README.md); Vorbis keeps the exact sample count.
    const struct {
        const char* file;
        int channels, frequency;
        // Frames count one sample for each channel: 11025 of them last 0.5 s at 22050 and 0.25 s
        // at 44100, whatever the number of channels.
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
        // Compares addresses, so both calls must refer to the very same type description and not
        // just to equal ones.
        EXPECT_EQ(&clip.GetTypeInfo(), &TypeOf<AudioClip>());
        EXPECT_EQ(clip.LoadState(), AudioLoadState::Loaded) << file;
        EXPECT_FALSE(clip.IsStreamed()) << "a short sound is decoded whole: " << file;
        EXPECT_EQ(clip.Channels(), channels) << file;
        EXPECT_EQ(clip.Frequency(), frequency) << file;
        EXPECT_EQ(clip.Frames(), frames) << file;
        EXPECT_FLOAT_EQ(clip.Length(), float(double(frames) / frequency)) << file;
        int peak = 0;
        for (int16_t s : clip.DecodeAll().samples) peak = std::max(peak, std::abs(int(s)));
        // Made at half of full scale; lossy coding wobbles the peak a little.
        EXPECT_NEAR(peak, 16384, 2000) << file;
    }
}

TEST(AudioClip, BrokenFilesAreErrorsThatNameTheFile) {
    // The source of the cut case below: its opening bytes are those of a real Ogg file, so
    // decoding gets further than with plain text before it fails.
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
            // Reached only when DecodeOgg returns. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << what << ": decoded";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("Sounds/Broken.ogg"), std::string::npos) << what << ": " << e.what();
        }
    }
}

// Music is kept as its file and decoded while it plays; what the reader gives, from anywhere and in pieces of any
// size, is what decoding the whole file gives.
TEST(AudioClip, AStreamedClipReadsAsTheWholeDecodedSound) {
    std::string bytes = Bytes(MusicFile());
    ASSERT_FALSE(bytes.empty()) << MusicFile();
    PcmSound whole = DecodeOgg(bytes, "Intro.ogg");
    std::unique_ptr<Asset> asset = AudioClip::Load({"Music/Loops/Intro", MusicFile(), "assets/Intro.ogg", bytes});
    auto& clip = static_cast<AudioClip&>(*asset);
    ASSERT_TRUE(clip.IsStreamed());
    EXPECT_TRUE(clip.Samples().empty()) << "nothing decoded at load";
    EXPECT_EQ(clip.Channels(), whole.channels);
    EXPECT_EQ(clip.Frequency(), whole.frequency);
    // The samples are interleaved, so a frame takes one sample for each channel.
    const int64_t frames = int64_t(whole.samples.size()) / whole.channels;
    ASSERT_EQ(clip.Frames(), frames);
    ASSERT_GT(clip.Length(), AudioClip::kStreamAboveSeconds);

    const size_t channels = size_t(whole.channels);
    auto expected = [&](int64_t frame) { return whole.samples.begin() + ptrdiff_t(size_t(frame) * channels); };
    // One reader serves all the cases, so each Seek must leave nothing behind from the piece read
    // before it.
    AudioClipReader reader(clip);
    const struct {
        int64_t from;
        int piece;
    } cases[] = {{0, 4096}, {12345, 1000}, {frames / 2, 7}, {frames - 5000, 4096}};
    std::vector<int16_t> got;
    for (const auto& [from, piece] : cases) {
        reader.Seek(from);
        got.assign(size_t(piece) * 3 * channels, 0);
        // Near the end fewer frames are left than three pieces hold. From frames - 5000 in pieces
        // of 4096, the reads give 4096, 904 and 0, which is 5000 in all.
        int64_t wanted = std::min<int64_t>(int64_t(piece) * 3, frames - from);
        int read = 0;
        // Read counts in frames but the buffer in samples, hence the factor of channels. Each
        // piece goes right behind the last.
        for (int i = 0; i < 3; ++i) read += reader.Read(got.data() + size_t(read) * channels, piece, false);
        ASSERT_EQ(read, wanted) << "from " << from;
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + ptrdiff_t(size_t(read) * channels), expected(from)))
            << "from " << from << " in pieces of " << piece;
    }

    // A loop reads on from the start; a clip that does not loop stops at its end.
    const int64_t tail = 300;
    // Room for twice what is left: 300 frames up to the end and, when looping, 300 more from frame
    // 0.
    got.assign(size_t(2 * tail) * channels, 0);
    reader.Seek(frames - tail);
    ASSERT_EQ(reader.Read(got.data(), int(2 * tail), true), int(2 * tail));
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + ptrdiff_t(size_t(tail) * channels), expected(frames - tail)));
    EXPECT_TRUE(std::equal(got.begin() + ptrdiff_t(size_t(tail) * channels), got.end(), expected(0)));
    reader.Seek(frames - tail);
    EXPECT_EQ(reader.Read(got.data(), int(2 * tail), false), int(tail));
    // The reader stays at the end, so asking again gives nothing rather than starting over.
    EXPECT_EQ(reader.Read(got.data(), int(2 * tail), false), 0);
}
