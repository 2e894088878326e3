#include "engine/render/texture.h"

namespace engine {

Texture::Texture() = default;
Texture::Texture(Image i) { SetImage(std::move(i)); }
Texture::Texture(int w, int h) : width(w), height(h), renderTarget(true) {}
Texture::~Texture() = default;

void Texture::SetImage(Image value) {
    image = std::move(value);
    width = image.width;
    height = image.height;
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

}  // namespace engine
