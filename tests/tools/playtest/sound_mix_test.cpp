// What a player hears of a short walk, recorded through the real mix: the tune and the footsteps both, nothing
// clipped, and silence when the settings switch both off.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/run_program.h"
#include "engine/audio/audio_test_support.h"

using testing_support::ProgramResult;
using testing_support::RunProgram;
using testing_support::TemporaryFolder;

namespace {

// Both the walk script and the least number of strikes expected use this count, so changing it
// keeps the two in step.
constexpr int kSteps = 12;
// A share of all samples, compared strictly: of 100000 samples 9 may sit at the limit, and 10
// fail.
constexpr double kMostClipped = 1e-4;

// Each setting gets its own --set before it, and the script path goes last. A failed run is
// reported without stopping, so the read below still happens; it must come before the folder goes
// out of scope.
audio_testing::Wav RecordWalk(const std::vector<std::string>& settings) {
    TemporaryFolder folder;
    std::string wav = folder.Path() + "/walk.wav";
    std::vector<std::string> args{WENDLE_PLAYTEST, "--wav", wav};
    for (const std::string& s : settings) args.insert(args.end(), {"--set", s});
    args.push_back(folder.Write("walk.play", "wait 1\nwalk " + std::to_string(kSteps) + "\n"));
    ProgramResult r = RunProgram(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return audio_testing::ReadWav(wav);
}

// The result is in 16-bit sample units, where full scale is 32767. Squaring as double keeps loud
// samples from overflowing an int sum, and an empty recording gives 0 instead of dividing by zero.
double Rms(const audio_testing::Wav& w) {
    double sum = 0.0;
    for (int16_t s : w.samples) sum += double(s) * double(s);
    return w.samples.empty() ? 0.0 : std::sqrt(sum / double(w.samples.size()));
}

/// Sudden rises of the loudest sample of 20 ms windows above three times the typical window: a step's strike.
int Onsets(const audio_testing::Wav& w) {
    // Channels are interleaved, so the window is whole frames times channels: 44100 Hz stereo
    // gives 882 * 2 = 1764 samples.
    size_t window = w.frequency / 50 * w.channels;
    std::vector<int> peaks;
    for (size_t at = 0; at + window <= w.samples.size(); at += window) {
        int peak = 0;
        // Widening to int first lets -32768 have an absolute value, which 16 bits cannot hold.
        for (size_t i = at; i < at + window; ++i) peak = std::max(peak, std::abs(int(w.samples[i])));
        peaks.push_back(peak);
    }
    if (peaks.empty()) return 0;
    // The median is taken from a copy, because nth_element reorders its input and the scan below
    // needs the peaks in time order.
    std::vector<int> sorted = peaks;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    // With a silent median the floor of 1 makes the threshold 3, so a stray sample of 1 or 2 is no
    // strike.
    int loud = 3 * std::max(1, sorted[sorted.size() / 2]);
    int onsets = 0;
    // Only the crossing from quiet to loud counts, so a strike that rings over several windows is
    // one onset: peaks 10, 90, 80, 10, 90 with a threshold of 30 give 2.
    for (size_t i = 1; i < peaks.size(); ++i)
        if (peaks[i] > loud && peaks[i - 1] <= loud) ++onsets;
    return onsets;
}

size_t Clipped(const audio_testing::Wav& w) {
    return size_t(
        std::count_if(w.samples.begin(), w.samples.end(), [](int16_t s) { return s >= 32767 || s <= -32767; }));
}

}  // namespace

TEST(SoundMix, AWalkHasTheTuneAndItsStepsAndNothingClips) {
    audio_testing::Wav both = RecordWalk({});
    audio_testing::Wav tune = RecordWalk({"SFXVolume=0"});
    audio_testing::Wav steps = RecordWalk({"MusicVolume=0"});
    // Guards the division by the sample count at the end.
    ASSERT_GT(both.samples.size(), 0u);
    EXPECT_GT(Rms(tune), 1000.0) << "the walking music plays";
    EXPECT_GE(Onsets(steps), kSteps) << "every landing strikes";
    EXPECT_GT(Rms(both), Rms(tune));
    EXPECT_LT(double(Clipped(both)) / double(both.samples.size()), kMostClipped);
}

TEST(SoundMix, BothSettingsOffIsSilence) {
    audio_testing::Wav none = RecordWalk({"MusicVolume=0", "SFXVolume=0"});
    // all_of is true for an empty range, so a recording without samples would pass as silence.
    ASSERT_GT(none.samples.size(), 0u);
    EXPECT_TRUE(std::all_of(none.samples.begin(), none.samples.end(), [](int16_t s) { return s == 0; }));
}
