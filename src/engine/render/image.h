#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

/// RGBA pixels, 8 bits a channel, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
    bool Empty() const { return width <= 0 || height <= 0; }
    uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4]; }
    const uint8_t* Pixel(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4];
    }
    Color ColorAt(int x, int y) const;
    /// Copies `source` with its top left at (x, y), clipped to this image.
    void Blit(const Image& source, int x, int y);
    void Fill(const Color& color);
};

/// Writes an RGBA PNG; false with `error` set when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const Image& image, std::string* error = nullptr);
/// The picture as the bytes of an RGBA PNG; empty when it cannot be encoded (an empty picture). `fast` spends less
/// time squeezing it, for frames written by the dozen.
std::vector<uint8_t> EncodePng(const Image& image, bool fast = false);
/// Reads a PNG of any layout into RGBA; throws `AssetError` naming `file` when it is not one.
Image ReadPng(std::string_view bytes, const std::string& file);
/// The picture resized by averaging (shrinking) or by nearest pixel (growing).
Image ScaleImage(const Image& source, int width, int height);

}  // namespace engine
