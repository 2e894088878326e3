#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace reelix::encoder {

/// One pixel of a read-back frame: red, green, blue and alpha bytes.
struct Colour32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

/// A frame read back from the recorder's ring, bottom row first, as the graphics side hands it over.
struct GifFrame {
    int Width = 0;
    int Height = 0;
    std::vector<Colour32> Data;  ///< Width x Height pixels, the bottom row first.
};

/// What the encoder refuses: used out of order, or unable to write.
class GifError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Writes an animated GIF: one palette of 255 colours learned from every frame together (index 255 is
/// transparency), then each frame mapped to it and packed, within a budget of bytes for the whole file. Used by one
/// thread at a time; one encoder per file.
class GifEncoder {
public:
    /// No loop block, quality 10, no budget.
    GifEncoder() : GifEncoder(-1, 10, 0, std::numeric_limits<int32_t>::max()) {}
    /// `repeat` 0 loops for ever, N plays N more times, below 0 writes no loop block; `quality` 1 (best) to 100
    /// (fastest) is how sparsely the palette samples; `maxSize` is the file's budget in bytes.
    GifEncoder(int repeat, int quality, int expectedFrames, int maxSize);
    ~GifEncoder();
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;

    /// Milliseconds each frame shows, kept in hundredths of a second.
    void SetDelay(int milliseconds);
    void SetFrameRate(float framesPerSecond);
    /// Fixes the picture's size; otherwise the first frame gives it.
    void SetSize(int width, int height);

    /// Begins the file under a part name beside `file` (see `PartFile`) and writes the signature; `Finish` gives it
    /// its name. Throws `GifError` when it cannot.
    void Start(const std::filesystem::path& file);
    /// Writes to the caller's stream, which stays open.
    void Start(std::ostream& stream);
    /// Learns the palette from all the frames (all of the first frame's size). `progress` hears 0 to 1.
    void Quantize(std::span<const GifFrame> frames, const std::function<void(float)>& progress = {});
    /// Packs the next quantised frame and appends it unless the file would reach its budget; true when written or
    /// skipped because the budget was already spent, false when this frame alone was left out.
    bool AddFrame(const GifFrame* frame);
    /// Writes the trailer and closes what `Start` opened, the file under its final name; the encoder may start again.
    /// An encoder destroyed or failing before this leaves no file under that name.
    void Finish();

    int FrameDelay() const { return frameDelay; }
    int Repeat() const { return repeat; }
    int SampleInterval() const { return sampleInterval; }
    int Width() const { return width; }
    int Height() const { return height; }
    /// Bytes written so far, the signature included.
    int64_t BytesWritten() const { return written; }
    /// The learned palette, 3 bytes a colour (red, green, blue); empty before `Quantize`.
    const std::vector<uint8_t>& Palette() const { return colourTable; }

    /// Where the bytes go: a file the encoder opened, or a caller's stream.
    class Output;

private:
    void AnalysePixels();
    void WriteHeader(std::vector<uint8_t>& out) const;
    void WriteFrame(std::vector<uint8_t>& out) const;
    void Write(const std::vector<uint8_t>& bytes);
    void Reset();

    int width = 0, height = 0;
    int repeat = -1;
    int frameDelay = 0;  ///< Hundredths of a second.
    int sampleInterval = 10;
    int64_t maxSize = 0;
    int transparentColourIndex = 0;
    int colourDepth = 0;
    int paletteSize = 7;  ///< The colour table holds 2^(paletteSize + 1) entries.
    int quantisedFrames = 0;
    int currentFrameIndex = 0;
    bool isFirstFrame = true;
    bool isSizeSet = false;
    int64_t written = 0;

    std::vector<uint8_t> pixels;             ///< Red, green, blue of every frame, each frame top row first.
    std::vector<uint8_t> transparentPixels;  ///< The alpha of the same pixels.
    std::vector<uint8_t> indexedPixels;      ///< The current frame's palette indices.
    std::vector<uint8_t> colourTable;
    std::vector<uint8_t> frameBuffer;  ///< The frame being packed, before it is known to fit.
    struct Lookup;
    std::unique_ptr<Lookup> lookup;  ///< The learned palette's nearest-colour search.
    std::unique_ptr<Output> output;
};

}  // namespace reelix::encoder
