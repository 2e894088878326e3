/*
 * Turns the bytes of a GIF or an animated PNG into plain structures that tests can compare. The
 * GIF side pulls bytes through a bounded cursor, gathers the control data that precedes an image,
 * and unpacks the image into palette indices. The PNG side checks each chunk's length and CRC,
 * then rebuilds every frame as a PNG of its own without inflating it, so an ordinary PNG reader
 * can show the pixels. Failures are reported as text in the result's error field, beside whatever
 * had been read by then.
 */
#include "presentation/capture/animation_decoders.h"

#include <zlib.h>

#include <array>
#include <fstream>
#include <iterator>

namespace testing_support {

namespace {

// A cursor that does not run past its bytes. Reading at the end gives 0 and clears ok, which
// nothing sets again, so a caller may read several fields and test ok once afterwards.
struct Reader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    bool ok = true;
    uint8_t Byte() {
        if (at >= bytes.size()) {
            ok = false;
            return 0;
        }
        return bytes[at++];
    }
    // The low byte is read in a statement of its own because C++ does not fix the order in which
    // the two sides of | are evaluated. Bytes 0x2C, 0x01 give 0x2C + 0x100 = 300.
    int Le16() {
        int lo = Byte();
        return lo | (Byte() << 8);
    }
};

/// Reads GIF image data: the code size byte, the sub-blocks, the LZW codes.
bool DecodeLzw(Reader& in, size_t pixels, std::vector<uint8_t>& out) {
    const int minimum = in.Byte();
    if (minimum < 2 || minimum > 8) return false;
    std::vector<uint8_t> data;
    // Each sub-block is a length and that many bytes, and a length of 0 ends the list. They are
    // joined into one run because a code may begin in one sub-block and end in the next.
    for (int length = in.Byte(); in.ok && length > 0; length = in.Byte())
        for (int i = 0; i < length; ++i) data.push_back(in.Byte());
    if (!in.ok) return false;

    // The codes below clear stand for single colours, and the first free table entry comes after
    // end. With a minimum of 8, clear is 256, end is 257, the first entry is 258 and codes start 9
    // bits wide.
    const int clear = 1 << minimum, end = clear + 1;
    // An entry is a string kept as a link to a shorter string plus one last colour. The first
    // array repeats each string's opening colour, so adding an entry needs no walk along the
    // links.
    std::array<int, 4096> prefix{};
    std::array<uint8_t, 4096> suffix{}, first{};
    for (int i = 0; i < clear; ++i) suffix[i] = first[i] = static_cast<uint8_t>(i);
    int size = minimum + 1, next = clear + 2, previous = -1;
    size_t bit = 0;
    std::vector<uint8_t> run;
    auto emit = [&](int code) {
        run.clear();
        // The links lead from the last colour back to the first, so the run is collected backwards
        // and appended in reverse.
        for (int c = code; c >= 0; c = c < clear ? -1 : prefix[c]) run.push_back(suffix[c]);
        out.insert(out.end(), run.rbegin(), run.rend());
    };
    while (true) {
        // Codes are packed lowest bit first. Data that runs out before the end code counts as
        // broken.
        if (bit + size > data.size() * 8) return false;
        int code = 0;
        for (int i = 0; i < size; ++i, ++bit) code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
        if (code == clear) {
            size = minimum + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) break;
        if (previous < 0) {
            // The first code after a clear has no previous string to extend, so it must be a plain
            // colour and adds no entry.
            if (code >= clear) return false;
            emit(code);
        } else if (code < next) {
            emit(code);
            if (next < 4096) {
                // The new entry is the previous string plus the first colour of this one. Once all
                // 4096 entries are in use no more are added, and decoding goes on with the table
                // as it stands.
                prefix[next] = previous;
                suffix[next] = first[code];
                first[next] = first[previous];
                ++next;
            }
        } else if (code == next && next < 4096) {
            // The code names the very entry about to be made, so it must be stored before it is
            // emitted. With a minimum of 2, colour 1 followed by code 6 makes entry 6 the string
            // 1, 1.
            prefix[next] = previous;
            suffix[next] = first[previous];
            first[next] = first[previous];
            ++next;
            emit(code);
        } else {
            return false;
        }
        // Codes widen as soon as the next entry would not fit: with 9 bits, when next reaches 512.
        // Twelve bits already reach all 4096 entries.
        if (next == (1 << size) && size < 12) ++size;
        previous = code;
    }
    return out.size() == pixels;
}

// Reads four bytes without a check of its own; the caller must know that at + 3 is inside the
// span.
uint32_t Be32(std::span<const uint8_t> b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, std::span<const uint8_t> data) {
    PutBe32(out, static_cast<uint32_t>(data.size()));
    // Marks the place after the length, since a PNG chunk's CRC covers its type and data but not
    // its length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

}  // namespace

DecodedGif DecodeGif(std::span<const uint8_t> bytes) {
    DecodedGif gif;
    Reader in{bytes};
    // A braced list is evaluated left to right, so the six reads happen in file order. A shorter
    // file yields zeros and fails the comparison.
    const std::string signature = {char(in.Byte()), char(in.Byte()), char(in.Byte()),
                                   char(in.Byte()), char(in.Byte()), char(in.Byte())};
    if (signature != "GIF89a") {
        gif.error = "no GIF89a signature";
        return gif;
    }
    gif.width = in.Le16();
    gif.height = in.Le16();
    const int packed = in.Byte();
    in.Byte();
    in.Byte();
    // The low three bits n mean 2 << n colours: n = 7 gives 256 colours, 768 bytes.
    if (packed & 0x80)
        for (int i = 0; i < 3 * (2 << (packed & 7)); ++i) gif.palette.push_back(in.Byte());
    // Holds the delay and transparency from a control block until the image they belong to
    // arrives. It is reset after each image so that the next frame inherits nothing.
    DecodedGif::Frame pending;
    while (in.ok) {
        const int kind = in.Byte();
        if (kind == 0x3B) {
            gif.trailer = true;
            break;
        }
        if (kind == 0x21) {
            const int label = in.Byte();
            std::vector<uint8_t> block;
            std::vector<std::vector<uint8_t>> blocks;
            for (int length = in.Byte(); in.ok && length > 0; length = in.Byte()) {
                block.clear();
                for (int i = 0; i < length; ++i) block.push_back(in.Byte());
                blocks.push_back(block);
            }
            if (label == 0xF9 && !blocks.empty() && blocks[0].size() == 4) {
                // Disposal sits in bits 2 to 4 and transparency in bit 0: flags of 0x09 give
                // disposal 2 and transparent.
                pending.disposal = (blocks[0][0] >> 2) & 7;
                pending.transparent = blocks[0][0] & 1;
                pending.delay = blocks[0][1] | (blocks[0][2] << 8);
                pending.transparentIndex = blocks[0][3];
            } else if (label == 0xFF && blocks.size() >= 2 && blocks[0].size() == 11 &&
                       std::string(blocks[0].begin(), blocks[0].end()) == "NETSCAPE2.0" && blocks[1].size() == 3) {
                gif.loops = blocks[1][1] | (blocks[1][2] << 8);
            }
            continue;
        }
        if (kind == 0x2C) {
            const int left = in.Le16(), top = in.Le16();
            pending.width = in.Le16();
            pending.height = in.Le16();
            const int imagePacked = in.Byte();
            // Bit 0x80 announces a colour table of the frame's own and 0x40 interlacing. Without
            // either, the indices are plain rows into the shared palette.
            if (left != 0 || top != 0 || (imagePacked & 0xC0)) {
                gif.error = "a frame not over the whole screen, or with its own table, or interlaced";
                return gif;
            }
            if (!DecodeLzw(in, static_cast<size_t>(pending.width) * pending.height, pending.indices)) {
                gif.error = "broken image data in frame " + std::to_string(gif.frames.size());
                return gif;
            }
            gif.frames.push_back(pending);
            pending = {};
            continue;
        }
        gif.error = "unknown block " + std::to_string(kind);
        return gif;
    }
    // Reached when the bytes run out inside an extension. A file that stops between two blocks
    // reads a kind of 0 and has already returned as an unknown block.
    if (!gif.trailer) gif.error = "no trailer";
    return gif;
}

DecodedApng DecodeApng(std::span<const uint8_t> bytes) {
    DecodedApng apng;
    static const uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) {
        apng.error = "no PNG signature";
        return apng;
    }
    std::vector<uint8_t> ihdr;
    // Control and fdAT chunks share one count: a second frame with a single data chunk takes 1 for
    // its fcTL and 2 for its fdAT.
    uint32_t expectedSequence = 0;
    bool ended = false;
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const uint32_t length = Be32(bytes, at);
        // The loop has made sure of 12 bytes for length, type and CRC, so this subtraction cannot
        // wrap below zero.
        if (length > bytes.size() - at - 12) {
            apng.error = "a chunk runs past the end";
            return apng;
        }
        const std::string type(bytes.begin() + at + 4, bytes.begin() + at + 8);
        const auto data = bytes.subspan(at + 8, length);
        const uint32_t crc = static_cast<uint32_t>(crc32(0, bytes.data() + at + 4, length + 4));
        if (crc != Be32(bytes, at + 8 + length)) {
            apng.error = "bad CRC on " + type;
            return apng;
        }
        at += length + 12;
        if (type == "IHDR") {
            ihdr.assign(data.begin(), data.end());
            apng.width = Be32(data, 0);
            apng.height = Be32(data, 4);
        } else if (type == "acTL") {
            apng.numFrames = Be32(data, 0);
            apng.numPlays = Be32(data, 4);
        } else if (type == "fcTL") {
            DecodedApng::Frame f;
            f.sequence = Be32(data, 0);
            f.delayNum = static_cast<uint16_t>((data[20] << 8) | data[21]);
            f.delayDen = static_cast<uint16_t>((data[22] << 8) | data[23]);
            f.dispose = data[24];
            f.blend = data[25];
            // A wrong number is noted but reading goes on, unlike a damaged chunk, which ends it.
            if (f.sequence != expectedSequence++) apng.error = "fcTL out of sequence";
            // Each frame's PNG opens with the file's own header, so its size is taken to be that
            // of the whole picture.
            f.png.assign(kSignature, kSignature + 8);
            PutChunk(f.png, "IHDR", ihdr);
            apng.frames.push_back(std::move(f));
        } else if (type == "IDAT" || type == "fdAT") {
            if (apng.frames.empty()) {
                apng.error = "image data before any fcTL";
                return apng;
            }
            DecodedApng::Frame& f = apng.frames.back();
            auto payload = data;
            if (type == "fdAT") {
                const uint32_t sequence = Be32(data, 0);
                if (sequence != expectedSequence++) apng.error = "fdAT out of sequence";
                f.dataSequences.push_back(sequence);
                // An fdAT is an IDAT with a sequence number in front; dropping those four bytes
                // leaves the plain image data.
                payload = data.subspan(4);
            }
            PutChunk(f.png, "IDAT", payload);
        } else if (type == "IEND") {
            ended = true;
            break;
        }
    }
    // A frame's data is known to be complete only once the chunks are read, so the closing chunks
    // are added here. The early returns above leave frames without one.
    for (DecodedApng::Frame& f : apng.frames) PutChunk(f.png, "IEND", {});
    if (!ended && apng.error.empty()) apng.error = "no IEND";
    return apng;
}

// A file that cannot be opened gives an empty vector, which both decoders then report as a missing
// signature.
std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testing_support
