#include "presentation/capture/gif_encoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ostream>

#include "presentation/capture/neural_quantiser.h"
#include "presentation/capture/part_file.h"

namespace reelix::encoder {

namespace {

constexpr int kTransparentIndex = 255;  // The palette's last entry, which the quantiser leaves free.
constexpr uint8_t kOpaqueFrom = 129;    // Alpha at or above this maps to a colour; at or below 128 is see-through.
constexpr size_t kFrameBufferCapacity = 10000;

void Put16(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutText(std::vector<uint8_t>& out, const char* text) {
    for (; *text; ++text) out.push_back(static_cast<uint8_t>(*text));
}

int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }  // The default rounding is to even.

/// The variable-length LZW of GIF image data: codes of 9 bits growing to 12, a clear code when the table is full,
/// the strings found through an open-addressed hash of 5003 slots, packed into sub-blocks of at most 254 bytes.
class LzwPacker {
public:
    void Pack(std::span<const uint8_t> indices, std::vector<uint8_t>& out) {
        this->out = &out;
        out.push_back(static_cast<uint8_t>(kMinimumCodeSize));
        blockLength = 0;
        accumulator = 0;
        accumulated = 0;
        bits = kMinimumCodeSize + 1;
        maxCode = MaxCode(bits);
        clearPending = false;
        ClearTable();
        nextCode = kClearCode + 2;
        Output(kClearCode);
        if (!indices.empty()) {
            int prefix = indices[0];
            for (size_t i = 1; i < indices.size(); ++i) {
                const int c = indices[i];
                const int32_t key = (c << kMaxBits) + prefix;
                int slot = (c << kHashShift) ^ prefix;
                const int displacement = slot == 0 ? 1 : kHashSize - slot;
                bool found = false;
                while (keys[slot] >= 0) {
                    if (keys[slot] == key) {
                        prefix = codes[slot];
                        found = true;
                        break;
                    }
                    slot -= displacement;
                    if (slot < 0) slot += kHashSize;
                }
                if (found) continue;
                Output(prefix);
                prefix = c;
                if (nextCode < kMaxMaxCode) {
                    codes[slot] = static_cast<int16_t>(nextCode++);
                    keys[slot] = key;
                } else {
                    ClearTable();
                    nextCode = kClearCode + 2;
                    clearPending = true;
                    Output(kClearCode);
                }
            }
            Output(prefix);
        }
        Output(kClearCode + 1);  // The end of the data.
        FlushBits();
        FlushBlock();
        out.push_back(0);  // The block terminator.
    }

private:
    static constexpr int kMinimumCodeSize = 8;
    static constexpr int kClearCode = 1 << kMinimumCodeSize;
    static constexpr int kMaxBits = 12;
    static constexpr int kMaxMaxCode = 1 << kMaxBits;
    static constexpr int kHashSize = 5003;  // A prime a little above 4096 entries' worth.
    static constexpr int kHashShift = 4;    // Spreads the pixel's byte over the hash: 8 - log2(65536 / 5003) rounded.
    static constexpr size_t kBlock = 254;

    static int MaxCode(int bits) { return (1 << bits) - 1; }

    void ClearTable() { keys.fill(-1); }

    void Output(int code) {
        accumulator |= static_cast<uint32_t>(code) << accumulated;
        accumulated += bits;
        while (accumulated >= 8) {
            PutByte(static_cast<uint8_t>(accumulator & 0xFF));
            accumulator >>= 8;
            accumulated -= 8;
        }
        // The code width grows once the next code would not fit; a clear starts it again from 9 bits.
        if (nextCode > maxCode || clearPending) {
            if (clearPending) {
                bits = kMinimumCodeSize + 1;
                maxCode = MaxCode(bits);
                clearPending = false;
            } else {
                ++bits;
                maxCode = bits == kMaxBits ? kMaxMaxCode : MaxCode(bits);
            }
        }
    }

    void FlushBits() {
        while (accumulated > 0) {
            PutByte(static_cast<uint8_t>(accumulator & 0xFF));
            accumulator >>= 8;
            accumulated = std::max(0, accumulated - 8);
        }
    }

    void PutByte(uint8_t byte) {
        block[blockLength++] = byte;
        if (blockLength >= kBlock) FlushBlock();
    }

    void FlushBlock() {
        if (blockLength == 0) return;
        out->push_back(static_cast<uint8_t>(blockLength));
        out->insert(out->end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(blockLength));
        blockLength = 0;
    }

