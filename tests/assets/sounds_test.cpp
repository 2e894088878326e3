#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/music_loop.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr double kFullScale = 32768.0;
// Several sounds play at once over the music, so none may reach full scale; a decoded peak above this is one
// that was not normalised at all.
constexpr double kHighestPeakDb = -1.0;
// Below this a baked file is as good as silent: a recipe whose layers cancel, or a score with no notes.
constexpr double kQuietestPeakDb = -30.0;
// Lossy coding moves a peak by a fraction of a decibel.
constexpr double kCodingWobbleDb = 0.5;
constexpr double kLoopLengthSlack = 0.005;  // Seconds.
constexpr int kSeamWindow = kRate / 100;    // Samples each side of a loop's seam that it is compared with.

const fs::path kAssets = WENDLE_ASSET_DIR;
const fs::path kBaker = kAssets.parent_path() / "tools" / "sounds";

std::string Bytes(const fs::path& file) { return engine::ReadWholeFile(file).value_or(""); }

std::vector<fs::path> FilesUnder(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

double PeakDb(const PcmSound& sound) {
    int peak = 0;
    for (int16_t s : sound.samples) peak = std::max(peak, std::abs(int(s)));
    return 20.0 * std::log10(std::max(peak, 1) / kFullScale);
}

/// The names a recipe bakes to: its `variants` line, or else its own name.
std::vector<std::string> BakedNames(const fs::path& recipe) {
    std::ifstream in(recipe);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb != "variants") continue;
        std::vector<std::string> names;
        for (std::string name; words >> name;) names.push_back(name);
        return names;
    }
    return {recipe.stem().string()};
}

/// The biggest step between neighbouring samples of one channel within `window` samples of the loop's seam,
/// on either side of it; a click at the seam is a step across it much bigger than those.
int LargestStepNearSeam(const PcmSound& sound, int channel, int window) {
    const auto& s = sound.samples;
    const int64_t frames = int64_t(s.size()) / sound.channels;
    auto at = [&](int64_t frame) { return int(s[size_t(frame * sound.channels + channel)]); };
    int largest = 0;
    for (int64_t f = 0; f + 1 < window; ++f) {
        largest = std::max(largest, std::abs(at(f + 1) - at(f)));
        largest = std::max(largest, std::abs(at(frames - 1 - f) - at(frames - 2 - f)));
    }
    return largest;
}

}  // namespace

// Effects are mono and music stereo, all at 44.1 kHz; everything is audible, below full scale, and no effect
// peaks above the quietest loop of music, so that a step never drowns the tune.
TEST(Sounds, EveryBakedFileDecodesAudiblyBelowFullScale) {
    const struct {
        const char* folder;
        int channels;
    } folders[] = {{"Sounds", 1}, {"Music", 2}};
    std::map<std::string, double> loudest, quietest;
    for (const auto& [folder, channels] : folders) {
        const auto files = FilesUnder(kAssets / folder, ".ogg");
        EXPECT_FALSE(files.empty()) << folder;
        loudest[folder] = -100.0;
        quietest[folder] = 0.0;
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.string());
            PcmSound sound = DecodeOgg(Bytes(file), file.string());
            EXPECT_EQ(sound.channels, channels);
            EXPECT_EQ(sound.frequency, kRate);
            double peak = PeakDb(sound);
            EXPECT_LT(peak, kHighestPeakDb);
            EXPECT_GT(peak, kQuietestPeakDb);
            loudest[folder] = std::max(loudest[folder], peak);
            quietest[folder] = std::min(quietest[folder], peak);
        }
    }
    EXPECT_LE(loudest["Sounds"], quietest["Music"] + kCodingWobbleDb);
}

// The baker's sources and its products stay in step: a recipe or score with no baked file means someone forgot
// to run tools/sounds/bake.
TEST(Sounds, EverySourceHasItsBakedFiles) {
    std::vector<fs::path> expected;
    for (const fs::path& recipe : FilesUnder(kBaker / "recipes", ".recipe"))
        for (const std::string& name : BakedNames(recipe))
            expected.push_back(kAssets / "Sounds" / fs::relative(recipe.parent_path(), kBaker / "recipes") /
                               (name + ".ogg"));
    for (const fs::path& score : FilesUnder(kBaker / "recipes", ".score"))
        expected.push_back(kAssets / "Sounds" / fs::relative(score, kBaker / "recipes").replace_extension(".ogg"));
    for (const fs::path& score : FilesUnder(kBaker / "music", ".score")) {
        fs::path name = fs::relative(score, kBaker / "music");
        expected.push_back(kAssets / "Music" / "Loops" / fs::path(name).replace_extension(".ogg"));
        expected.push_back(kAssets / "Music" / fs::path(name).replace_extension(".json"));
    }
    EXPECT_GE(expected.size(), 3u);
    for (const fs::path& file : expected) EXPECT_TRUE(fs::exists(file)) << file << ": run tools/sounds/bake";
}

// Every loop lasts exactly its bars, shares one tempo and bar with the others so that they can take over from
// each other on the bar, and joins its end to its start with no jump bigger than the music makes around it.
TEST(Sounds, MusicLoopsLastTheirBarsAndJoinWithoutAClick) {
    Resources::SetRoot(kAssets);
    Resources::ClearForTests();
    const auto files = FilesUnder(kAssets / "Music", ".json");
    ASSERT_FALSE(files.empty());
    const MusicLoop* first = nullptr;
    for (const fs::path& file : files) {
        std::string path = fs::relative(file, kAssets).replace_extension().generic_string();
        SCOPED_TRACE(path);
        const MusicLoop* loop = Resources::Load<MusicLoop>(path);
        ASSERT_NE(loop, nullptr);
        ASSERT_NE(loop->Clip(), nullptr);
        EXPECT_GE(loop->BeatsPerBar(), 4);
        EXPECT_GE(loop->Bars(), 1);
        double expected = double(loop->Bars()) * loop->BeatsPerBar() * 60.0 / loop->Bpm();
        EXPECT_NEAR(double(loop->Clip()->Frames()) / loop->Clip()->Frequency(), expected, kLoopLengthSlack);
        if (!first) first = loop;
        EXPECT_EQ(loop->Bpm(), first->Bpm());
        EXPECT_EQ(loop->BeatsPerBar(), first->BeatsPerBar());

        const PcmSound sound = DecodeOgg(Bytes(kAssets / (loop->Clip()->Path() + ".ogg")), path);
        const size_t last = sound.samples.size() - size_t(sound.channels);
        for (int c = 0; c < sound.channels; ++c) {
            int across = std::abs(int(sound.samples[size_t(c)]) - int(sound.samples[last + size_t(c)]));
            EXPECT_LE(across, LargestStepNearSeam(sound, c, kSeamWindow)) << "channel " << c;
        }
    }
    Resources::ClearForTests();
}
