/*
 * Takes apart finished PNG images and joins their compressed data into one animated PNG, without
 * decoding a pixel. `AddFrame` checks an image, collects its data chunks and gives them sequence
 * numbers; `SetFPS` then sets the timing of the frames added so far; `Save` lays everything out in
 * memory and writes it. Each chunk type supplies only its name, length and data, while the base
 * class adds the framing and the CRC. The sequence numbers are handed out when a frame is added,
 * so `Save` has to write the chunks in that same order.
 */
#include "presentation/capture/apng_encoder.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/log.h"
#include "presentation/capture/part_file.h"

namespace apng {

namespace {

constexpr size_t kChunkOverhead = 12;  // Length, type and CRC around a chunk's data.

std::array<uint32_t, 256> BuildCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // Each table entry is the CRC step for one byte, worked bit by bit from the lowest bit,
        // which is why the register shifts right here and in `Calculate`.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// The type sits after the 4 length bytes, so 8 bytes must be present from the offset on before it
// can be compared.
bool TypeIs(std::span<const uint8_t> bytes, size_t offset, std::string_view type) {
    return offset + 8 <= bytes.size() && std::equal(type.begin(), type.end(), bytes.begin() + offset + 4);
}

}  // namespace

void ByteConverter::PutUInt32(std::vector<uint8_t>& out, uint32_t value) {
    // The highest byte goes first: 0x01020304 is written as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void ByteConverter::PutUInt16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// The caller must make sure that 4 bytes follow the offset, as nothing is checked here. Each byte
// is widened to unsigned before its shift, since a shift by 24 could otherwise run into the sign
// bit of an int.
uint32_t ByteConverter::ToUInt32(std::span<const uint8_t> bytes, size_t offset) {
    return (uint32_t{bytes[offset]} << 24) | (uint32_t{bytes[offset + 1]} << 16) | (uint32_t{bytes[offset + 2]} << 8) |
           bytes[offset + 3];
}

uint16_t ByteConverter::ToUInt16(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

// The inversion at the end is undone by the one at the start, so passing an earlier result as
// `crc` carries on from it: two pieces in a row give the same value as both at once.
uint32_t CRC::Calculate(std::span<const uint8_t> bytes, uint32_t crc) {
    static const std::array<uint32_t, 256> table = BuildCrcTable();
    uint32_t c = crc ^ 0xFFFFFFFFu;
    for (uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> Encoder::Chunk::GetBytes() const {
    std::vector<uint8_t> out;
    // `Length` must equal the number of bytes `PutData` appends, because it is written ahead of
    // the data and readers find the next chunk by it.
    out.reserve(Length() + kChunkOverhead);
    ByteConverter::PutUInt32(out, Length());
    out.insert(out.end(), Type().begin(), Type().end());
    PutData(out);
    // Skips the 4 length bytes, because the CRC covers only the type and the data.
    ByteConverter::PutUInt32(out, CRC::Calculate(std::span(out).subspan(4)));
    return out;
}

// Checks run from cheap to costly, and each guards the next: room for an empty chunk, the type,
// the stated length, then the CRC. The fields are filled only after all of them pass.
bool Encoder::Chunk::TryCreate(std::span<const uint8_t> bytes, size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < kChunkOverhead || !TypeIs(bytes, offset, Type())) return false;
    const uint32_t length = ByteConverter::ToUInt32(bytes, offset);
    // The length is compared with the room left rather than added to the offset, so a huge stated
    // length can't wrap around. The check above keeps the subtraction from going below zero.
    if (length > bytes.size() - offset - kChunkOverhead) return false;
    const auto typeAndData = bytes.subspan(offset + 4, 4 + length);
    if (CRC::Calculate(typeAndData) != ByteConverter::ToUInt32(bytes, offset + 8 + length)) return false;
    return ReadData(bytes.subspan(offset + 8, length));
}

void Encoder::IHDR::PutData(std::vector<uint8_t>& out) const {
    ByteConverter::PutUInt32(out, Width);
    ByteConverter::PutUInt32(out, Height);
    // With two 4-byte numbers and these five bytes the data comes to 13 bytes, as `Length` says.
    out.insert(out.end(), {BitDepth, ColourType, CompressionMethod, FilterMethod, InterlaceMethod});
}

bool Encoder::IHDR::ReadData(std::span<const uint8_t> data) {
    if (data.size() != 13) return false;
    Width = ByteConverter::ToUInt32(data, 0);
    Height = ByteConverter::ToUInt32(data, 4);
    BitDepth = data[8];
    ColourType = data[9];
    CompressionMethod = data[10];
    FilterMethod = data[11];
    InterlaceMethod = data[12];
    return true;
}

void Encoder::acTL::PutData(std::vector<uint8_t>& out) const {
    ByteConverter::PutUInt32(out, NumFrames);
    ByteConverter::PutUInt32(out, NumPlays);
}

bool Encoder::acTL::ReadData(std::span<const uint8_t> data) {
    if (data.size() != 8) return false;
    NumFrames = ByteConverter::ToUInt32(data, 0);
    NumPlays = ByteConverter::ToUInt32(data, 4);
    return true;
}

void Encoder::fcTL::PutData(std::vector<uint8_t>& out) const {
    // The order of these fields is the file layout, and `ReadData` reads them back at fixed
    // offsets: 20 bytes here, then 4 for the delay and 2 for the operations, 26 in all.
    for (uint32_t v : {SequenceNum, Width, Height, XOffset, YOffset}) ByteConverter::PutUInt32(out, v);
    ByteConverter::PutUInt16(out, DelayNum);
    ByteConverter::PutUInt16(out, DelayDen);
    out.push_back(DisposeOp);
    out.push_back(BlendOp);
}

bool Encoder::fcTL::ReadData(std::span<const uint8_t> data) {
    if (data.size() != 26) return false;
    SequenceNum = ByteConverter::ToUInt32(data, 0);
    Width = ByteConverter::ToUInt32(data, 4);
    Height = ByteConverter::ToUInt32(data, 8);
    XOffset = ByteConverter::ToUInt32(data, 12);
    YOffset = ByteConverter::ToUInt32(data, 16);
    DelayNum = ByteConverter::ToUInt16(data, 20);
    DelayDen = ByteConverter::ToUInt16(data, 22);
    DisposeOp = data[24];
    BlendOp = data[25];
    return true;
}

void Encoder::IDAT::PutData(std::vector<uint8_t>& out) const { out.insert(out.end(), Data.begin(), Data.end()); }

bool Encoder::IDAT::ReadData(std::span<const uint8_t> data) {
    Data.assign(data.begin(), data.end());
    return true;
}

void Encoder::fdAT::PutData(std::vector<uint8_t>& out) const {
    // The sequence number counts as chunk data, so `Length` adds 4 to the size of the image bytes.
    ByteConverter::PutUInt32(out, SequenceNum);
    out.insert(out.end(), Data.begin(), Data.end());
}

bool Encoder::fdAT::ReadData(std::span<const uint8_t> data) {
    if (data.size() < 4) return false;
    SequenceNum = ByteConverter::ToUInt32(data, 0);
    Data.assign(data.begin() + 4, data.end());
    return true;
}

// Everything that can fail comes before the first change to the encoder, so a refused image leaves
// the frames, the header and the numbering as they were.
bool Encoder::AddFrame(std::span<const uint8_t> pngData) {
    if (pngData.size() < PNG_SIGNATURE.size() ||
        !std::equal(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), pngData.begin())) {
        engine::Log::Warning("APNG.Encoder : png signature not a match.");
        return false;
    }
    const bool first = m_frames.empty();
    size_t at = PNG_SIGNATURE.size();
    IHDR header;
    if (first) {
        if (!header.TryCreate(pngData, at)) {
            engine::Log::Warning("APNG.Encoder : invalid header in png.");
            return false;
        }
        // Moves past the 25 bytes of the header chunk. In later images the header isn't read: the
        // loop below steps over it like any other chunk that isn't image data.
        at += header.Length() + kChunkOverhead;
    }
    // The data chunks, up to the image's end: each whole, or the frame is dropped before it takes a number.
    std::vector<std::span<const uint8_t>> data;
    while (at + kChunkOverhead <= pngData.size() && !TypeIs(pngData, at, "IEND")) {
        const uint32_t length = ByteConverter::ToUInt32(pngData, at);
        // The loop condition ensures at least 12 bytes from here on, so the subtraction can't go
        // below zero.
        if (length > pngData.size() - at - kChunkOverhead) {
            engine::Log::Warning("APNG.Encoder : a chunk runs past the end of the png.");
            return false;
        }
        if (TypeIs(pngData, at, "IDAT")) data.push_back(pngData.subspan(at + 8, length));
        at += length + kChunkOverhead;
    }
    if (data.empty()) {
        engine::Log::Warning("APNG.Encoder : no image data in png.");
        return false;
    }
    // Stored only once the image is accepted. If the first image is refused, the next one is still
    // treated as the first and supplies the header.
    if (first) m_header = header;

    Frame frame;
    // Control chunks and later data chunks draw on one counter. The first frame uses 0 for its
    // control chunk and none for its IDAT data; a second frame with two data chunks uses 1, 2 and
    // 3, and a third starts at 4.
    frame.m_frameControl.SequenceNum = m_currSequence++;
    frame.m_frameControl.Width = m_header.Width;
    frame.m_frameControl.Height = m_header.Height;
    for (std::span<const uint8_t> bytes : data) {
        if (first) {
            frame.m_images.emplace_back().Data.assign(bytes.begin(), bytes.end());
        } else {
            fdAT& chunk = frame.m_chunks.emplace_back();
            chunk.SequenceNum = m_currSequence++;
            chunk.Data.assign(bytes.begin(), bytes.end());
        }
    }
    m_frames.push_back(std::move(frame));
    return true;
}

void Encoder::SetFPS(int fps) {
    if (fps <= 0) {
        engine::Log::Warning("APNG.Encoder : a frame rate of {} is refused.", fps);
        return;
    }
    // Reaches only frames already added, so call it after the last `AddFrame`: a later frame keeps
    // the default delay of 1. At 30 frames a second the delay is 33 thousandths of a second.
    for (Frame& f : m_frames) f.m_frameControl.DelayNum = static_cast<uint16_t>(1000 / fps);
}

bool Encoder::Save(const std::filesystem::path& file) {
    if (m_frames.empty()) {
        engine::Log::Warning("APNG.Encoder : no frame to save.");
        return false;
    }
    // Must match the number of frame control chunks written below, so it is taken from the list at
    // the time of saving.
    m_animControl.NumFrames = static_cast<uint32_t>(m_frames.size());
    m_animControl.NumPlays = 0;
    std::vector<uint8_t> out(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end());
    auto put = [&out](const Chunk& chunk) {
        const std::vector<uint8_t> bytes = chunk.GetBytes();
        out.insert(out.end(), bytes.begin(), bytes.end());
    };
    // The animation chunk has to stand before the first image data for a reader to treat the file
    // as animated. With its control chunk ahead of the IDAT data, the first image is both the
    // still picture and the first frame.
    put(m_header);
    put(m_animControl);
    for (const Frame& f : m_frames) {
        put(f.m_frameControl);
        for (const IDAT& c : f.m_images) put(c);
        for (const fdAT& c : f.m_chunks) put(c);
    }
    put(m_trailer);

    // Written under a part name and renamed once whole (see `PartFile`).
    reelix::PartFile part(file);
    std::string error;
    // Each step runs only if the one before it succeeded, so `error` holds the message of the step
    // that failed.
    const bool ok = part.Open(error) && part.Write(out.data(), out.size(), error) && part.Commit(error);
    if (!ok) engine::Log::Warning("APNG.Encoder : {}", error);
    return ok;
}

}  // namespace apng
