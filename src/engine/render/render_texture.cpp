/*
 * Passes a render target's size to its base, and has Camera forget it on destruction.
 */
#include "engine/render/render_texture.h"

#include "engine/render/camera.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, RenderTextureFormat f) : Texture(width, height), format(f) {}

RenderTexture::~RenderTexture() { Camera::ForgetTarget(this); }

}  // namespace engine
