// The GIF writer, judged by reading back what it wrote: frames, delays, loops, transparency, its budget, its
// refusals, and a worker that writes on its own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "presentation/capture/animation_decoders.h"
#include "presentation/capture/gif_encoder.h"
#include "presentation/capture/gif_worker.h"

using reelix::encoder::Colour32;
using reelix::encoder::GifEncoder;
using reelix::encoder::GifError;
using reelix::encoder::GifFrame;

namespace {

/// A little scene that moves: a sky, a ground, a red ball crossing; rows are given bottom first, as read back.
GifFrame Scene(int width, int height, int step, uint8_t alpha = 255) {
    // Row 0 is the bottom of the picture, so the ground fills the lower third. The ball's centre
    // moves 4 pixels a step and wraps at the width; at step 0 it sits on the left edge with half
    // of it cut off.
    GifFrame f{width, height, std::vector<Colour32>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Colour32& c = f.Data[static_cast<size_t>(y) * width + x];
            const bool ground = y < height / 3;
            c = ground ? Colour32{90, static_cast<uint8_t>(140 + x % 40), 60, alpha}
                       : Colour32{static_cast<uint8_t>(110 + y), static_cast<uint8_t>(160 + y / 2), 230, alpha};
            const int dx = x - (step * 4) % width, dy = y - height / 2;
            // Squared distance below 36, so the ball reaches just under 6 pixels from its centre.
            if (dx * dx + dy * dy < 36) c = {220, 40, 40, alpha};
        }
    return f;
}

std::vector<uint8_t> Bytes(const std::stringstream& s) {
    const std::string text = s.str();
    return {text.begin(), text.end()};
}

std::vector<uint8_t> Encode(const std::vector<GifFrame>& frames, int repeat, int maxSize = INT32_MAX,
                            std::vector<bool>* added = nullptr) {
    // Shows the order the encoder needs: Start with the stream, Quantize over all the frames to
    // learn one shared palette, AddFrame for each in turn, then Finish. The optional list receives
    // what each AddFrame returned.
    std::stringstream out;
    GifEncoder encoder(repeat, 10, static_cast<int>(frames.size()), maxSize);
    encoder.SetDelay(67);
    encoder.Start(out);
    encoder.Quantize(frames);
    for (const GifFrame& f : frames) {
        const bool ok = encoder.AddFrame(&f);
        if (added) added->push_back(ok);
    }
    encoder.Finish();
    return Bytes(out);
}

/// The mean difference per channel between what was given and what a viewer shows (opaque pixels only).
double MeanError(const GifFrame& given, const testing_support::DecodedGif& gif, size_t frame) {
    double total = 0;
    size_t counted = 0;
    for (int y = 0; y < given.Height; ++y)
        for (int x = 0; x < given.Width; ++x) {
            // The given rows run bottom first and the decoded ones top first, so row 0 of the GIF
            // is compared with row Height - 1 of the source.
            const Colour32& c = given.Data[static_cast<size_t>(given.Height - 1 - y) * given.Width + x];
            const uint8_t index = gif.frames[frame].indices[static_cast<size_t>(y) * given.Width + x];
            const uint8_t* shown = &gif.palette[3 * static_cast<size_t>(index)];
            total += std::abs(c.r - shown[0]) + std::abs(c.g - shown[1]) + std::abs(c.b - shown[2]);
            // Three channels a pixel, so the result is an average over channels and not over
            // pixels.
            counted += 3;
        }
    return total / static_cast<double>(counted);
}

}  // namespace

