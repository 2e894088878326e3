/*
 * Works on 8-bit RGBA images in memory: copying, filling and scaling pixels, and converting to and
 * from PNG through libpng's simplified interface. Pixels are four bytes each with no padding
 * between rows, which the copies and the zero row strides passed to libpng rely on. Writing
 * reports failure through its return value, while reading throws `AssetError`.
 */
#include "engine/render/image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/scene/asset_value.h"

namespace engine {

Color Image::ColorAt(int x, int y) const {
    const uint8_t* p = Pixel(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::Blit(const Image& source, int x, int y) {
    for (int row = 0; row < source.height; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= height) continue;
        // Clips the columns to both images. A source 10 wide placed at x = -3 on an image 5 wide
        // gives from 3 to 8, so five pixels land in columns 0 to 4. Pixels are replaced, alpha
        // included, with no blending.
        int from = std::max(0, -x), to = std::min(source.width, width - x);
        if (from >= to) continue;
        std::memcpy(Pixel(x + from, ty), source.Pixel(from, row), static_cast<size_t>(to - from) * 4);
    }
}

void Image::Fill(const Color& c) {
    // Clamped before rounding, so 1.5 gives 255 instead of wrapping; 0.5 gives 127.5, rounded to
    // 128.
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const uint8_t px[4] = {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    for (size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], px, 4);
}

bool WritePng(const std::filesystem::path& file, const Image& image, std::string* error) {
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(image.width);
    out.height = static_cast<png_uint_32>(image.height);
    out.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&out, file.string().c_str(), 0, image.rgba.data(), 0, nullptr)) return true;
    if (error) *error = file.string() + ": " + out.message;
    png_image_free(&out);
    return false;
}

// An empty result means failure or an empty image. `fast` trades a larger file for quicker
// compression.
std::vector<uint8_t> EncodePng(const Image& image, bool fast) {
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    if (fast) out.flags |= PNG_IMAGE_FLAG_FAST;
    out.width = static_cast<png_uint_32>(image.width);
    out.height = static_cast<png_uint_32>(image.height);
    out.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // This first pass only measures the output; the second writes it and sets `size` to the bytes
    // used.
    if (image.Empty() || !png_image_write_get_memory_size(out, size, 0, image.rgba.data(), 0, nullptr)) {
        png_image_free(&out);
        return {};
    }
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&out, bytes.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
        png_image_free(&out);
        return {};
    }
    bytes.resize(size);
    return bytes;
}

Image ReadPng(std::string_view bytes, const std::string& file) {
    png_image in{};
    in.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&in, bytes.data(), bytes.size()))
        throw AssetError(file + ": not a PNG (" + in.message + ")");
    // Set after the header is read, since that step fills in the file's own format. libpng then
    // converts whatever the file holds to RGBA.
    in.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(in.width), static_cast<int>(in.height));
    if (!png_image_finish_read(&in, nullptr, image.rgba.data(), 0, nullptr)) {
        std::string message = in.message;
        png_image_free(&in);
        throw AssetError(file + ": broken PNG (" + message + ")");
    }
    return image;
}

// Averages the block of source pixels under each output pixel. Going from 5 wide to 2, the first
// column covers 0 and 1, the second 2 to 4.
Image ScaleImage(const Image& source, int width, int height) {
    Image out(width, height);
    if (source.Empty() || out.Empty()) return out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Enlarging would make some blocks empty: from 2 to 4, the first ends at 1 * 2 / 4 =
            // 0. The maximum keeps at least one pixel, so `n` is never zero.
            int x0 = x * source.width / width, x1 = std::max(x0 + 1, (x + 1) * source.width / width);
            int y0 = y * source.height / height, y1 = std::max(y0 + 1, (y + 1) * source.height / height);
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += source.Pixel(sx, sy)[c];
            uint32_t n = static_cast<uint32_t>((x1 - x0) * (y1 - y0));
            // Adding half of `n` rounds to nearest: a sum of 3 over 2 pixels gives 2, not 1.
            for (int c = 0; c < 4; ++c) out.Pixel(x, y)[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    return out;
}

}  // namespace engine
