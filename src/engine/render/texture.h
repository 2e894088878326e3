#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/resources.h"
#include "engine/render/image.h"

namespace engine {

struct GpuTexture;
struct GpuTextureDeleter {
    void operator()(GpuTexture* gpu) const;
};

/// A picture for materials, shared as an asset; sent to GL when first drawn.
class Texture : public Asset {
public:
    Texture();
    explicit Texture(Image image);
    ~Texture() override;

    const Image& GetImage() const { return image; }
    void SetImage(Image value);
    int Width() const { return width; }
    int Height() const { return height; }
    /// Drawn into by the renderer rather than sent from its pixels (`RenderTexture`).
    bool IsRenderTarget() const { return renderTarget; }
    /// Smooth between pixels (the default) or blocky.
    bool Smooth() const { return smooth; }
    void SetSmooth(bool value);
    uint32_t Version() const { return version; }

    std::unique_ptr<GpuTexture, GpuTextureDeleter>& Gpu() const { return gpu; }

protected:
    /// A picture with no pixels of its own: the graphics side holds them.
    Texture(int width, int height);

private:
    Image image;
    int width = 0;
    int height = 0;
    bool renderTarget = false;
    bool smooth = true;
    uint32_t version = 0;
    mutable std::unique_ptr<GpuTexture, GpuTextureDeleter> gpu;
};

/// The `.png` loader.
std::unique_ptr<Asset> LoadTexture(const AssetSource& source);

/// Builds a small picture from the text of a `.texture` file: `pixels`, a list of rows, top row first, each pixel a
/// grey from 0 to 1 or a colour such as "#ffcc00"; and `smooth` (default true). Throws `AssetError` naming `file`
/// and the field.
std::unique_ptr<Texture> ParseTexture(std::string_view text, const std::string& file);
/// The `.texture` loader: pictures small enough to write by hand, such as a dither pattern or a plain white.
std::unique_ptr<Asset> LoadAuthoredTexture(const AssetSource& source);

}  // namespace engine
