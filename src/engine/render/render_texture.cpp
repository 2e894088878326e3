#include "engine/render/render_texture.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, RenderTextureFormat f) : Texture(width, height), format(f) {}

}  // namespace engine