TEST(GifEncoder, WritesEveryFrameWithItsDelayAndLoopAndTheColoursItWasGiven) {
    std::vector<GifFrame> frames;
    for (int i = 0; i < 12; ++i) frames.push_back(Scene(96, 64, i));
    // One value without a loop block, one that by the format's custom means for ever, and one
    // plain count. The decoder reports -1 when it finds no block, so a single comparison with
    // repeat covers all three.
    for (int repeat : {-1, 0, 3}) {
        SCOPED_TRACE(repeat);
        const auto gif = testing_support::DecodeGif(Encode(frames, repeat));
        ASSERT_EQ(gif.error, "");
        EXPECT_EQ(gif.width, 96);
        EXPECT_EQ(gif.height, 64);
        // 256 colours of 3 bytes.
        EXPECT_EQ(gif.palette.size(), 768u);
        EXPECT_EQ(gif.loops, repeat) << "no loop block below 0; else its count";
        ASSERT_EQ(gif.frames.size(), frames.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(gif.frames[i].delay, 7) << "67 ms is 7 hundredths";
            EXPECT_TRUE(gif.frames[i].transparent);
            // The last palette entry is kept for see-through pixels, which leaves 255 for real
            // colours.
            EXPECT_EQ(gif.frames[i].transparentIndex, 255);
            // Disposal 2 clears a frame before the next is drawn. Without it, the old picture
            // would show through the next frame's transparent pixels.
            EXPECT_EQ(gif.frames[i].disposal, 2);
            // One palette serves all twelve frames, so colours come back close rather than exact;
            // on average they may be off by less than 4 levels in a channel.
            EXPECT_LT(MeanError(frames[i], gif, i), 4.0) << "frame " << i;
        }
        // The ball is the reddest thing in every frame, where it was drawn, and the top row is the sky.
        const auto& first = gif.frames[0];
        // At step 0 the ball's centre is at column 0, row 32 from the bottom, which is row 64 - 1
        // - 32 = 31 from the top.
        const uint8_t* ball = &gif.palette[3 * first.indices[static_cast<size_t>(64 - 1 - 32) * 96 + 0]];
        EXPECT_GT(ball[0], 180);
        EXPECT_LT(ball[1], 90);
        // Index 0 is the top left pixel, where the scene has sky with a blue of 230.
        const uint8_t* sky = &gif.palette[3 * first.indices[0]];
        EXPECT_GT(sky[2], 200);
    }
}

TEST(GifEncoder, AlphaOf128IsSeeThroughAnd129IsAColour) {
    // The two frames differ in alpha alone, by one step across the threshold, so any difference in
    // the result comes from that.
    std::vector<GifFrame> frames = {Scene(40, 40, 0, 128), Scene(40, 40, 0, 129)};
    const auto gif = testing_support::DecodeGif(Encode(frames, 0));
    ASSERT_EQ(gif.error, "");
    ASSERT_EQ(gif.frames.size(), 2u);
    for (uint8_t i : gif.frames[0].indices) ASSERT_EQ(i, 255);
    for (uint8_t i : gif.frames[1].indices) ASSERT_NE(i, 255);
    EXPECT_EQ(gif.palette[3 * 255], 0) << "the free entry is black";
}

TEST(GifEncoder, WhiteAndBlackKeepTheirColours) {
    // Pure white once read as a slot of the colour cache that nothing had filled: it came out see-through.
    GifFrame frame = Scene(64, 64, 1);
    // The lowest eight rows turn white and the eight above them black.
    for (int i = 0; i < 64 * 8; ++i) frame.Data[i] = {255, 255, 255, 255};
    for (int i = 64 * 8; i < 64 * 16; ++i) frame.Data[i] = {0, 0, 0, 255};
    const auto gif = testing_support::DecodeGif(Encode({frame}, 0));
    ASSERT_EQ(gif.error, "");
    // Counted from the top, row 63 is the bottom source row, inside the white band, and row 55 is
    // source row 8, the first black one.
    for (int row : {63, 55}) {
        const uint8_t index = gif.frames[0].indices[static_cast<size_t>(row) * 64 + 10];
        EXPECT_NE(index, 255) << "row " << row << " is opaque";
        const uint8_t* shown = &gif.palette[3 * static_cast<size_t>(index)];
        const int want = row == 63 ? 255 : 0;
        // The palette is learned, so pure white and black may land a few levels away.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(shown[c], want, 12) << "row " << row;
    }
}

