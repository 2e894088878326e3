#pragma once

// Small readers of the two animation formats the recorder writes, so that tests judge the files by what a viewer
// would show rather than by the writer's own bookkeeping.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace testing_support {

struct DecodedGif {
    struct Frame {
        int delay = 0;  ///< Hundredths of a second.
        int disposal = 0;
        bool transparent = false;
        int transparentIndex = 0;
        int width = 0, height = 0;
        std::vector<uint8_t> indices;  ///< Top row first.
    };
    int width = 0, height = 0;
    std::vector<uint8_t> palette;  ///< 3 bytes a colour.
    int loops = -1;                ///< The loop block's count; -1 when there is none.
    std::vector<Frame> frames;
    bool trailer = false;
    std::string error;  ///< Empty when the file read whole.
};

DecodedGif DecodeGif(std::span<const uint8_t> bytes);

struct DecodedApng {
    struct Frame {
        uint32_t sequence = 0;
        uint16_t delayNum = 0, delayDen = 0;
        uint8_t dispose = 0, blend = 0;
        std::vector<uint32_t> dataSequences;  ///< The numbers of its fdAT chunks, in order.
        std::vector<uint8_t> png;             ///< The frame as a PNG of its own.
    };
    uint32_t width = 0, height = 0;
    uint32_t numFrames = 0, numPlays = 0;
    std::vector<Frame> frames;
    std::string error;  ///< Empty when every chunk was whole, with a good CRC, in the right order.
};

DecodedApng DecodeApng(std::span<const uint8_t> bytes);

std::vector<uint8_t> ReadFileBytes(const std::string& path);

}  // namespace testing_support
