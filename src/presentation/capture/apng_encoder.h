#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace apng {

/// Big-endian numbers, as PNG writes them.
struct ByteConverter {
    static void PutUInt32(std::vector<uint8_t>& out, uint32_t value);
    static void PutUInt16(std::vector<uint8_t>& out, uint16_t value);
    static uint32_t ToUInt32(std::span<const uint8_t> bytes, size_t offset);
    static uint16_t ToUInt16(std::span<const uint8_t> bytes, size_t offset);
};

/// The CRC-32 that PNG chunks carry over their type and data.
struct CRC {
    static uint32_t Calculate(std::span<const uint8_t> bytes, uint32_t crc = 0);
};

/// Builds an animated PNG from whole PNG images, one a frame: the first image's header stands for the animation,
/// each image's compressed data is kept and renumbered into the animation's sequence, and the file is written in
/// one go. The images must carry all their pixels in their header and data chunks, as true colour with alpha does.
class Encoder {
public:
    static constexpr std::array<uint8_t, 8> PNG_SIGNATURE = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

    /// A chunk: its data length, type and data, and the CRC over type and data.
    class Chunk {
    public:
        virtual ~Chunk() = default;
        /// The length of the data, without the 12 bytes of length, type and CRC.
        virtual uint32_t Length() const = 0;
        /// The whole chunk, with a fresh CRC.
        std::vector<uint8_t> GetBytes() const;
        /// Reads the chunk at `offset`; false when it is not one of this type, whole and with a matching CRC.
        bool TryCreate(std::span<const uint8_t> bytes, size_t offset);

    protected:
        virtual std::string_view Type() const = 0;
        virtual void PutData(std::vector<uint8_t>& out) const = 0;
        virtual bool ReadData(std::span<const uint8_t> data) = 0;
    };

    class IHDR final : public Chunk {
    public:
        uint32_t Length() const override { return 13; }
        uint32_t Width = 0, Height = 0;
        uint8_t BitDepth = 8, ColourType = 6, CompressionMethod = 0, FilterMethod = 0, InterlaceMethod = 0;

    private:
        std::string_view Type() const override { return "IHDR"; }
        void PutData(std::vector<uint8_t>& out) const override;
        bool ReadData(std::span<const uint8_t> data) override;
    };

    class acTL final : public Chunk {
    public:
        uint32_t Length() const override { return 8; }
        uint32_t NumFrames = 0;
        uint32_t NumPlays = 0;  ///< 0 loops for ever.

    private:
        std::string_view Type() const override { return "acTL"; }
        void PutData(std::vector<uint8_t>& out) const override;
        bool ReadData(std::span<const uint8_t> data) override;
    };

    class fcTL final : public Chunk {
    public:
        uint32_t Length() const override { return 26; }
        uint32_t SequenceNum = 0, Width = 0, Height = 0, XOffset = 0, YOffset = 0;
        uint16_t DelayNum = 1, DelayDen = 1000;  ///< The frame shows DelayNum / DelayDen seconds.
        uint8_t DisposeOp = 1;                   ///< Clear the frame's region to transparent black after it.
        uint8_t BlendOp = 0;                     ///< Replace the region.

    private:
        std::string_view Type() const override { return "fcTL"; }
        void PutData(std::vector<uint8_t>& out) const override;
        bool ReadData(std::span<const uint8_t> data) override;
    };

    class IDAT : public Chunk {
    public:
        uint32_t Length() const override { return static_cast<uint32_t>(Data.size()); }
        std::vector<uint8_t> Data;

    private:
        std::string_view Type() const override { return "IDAT"; }
        void PutData(std::vector<uint8_t>& out) const override;
        bool ReadData(std::span<const uint8_t> data) override;
    };

    class fdAT final : public Chunk {
    public:
        uint32_t Length() const override { return static_cast<uint32_t>(Data.size()) + 4; }
        uint32_t SequenceNum = 0;
        std::vector<uint8_t> Data;

    private:
        std::string_view Type() const override { return "fdAT"; }
        void PutData(std::vector<uint8_t>& out) const override;
        bool ReadData(std::span<const uint8_t> data) override;
    };

    class IEND final : public Chunk {
    public:
        uint32_t Length() const override { return 0; }

    private:
        std::string_view Type() const override { return "IEND"; }
        void PutData(std::vector<uint8_t>&) const override {}
        bool ReadData(std::span<const uint8_t>) override { return true; }
    };

    /// A frame: its control chunk and its data chunks, IDAT for the first frame and fdAT after.
    struct Frame {
        fcTL m_frameControl;
        std::vector<IDAT> m_images;  ///< The first frame's data.
        std::vector<fdAT> m_chunks;  ///< A later frame's data.
    };

    /// Appends a frame from the bytes of a whole PNG image; false (with a log line) when it is dropped.
    bool AddFrame(std::span<const uint8_t> pngData);
    /// Every frame so far shows 1000 / fps milliseconds (truncated); fps of 0 or less is refused.
    void SetFPS(int fps);
    int Repeat() const { return static_cast<int>(m_animControl.NumPlays); }
    void SetRepeat(int plays) { m_animControl.NumPlays = static_cast<uint32_t>(plays); }
    /// Writes the file, looping for ever; false (with a log line) when there is no frame or it cannot be written.
    bool Save(const std::filesystem::path& file);

    size_t FrameCount() const { return m_frames.size(); }
    const std::vector<Frame>& Frames() const { return m_frames; }

private:
    IHDR m_header;
    acTL m_animControl;
    std::vector<Frame> m_frames;
    IEND m_trailer;
    uint32_t m_currSequence = 0;
};

}  // namespace apng