TEST(GifEncoder, TheBudgetLeavesOutAFrameThatWouldReachItAndSkipsAllOnceSpent) {
    // One colour throughout, which LZW packs into very little. The noise below has hardly any
    // repeats and stays large, so the two kinds of frame differ clearly in size.
    GifFrame flat{64, 64, std::vector<Colour32>(64 * 64, Colour32{10, 200, 30, 255})};
    GifFrame noisy = Scene(64, 64, 2);
    uint32_t seed = 7;
    for (Colour32& c : noisy.Data) {
        // A fixed seed gives the same noise, and so the same file sizes, in every run. Unsigned
        // arithmetic wraps by definition, and the upper bytes are used because the low bits of
        // such a generator repeat soonest.
        seed = seed * 1664525u + 1013904223u;
        c = {static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16), static_cast<uint8_t>(seed >> 8), 255};
    }
    const std::vector<GifFrame> frames = {flat, noisy, flat};
    const size_t whole = Encode(frames, 0).size();
    const size_t withoutNoise = Encode({flat, flat}, 0).size();
    // The noisy frame must cost far more than the 200 bytes of slack allowed below, or the budget
    // would not force it out.
    ASSERT_GT(whole, withoutNoise + 1000);

    std::vector<bool> added;
    // Room for both flat frames and 200 bytes more, but not for the noise between them.
    const auto squeezed = Encode(frames, 0, static_cast<int>(withoutNoise + 200), &added);
    EXPECT_EQ(added, (std::vector<bool>{true, false, true})) << "the small frame after the dropped one still fits";
    auto gif = testing_support::DecodeGif(squeezed);
    ASSERT_EQ(gif.error, "");
    EXPECT_EQ(gif.frames.size(), 2u);

    // A budget the header alone fills: every frame is left out, and the file is still a whole picture.
    added.clear();
    // The 768 byte palette alone is larger than this budget of 100.
    gif = testing_support::DecodeGif(Encode(frames, 0, 100, &added));
    EXPECT_EQ(gif.error, "");
    EXPECT_TRUE(gif.trailer);
    EXPECT_EQ(gif.palette.size(), 768u);
    EXPECT_TRUE(gif.frames.empty());
    // The first call reports false for the frame it leaves out, while the later ones return true
    // without writing. A true result is therefore no proof that the frame is in the file.
    EXPECT_EQ(added, (std::vector<bool>{false, true, true})) << "once the file reached the budget, frames are skipped";
}

TEST(GifEncoder, RefusesWhatItCannotDo) {
    const std::vector<GifFrame> frames = {Scene(20, 20, 0), Scene(20, 20, 1)};
    const GifFrame other = Scene(24, 20, 0);
    std::stringstream out;
    {
        // One encoder goes through all the refusals and the two good frames. A refusal must
        // therefore leave both its state and the stream as they were, or the file read at the end
        // would be broken.
        GifEncoder e;
        EXPECT_THROW(e.AddFrame(&frames[0]), GifError) << "before Start";
        EXPECT_THROW(e.Finish(), GifError) << "before Start";
        e.Start(out);
        EXPECT_THROW(e.AddFrame(nullptr), GifError);
        EXPECT_THROW(e.AddFrame(&frames[0]), GifError) << "before the palette is learned";
        EXPECT_THROW(e.Quantize({}), GifError) << "no frames";
        EXPECT_THROW(e.Quantize(std::vector<GifFrame>{frames[0], other}), GifError) << "mixed sizes";
        e.Quantize(frames);
        EXPECT_THROW(e.AddFrame(&other), GifError) << "another size";
        EXPECT_TRUE(e.AddFrame(&frames[0]));
        EXPECT_TRUE(e.AddFrame(&frames[1]));
        // The palette was learned from two frames, and both have been added by now.
        EXPECT_THROW(e.AddFrame(&frames[1]), GifError) << "past the frames the palette was learned from";
        e.Finish();
    }
    // Read after Finish and after the encoder is gone; the stream is declared outside the block so
    // that it outlives both.
    const auto gif = testing_support::DecodeGif(Bytes(out));
    EXPECT_EQ(gif.error, "");
    EXPECT_EQ(gif.frames.size(), 2u);
}

TEST(GifEncoder, DelaysRoundHalfToEvenAndATinyPictureStillLearnsAPalette) {
    const struct {
        int milliseconds;
        int hundredths;
    } delays[] = {{67, 7}, {65, 6}, {75, 8}, {100, 10}, {4, 0}};
    for (const auto& d : delays) {
        GifEncoder e;
        e.SetDelay(d.milliseconds);
        EXPECT_EQ(e.FrameDelay(), d.hundredths) << d.milliseconds;
    }
    GifEncoder e;
    e.SetFrameRate(15.0f);
    // 100 / 15 is 6.67 hundredths, rounded to 7.
    EXPECT_EQ(e.FrameDelay(), 7);
    e.SetFrameRate(0.0f);
    EXPECT_EQ(e.FrameDelay(), 7) << "a rate of 0 is ignored";

    // Fewer samples than learning cycles: 3 x 3 pixels.
    const auto gif = testing_support::DecodeGif(Encode({Scene(3, 3, 0)}, 0));
    EXPECT_EQ(gif.error, "");
    EXPECT_EQ(gif.frames.size(), 1u);
}

