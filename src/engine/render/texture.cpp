/*
 * Builds textures from PNG bytes or from small hand-written JSON pictures. Both ways end in
 * SetImage, which takes the pixels, copies their size and raises the version; the loaders then add
 * the asset's path. Authored text is checked value by value, and each failure is reported through
 * the AssetValue at fault.
 */
#include "engine/render/texture.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/assets/authored_json.h"
#include "engine/render/palette.h"

namespace engine {

namespace {

// Written pixel by pixel: anything larger belongs in a picture file.
constexpr size_t kMaxAuthoredSide = 64;

// Rounds to the nearest step, so a grey of 0.5 (127.5) becomes 128. The channel must lie in 0 to 1
// to fit a byte.
uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::lround(channel * 255.0f)); }

Color ReadPixel(const AssetValue& v) {
    if (v.IsNumber()) {
        double grey = v.AsNumber();
        // Put as a negated range test so that NaN is refused too.
        if (!(grey >= 0.0 && grey <= 1.0)) v.Fail("expected a grey from 0 to 1");
        float g = static_cast<float>(grey);
        return {g, g, g, 1.0f};
    }
    Color c;
    if (!v.IsString() || !ParseHexColor(v.AsString(), c))
        v.Fail("expected a grey from 0 to 1 or a colour such as \"#ffcc00\"");
    return c;
}

Image ReadPixels(const AssetValue& rows) {
    if (!rows.IsArray() || rows.Size() == 0) rows.Fail("expected a list of rows of pixels");
    if (rows.Size() > kMaxAuthoredSide) rows.Fail(fmt::format("at most {} rows", kMaxAuthoredSide));
    // A first row that is not a list gives 0 here and is refused by the loop's first check, before
    // the width is used.
    const size_t width = rows.At(0).IsArray() ? rows.At(0).Size() : 0;
    Image image;
    for (size_t y = 0; y < rows.Size(); ++y) {
        AssetValue row = rows.At(y);
        if (!row.IsArray() || row.Size() == 0) row.Fail("expected a list of pixels");
        if (row.Size() != width) row.Fail(fmt::format("expected {} pixels, as in the first row", width));
        if (width > kMaxAuthoredSide) row.Fail(fmt::format("at most {} pixels a row", kMaxAuthoredSide));
        // Allocated only after the first row has passed its checks, so the image never exceeds 64
        // by 64.
        if (image.Empty()) image = Image(static_cast<int>(width), static_cast<int>(rows.Size()));
        for (size_t x = 0; x < width; ++x) {
            Color c = ReadPixel(row.At(x));
            uint8_t* rgba = image.Pixel(static_cast<int>(x), static_cast<int>(y));
            rgba[0] = ToByte(c.r);
            rgba[1] = ToByte(c.g);
            rgba[2] = ToByte(c.b);
            rgba[3] = ToByte(c.a);
        }
    }
    return image;
}

}  // namespace

Texture::Texture() = default;
Texture::Texture(Image i) { SetImage(std::move(i)); }
// Has a size but no image, and its version starts at 0.
Texture::Texture(int w, int h) : width(w), height(h), renderTarget(true) {}
Texture::~Texture() = default;

void Texture::SetImage(Image value) {
    image = std::move(value);
    width = image.width;
    height = image.height;
    // Raised on each change, so that a holder of an older number can tell its copy is out of date.
    ++version;
}

void Texture::SetSmooth(bool value) {
    smooth = value;
    ++version;
}

std::unique_ptr<Asset> LoadTexture(const AssetSource& source) {
    auto texture = MakeAsset<Texture>(ReadPng(source.bytes, source.file.string()));
    texture->SetPath(source.path);
    return texture;
}

std::unique_ptr<Texture> ParseTexture(std::string_view text, const std::string& file) {
    // Must outlive `root` and the values taken from it, which point into it.
    nlohmann::json json = ParseAuthoredJson(text, file);
    AssetValue root(json, file, "");
    if (!root.IsObject()) root.Fail("expected an object");
    if (!root.Has("pixels")) root.Fail("expected 'pixels'");
    auto texture = MakeAsset<Texture>();
    // Walks the keys present rather than the known ones, so that a misspelt field is an error
    // instead of being ignored.
    for (const std::string& key : root.Keys()) {
        AssetValue v = root.Get(key);
        if (key == "pixels")
            texture->SetImage(ReadPixels(v));
        else if (key == "smooth")
            texture->SetSmooth(v.AsBool());
        else
            v.Fail(fmt::format("unknown field '{}'", key));
    }
    return texture;
}

std::unique_ptr<Asset> LoadAuthoredTexture(const AssetSource& source) {
    auto texture = ParseTexture(source.bytes, source.file.string());
    texture->SetPath(source.path);
    return texture;
}

}  // namespace engine
