// The animated PNG writer, judged by reading back what it wrote: the sequence of chunks, the delays and the loop,
// and every frame's pixels exactly as given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "presentation/capture/animation_decoders.h"
#include "presentation/capture/apng_encoder.h"

namespace {

// Makes pictures that differ at every step, so frames in the wrong order would be noticed. The
// casts wrap: x = 39 at step 5 gives 156 + 100 = 256, stored as 0. One column has alpha 0 but
// keeps its colours, which lets a test see whether the colour under a transparent pixel survives.
engine::Image Picture(int width, int height, int step) {
    engine::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.Pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 4 + step * 20);
            p[1] = static_cast<uint8_t>(y * 3);
            p[2] = static_cast<uint8_t>((x ^ y) + step);
            p[3] = static_cast<uint8_t>(x == step ? 0 : 255);
        }
    return image;
}

/// The PNG with its image data cut into chunks of at most `most` bytes, as an encoder may write it.
std::vector<uint8_t> SplitData(const std::vector<uint8_t>& png, size_t most) {
    // The eight signature bytes are copied as they are; the chunks start after them.
    std::vector<uint8_t> out(png.begin(), png.begin() + 8), data;
    std::vector<std::vector<uint8_t>> others;
    size_t at = 8;
    auto be32 = [&](size_t i) {
        return (uint32_t{png[i]} << 24) | (uint32_t{png[i + 1]} << 16) | (uint32_t{png[i + 2]} << 8) | png[i + 3];
    };
    std::vector<uint8_t> header, end;
    // All image data is joined first, however many chunks it came in, and then cut anew. Header
    // and end are copied whole with their CRCs, while chunks of other types are left out.
    while (at + 12 <= png.size()) {
        const uint32_t length = be32(at);
        const std::string type(png.begin() + at + 4, png.begin() + at + 8);
        if (type == "IDAT")
            data.insert(data.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
        else if (type == "IHDR")
            header.assign(png.begin() + at, png.begin() + at + 12 + length);
        else if (type == "IEND")
            end.assign(png.begin() + at, png.begin() + at + 12 + length);
        at += 12 + length;
    }
    out.insert(out.end(), header.begin(), header.end());
    // The size must be above 0 or this loop would not advance. The last piece takes what is left:
    // 150 bytes at 64 apiece become 64, 64 and 22. Each piece needs a length and CRC of its own,
    // which GetBytes supplies.
    for (size_t from = 0; from < data.size(); from += most) {
        apng::Encoder::IDAT chunk;
        chunk.Data.assign(data.begin() + from, data.begin() + std::min(data.size(), from + most));
        const auto bytes = chunk.GetBytes();
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

// The folder is made here because the encoder is expected to fail when it saves into one that does
// not exist.
std::filesystem::path TempFile(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / "wendle-apng";
    std::filesystem::create_directories(dir);
    return dir / name;
}

}  // namespace

TEST(ApngEncoder, WritesEveryFrameExactlyInSequenceLoopingForEver) {
    std::vector<engine::Image> pictures;
    apng::Encoder encoder;
    for (int i = 0; i < 6; ++i) {
        pictures.push_back(Picture(40, 30, i));
        // The third frame's data comes in several chunks.
        auto png = engine::EncodePng(pictures.back());
        if (i == 2) png = SplitData(png, 64);
        // Stops at a refused frame, since the checks below pair frames with pictures by index.
        ASSERT_TRUE(encoder.AddFrame(png));
    }
    // The rate is set after the frames were added, yet all of them are expected to carry the new
    // delay.
    encoder.SetFPS(15);
    encoder.SetRepeat(5);
    const auto file = TempFile("six.png");
    ASSERT_TRUE(encoder.Save(file));

    const auto apng = testing_support::DecodeApng(testing_support::ReadFileBytes(file.string()));
    ASSERT_EQ(apng.error, "");
    EXPECT_EQ(apng.width, 40u);
    EXPECT_EQ(apng.height, 30u);
    EXPECT_EQ(apng.numFrames, 6u);
    EXPECT_EQ(apng.numPlays, 0u) << "whatever the repeat, it loops for ever";
    ASSERT_EQ(apng.frames.size(), 6u);
    EXPECT_EQ(apng.frames[0].sequence, 0u);
    // Its data stays in IDAT chunks, which have no sequence numbers, so the decoder collects none
    // for it.
    EXPECT_TRUE(apng.frames[0].dataSequences.empty()) << "the first frame is the plain image";
    EXPECT_GT(apng.frames[2].dataSequences.size(), 1u) << "one fdAT for each chunk of data";
    for (size_t i = 0; i < apng.frames.size(); ++i) {
        const auto& f = apng.frames[i];
        EXPECT_EQ(f.delayNum, 66) << "1000 / 15, truncated";
        EXPECT_EQ(f.delayDen, 1000);
        // Dispose 1 clears the canvas after the frame, and blend 0 overwrites instead of mixing.
        // Together they let every frame stand alone, which is why each can be compared as a
        // separate picture.
        EXPECT_EQ(f.dispose, 1);
        EXPECT_EQ(f.blend, 0);
        const engine::Image shown =
            engine::ReadPng(std::string_view(reinterpret_cast<const char*>(f.png.data()), f.png.size()), "frame");
        // Alpha and the colours under transparent pixels are compared too, byte for byte.
        EXPECT_EQ(shown.rgba, pictures[i].rgba) << "frame " << i;
    }
    std::filesystem::remove(file);
}

TEST(ApngEncoder, DropsWhatIsNotAWholePicture) {
    const auto good = engine::EncodePng(Picture(16, 16, 1));
    std::vector<uint8_t> badSignature = good;
    badSignature[1] = 'Q';
    std::vector<uint8_t> badHeader = good;
    badHeader[20] ^= 0xFF;  // Inside the header's data: its CRC no longer matches.
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    std::vector<uint8_t> lying = good;
    // The header chunk takes 4 + 4 + 13 + 4 = 25 bytes after the 8 of the signature, so byte 33 is
    // the top byte of the next chunk's length.
    lying[33] = 0x7F;  // The first chunk after the header claims far more bytes than there are.
    std::vector<uint8_t> tiny = {0x89, 'P', 'N'};

    apng::Encoder encoder;
    for (const std::vector<uint8_t>* png : {&badSignature, &badHeader, &cut, &lying, &tiny})
        EXPECT_FALSE(encoder.AddFrame(*png));
    EXPECT_EQ(encoder.FrameCount(), 0u);
    EXPECT_FALSE(encoder.Save(TempFile("none.png"))) << "nothing to save";
    ASSERT_TRUE(encoder.AddFrame(good));
    // Five pictures were refused before this one; had any of them used up a number, the sequence
    // would not start at 0.
    EXPECT_EQ(encoder.Frames()[0].m_frameControl.SequenceNum, 0u) << "a dropped frame takes no number";
    encoder.SetFPS(0);
    EXPECT_EQ(encoder.Frames()[0].m_frameControl.DelayNum, 1) << "a rate of 0 is refused";
    EXPECT_FALSE(encoder.Save("/nonexistent-folder/x.png"));
}

TEST(ApngEncoder, ChunksCarryBigEndianNumbersAndTheStandardCrc) {
    apng::Encoder::IEND end;
    const auto bytes = end.GetBytes();
    // The end chunk every PNG closes with.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));
    apng::Encoder::fcTL control;
    // Four different bytes, so a swapped order cannot pass unnoticed.
    control.SequenceNum = 0x01020304;
    const auto c = control.GetBytes();
    // 26 bytes of data and 12 for length, type and CRC. The data starts at byte 8 with the
    // sequence number.
    ASSERT_EQ(c.size(), 38u);
    EXPECT_EQ(std::vector<uint8_t>(c.begin() + 8, c.begin() + 12), (std::vector<uint8_t>{1, 2, 3, 4}));
    apng::Encoder::fcTL read;
    EXPECT_TRUE(read.TryCreate(c, 0));
    EXPECT_EQ(read.SequenceNum, 0x01020304u);
    auto broken = c;
    // Byte 12 lies in the data just after the sequence number. One flipped bit there is enough to
    // make the stored CRC wrong.
    broken[12] ^= 1;
    EXPECT_FALSE(read.TryCreate(broken, 0));
}