TEST(GifWorker, WritesOnItsOwnThreadReportingRisingProgressThenThePath) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "wendle-gif-worker";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "walk.gif";
    // The callbacks write these values from the worker's thread, hence the lock. They are declared
    // before the worker, so they still exist while its destructor waits for that thread.
    std::mutex m;
    std::vector<float> progress;
    std::string saved;
    int savedId = 0;
    reelix::Worker worker;
    for (int i = 0; i < 5; ++i) worker.m_Frames.push_back(Scene(48, 32, i));
    worker.m_Encoder = std::make_unique<GifEncoder>(0, 15, 5, INT32_MAX);
    worker.m_FilePath = file;
    worker.m_OnFileSaveProgress = [&](int, float p) {
        std::lock_guard lock(m);
        progress.push_back(p);
    };
    worker.m_OnFileSaved = [&](int id, const std::string& path) {
        std::lock_guard lock(m);
        saved = path;
        savedId = id;
    };
    worker.Start();
    // After this no other thread touches the values, so the checks below read them without the
    // lock.
    worker.Join();
    EXPECT_EQ(saved, file.string());
    EXPECT_EQ(savedId, worker.Id());
    ASSERT_FALSE(progress.empty());
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    // Saving reports each frame by its index from 0, so the last of five gives 0.2 + 0.8 * 4 / 5 =
    // 0.84. Progress does not reach 1; the end is announced by the saved callback.
    EXPECT_NEAR(progress.back(), 0.2f + 0.8f * 4.0f / 5.0f, 1e-5f);
    // The last five reports belong to the frames: 0.2, 0.36, 0.52, 0.68 and 0.84. Those before
    // them come from learning the palette and may not pass 0.2.
    EXPECT_LE(*std::max_element(progress.begin(), progress.end() - 5), 0.2f + 1e-6f) << "learning is the first fifth";
    const auto gif = testing_support::DecodeGif(testing_support::ReadFileBytes(file.string()));
    EXPECT_EQ(gif.error, "");
    EXPECT_EQ(gif.frames.size(), 5u);
    reelix::Worker next;
    // Compared with the first worker's number because the count goes on across workers, including
    // those of other tests. No other worker may be made between these two.
    EXPECT_EQ(next.Id(), worker.Id() + 1);
    std::filesystem::remove_all(dir);
}

TEST(GifWorker, AFailedWriteLogsClosesAndCallsNothing) {
    // Atomic, since the warning may be logged on the worker's thread.
    std::atomic<int> warnings{0};
    auto before = engine::Log::SetListener([&](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Warning) ++warnings;
    });
    bool saved = false;
    {
        reelix::Worker worker;
        worker.m_Frames.push_back(Scene(16, 16, 0));
        worker.m_Encoder = std::make_unique<GifEncoder>();
        worker.m_FilePath = "/nonexistent-folder/for/a.gif";
        worker.m_OnFileSaved = [&](int, const std::string&) { saved = true; };
        worker.Start();
    }  // Destroyed while it may still run: it is waited for.
    // The old listener returns only after the worker has been waited for. Sooner, and the expected
    // warning could go to the old listener and be missed here.
    engine::Log::SetListener(before);
    EXPECT_FALSE(saved);
    EXPECT_EQ(warnings.load(), 1);
}

TEST(GifWorker, TwoSavesOfOneFileLeaveOneWholePicture) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "wendle-gif-twice";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "tmp.gif";
    std::atomic<int> saves{0};
    {
        std::vector<std::unique_ptr<reelix::Worker>> workers;
        // The workers get 6 and 10 frames, so the frame count of the finished file tells whose
        // picture it is.
        for (int w = 0; w < 2; ++w) {
            auto& worker = workers.emplace_back(std::make_unique<reelix::Worker>());
            for (int i = 0; i < 6 + 4 * w; ++i) worker->m_Frames.push_back(Scene(80, 60, i + w));
            worker->m_Encoder = std::make_unique<GifEncoder>(0, 10, 0, INT32_MAX);
            worker->m_FilePath = file;
            worker->m_OnFileSaved = [&](int, const std::string&) { ++saves; };
        }
        // Started in a loop of their own, once all frames are made, so that the two writes have
        // the best chance to overlap. Leaving the block destroys the workers, which waits for
        // both.
        for (auto& w : workers) w->Start();
    }
    EXPECT_EQ(saves.load(), 2);
    const auto gif = testing_support::DecodeGif(testing_support::ReadFileBytes(file.string()));
    EXPECT_EQ(gif.error, "");
    // Either save may come last. What must not appear is a file mixed from both, which would fail
    // to decode or hold some other number of frames.
    EXPECT_TRUE(gif.frames.size() == 6 || gif.frames.size() == 10) << gif.frames.size();
    std::filesystem::remove_all(dir);
}