    std::array<int32_t, kHashSize> keys{};
    std::array<int16_t, kHashSize> codes{};
    std::array<uint8_t, kBlock> block{};
    size_t blockLength = 0;
    std::vector<uint8_t>* out = nullptr;
    uint32_t accumulator = 0;
    int accumulated = 0;
    int bits = 9;
    int maxCode = 0;
    int nextCode = 0;
    bool clearPending = false;
};

}  // namespace

/// Where the bytes go: a file this encoder opened and locked, or a caller's stream.
class GifEncoder::Output {
public:
    virtual ~Output() = default;
    virtual void Write(const uint8_t* bytes, size_t length) = 0;
    /// The whole file is written: it takes its name.
    virtual void Commit() = 0;
    /// Gives up what is not committed.
    virtual void Close() = 0;
};

namespace {

class FileOutput final : public GifEncoder::Output {
public:
    // Written under a part name and renamed once whole, so a second save of the same file never mixes with the
    // first, and one cut short leaves nothing under the final name.
    explicit FileOutput(const std::filesystem::path& file) : part(file) {
        if (std::string error; !part.Open(error)) throw GifError(error);
    }
    void Write(const uint8_t* bytes, size_t length) override {
        if (std::string error; !part.Write(bytes, length, error)) throw GifError(error);
    }
    void Commit() override {
        if (std::string error; !part.Commit(error)) throw GifError(error);
    }
    void Close() override { part.Abandon(); }

private:
    PartFile part;
};

class StreamOutput final : public GifEncoder::Output {
public:
    explicit StreamOutput(std::ostream& stream) : stream(stream) {}
    void Write(const uint8_t* bytes, size_t length) override {
        stream.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(length));
        if (!stream) throw GifError("Could not write to the stream.");
    }
    void Commit() override { stream.flush(); }
    void Close() override { stream.flush(); }

private:
    std::ostream& stream;
};

}  // namespace

/// The learned palette's search, with a small cache of the colours already asked: a game's frames repeat colours.
struct GifEncoder::Lookup {
    explicit Lookup(std::span<const uint8_t> pixels, int sampleFactor) : quantiser(pixels, sampleFactor) {}
    uint8_t Map(uint8_t r, uint8_t g, uint8_t b) {
        // A colour's key has a bit above its 24 set, so that no colour matches an empty slot.
        const uint32_t key = kKnown | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
        const uint32_t slot = (key * 2654435761u) >> (32 - kCacheBits);
        if (keys[slot] == key) return indices[slot];
        keys[slot] = key;
        indices[slot] = static_cast<uint8_t>(quantiser.Map(r, g, b));
        return indices[slot];
    }

    static constexpr int kCacheBits = 14;
    static constexpr uint32_t kKnown = 1u << 24;
    NeuralQuantiser quantiser;
    std::array<uint32_t, size_t{1} << kCacheBits> keys{};
    std::array<uint8_t, size_t{1} << kCacheBits> indices{};
};

GifEncoder::GifEncoder(int repeat, int quality, int /*expectedFrames*/, int maxSize)
    : repeat(repeat >= 0 ? repeat : -1), sampleInterval(std::clamp(quality, 1, 100)), maxSize(maxSize) {}

GifEncoder::~GifEncoder() = default;

void GifEncoder::SetDelay(int milliseconds) { frameDelay = RoundHalfEven(milliseconds / 10.0); }

void GifEncoder::SetFrameRate(float framesPerSecond) {
    if (framesPerSecond > 0.0f) frameDelay = RoundHalfEven(100.0 / framesPerSecond);
}

void GifEncoder::SetSize(int w, int h) {
    width = w;
    height = h;
    isSizeSet = true;
}

void GifEncoder::Start(const std::filesystem::path& file) {
    output = std::make_unique<FileOutput>(file);
    written = 0;
    Write({'G', 'I', 'F', '8', '9', 'a'});
}

void GifEncoder::Start(std::ostream& stream) {
    output = std::make_unique<StreamOutput>(stream);
    written = 0;
    Write({'G', 'I', 'F', '8', '9', 'a'});
}

void GifEncoder::Quantize(std::span<const GifFrame> frames, const std::function<void(float)>& progress) {
    if (frames.empty()) throw GifError("Can't quantize no frames.");
    const int w = frames[0].Width, h = frames[0].Height;
    const size_t area = static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0));
    if (area == 0) throw GifError("Can't quantize an empty frame.");
    for (const GifFrame& f : frames)
        if (f.Width != w || f.Height != h || f.Data.size() != area)
            throw GifError("Can't quantize frames of different sizes.");
    pixels.assign(area * 3 * frames.size(), 0);
    transparentPixels.assign(area * frames.size(), 0);
    const size_t n = frames.size();
    for (size_t i = 0; i < n; ++i) {
        uint8_t* rgb = pixels.data() + i * area * 3;
        uint8_t* alpha = transparentPixels.data() + i * area;
        // The frames arrive bottom row first; a GIF runs from the top.
        for (int row = 0; row < h; ++row) {
            const Colour32* source = frames[i].Data.data() + static_cast<size_t>(h - 1 - row) * w;
            for (int x = 0; x < w; ++x, rgb += 3, ++alpha) {
                rgb[0] = source[x].r;
                rgb[1] = source[x].g;
                rgb[2] = source[x].b;
                *alpha = source[x].a;
            }
        }
        if (progress) progress(n == 1 ? 0.0f : 0.5f * std::clamp(static_cast<float>(i) / (n - 1), 0.0f, 1.0f));
    }
    lookup = std::make_unique<Lookup>(pixels, sampleInterval);
    lookup->quantiser.Learn(progress);
    colourTable = lookup->quantiser.ColourMap();
    indexedPixels.assign(area, 0);
    quantisedFrames = static_cast<int>(n);
    currentFrameIndex = 0;
    if (!isSizeSet) {
        width = w;
        height = h;
    }
}

