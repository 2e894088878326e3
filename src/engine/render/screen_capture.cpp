/*
 * Copies pixels from GL framebuffers into memory as 8-bit RGBA. CaptureScreen reads the kept
 * frame, turns it top row first and makes it opaque, while the render texture readers leave rows
 * and alpha as GL gives them. With no current context the capture is an empty image and a texture
 * reads as zeros.
 */
#include "engine/render/screen_capture.h"

#include <algorithm>
#include <cstring>

#include "engine/render/gl_internal.h"
#include "engine/render/render_texture.h"

namespace engine {

Image CaptureScreen() {
    if (gl::CurrentContext() == 0 || gl::FrameReadback() == 0) return {};
    auto [width, height] = gl::FrameReadbackSize();
    Image image(width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl::FrameReadback());
    // Rows are packed without padding, matching the stride of width x 4 bytes used below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL hands rows bottom first.
    size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> swap(row);
    // Each row trades places with its mirror; at a height of 5, rows 0 and 1 are swapped with 4
    // and 3 and row 2 stays.
    for (int y = 0; y < image.height / 2; ++y) {
        uint8_t* a = image.Pixel(0, y);
        uint8_t* b = image.Pixel(0, image.height - 1 - y);
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The frame's alpha means nothing on screen: a picture of it is opaque.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

Image ReadRenderTexture(const RenderTexture& texture) {
    Image image(texture.Width(), texture.Height());
    if (!image.Empty()) ReadRenderTextureInto(texture, image.rgba.data());
    return image;
}

void ReadRenderTextureInto(const RenderTexture& texture, uint8_t* rgba) {
    // Negative sizes count as zero, so the product cannot wrap to a huge size.
    const size_t bytes = static_cast<size_t>(std::max(texture.Width(), 0)) * std::max(texture.Height(), 0) * 4;
    if (bytes == 0) return;
    GpuTexture* gpu = gl::CurrentContext() != 0 ? PrepareRenderTarget(texture) : nullptr;
    if (!gpu) {
        std::memset(rgba, 0, bytes);
        return;
    }
    // The read binding found here is put back afterwards, so later reads do not come from this
    // texture by accident.
    GLint reading = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
}

}  // namespace engine
