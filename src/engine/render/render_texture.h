#pragma once

#include "engine/render/texture.h"

namespace engine {

enum class RenderTextureFormat {
    R8,     ///< One channel of 8 bits, such as a mask; materials read it in red.
    RGBA8,  ///< A picture.
};

/// A picture that the renderer draws into and materials then read, such as a mask at a quarter of the screen's size
/// or a copy of the frame to post-process. Its pixels live on the graphics side only; what is drawn into it is queued
/// through `Graphics` and happens as the frame is drawn, before the next camera's draws.
class RenderTexture final : public Texture {
public:
    static void Describe(Type<RenderTexture>& type) { type.Base<Texture>(); }

    RenderTexture(int width, int height, RenderTextureFormat format = RenderTextureFormat::RGBA8);
    ~RenderTexture() override;

    RenderTextureFormat Format() const { return format; }

private:
    RenderTextureFormat format;
};

}  // namespace engine