bool GifEncoder::AddFrame(const GifFrame* frame) {
    if (!frame) throw GifError("Can't add a null frame to the gif.");
    if (!output) throw GifError("Call Start() before adding frames to the gif.");
    if (!lookup) throw GifError("Call Quantize() before adding frames to the gif.");
    if (currentFrameIndex >= quantisedFrames) throw GifError("Can't add more frames than were quantized.");
    const size_t area = indexedPixels.size();
    if (static_cast<size_t>(std::max(frame->Width, 0)) * static_cast<size_t>(std::max(frame->Height, 0)) != area)
        throw GifError("Can't add a frame of another size to the gif.");
    if (written >= maxSize) return true;  // The budget is spent: this and every later frame are skipped.

    AnalysePixels();
    frameBuffer.clear();
    frameBuffer.reserve(kFrameBufferCapacity);
    const bool first = isFirstFrame;
    if (first) WriteHeader(frameBuffer);
    const size_t headerLength = frameBuffer.size();
    WriteFrame(frameBuffer);
    isFirstFrame = false;
    ++currentFrameIndex;
    if (written + static_cast<int64_t>(frameBuffer.size()) >= maxSize) {
        // Left out; the file still begins with a whole header, so that it stays a picture.
        if (first) {
            frameBuffer.resize(headerLength);
            Write(frameBuffer);
        }
        return false;
    }
    Write(frameBuffer);
    return true;
}

void GifEncoder::Finish() {
    if (!output) throw GifError("Can't finish a non-started gif.");
    if (isFirstFrame) {
        // No frame was written: still a whole header, so the file is a picture of nothing.
        frameBuffer.clear();
        WriteHeader(frameBuffer);
        Write(frameBuffer);
    }
    Write({0x3B});
    output->Commit();
    Reset();
}

void GifEncoder::AnalysePixels() {
    const size_t area = indexedPixels.size();
    const uint8_t* rgb = pixels.data() + static_cast<size_t>(currentFrameIndex) * area * 3;
    const uint8_t* alpha = transparentPixels.data() + static_cast<size_t>(currentFrameIndex) * area;
    transparentColourIndex = kTransparentIndex;
    for (size_t i = 0; i < area; ++i, rgb += 3)
        indexedPixels[i] =
            alpha[i] >= kOpaqueFrom ? lookup->Map(rgb[0], rgb[1], rgb[2]) : static_cast<uint8_t>(kTransparentIndex);
    colourDepth = 8;
    paletteSize = 7;
}

void GifEncoder::WriteHeader(std::vector<uint8_t>& out) const {
    // The logical screen: a global table of 256 colours at 8 bits, unsorted; background 0, square pixels.
    Put16(out, width);
    Put16(out, height);
    out.push_back(static_cast<uint8_t>(0x80 | 0x70 | paletteSize));
    out.push_back(0);
    out.push_back(0);
    out.insert(out.end(), colourTable.begin(), colourTable.end());
    out.resize(out.size() + (768 - colourTable.size()), 0);
    if (repeat >= 0) {
        out.insert(out.end(), {0x21, 0xFF, 0x0B});
        PutText(out, "NETSCAPE2.0");
        out.insert(out.end(), {0x03, 0x01});
        Put16(out, repeat);
        out.push_back(0);
    }
}

void GifEncoder::WriteFrame(std::vector<uint8_t>& out) const {
    // The graphic control: restore to the background after the frame, with the transparent index on.
    const bool transparent = transparentColourIndex > 0;
    out.insert(out.end(), {0x21, 0xF9, 0x04});
    out.push_back(transparent ? 0x09 : 0x00);
    Put16(out, frameDelay);
    out.push_back(static_cast<uint8_t>(std::max(transparentColourIndex, 0)));
    out.push_back(0);
    // The image: the whole screen, no table of its own, not interlaced.
    out.push_back(0x2C);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, width);
    Put16(out, height);
    out.push_back(0);
    LzwPacker().Pack(indexedPixels, out);
}

void GifEncoder::Write(const std::vector<uint8_t>& bytes) {
    if (!output) throw GifError("Stream is null.");
    output->Write(bytes.data(), bytes.size());
    written += static_cast<int64_t>(bytes.size());
}

void GifEncoder::Reset() {
    output.reset();
    pixels = {};
    transparentPixels = {};
    indexedPixels = {};
    colourTable = {};
    lookup.reset();
    quantisedFrames = 0;
    currentFrameIndex = 0;
    isFirstFrame = true;
}

}  // namespace reelix::encoder
