#include "engine/render/texture.h"

namespace engine {

Texture::Texture() = default;
Texture::Texture(Image i) { SetImage(std::move(i)); }
Texture::~Texture() = default;

void Texture::SetImage(Image value) {
    image = std::move(value);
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
