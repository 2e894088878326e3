#pragma once

#include <memory>

#include "engine/render/graphics.h"
#include "engine/render/renderer.h"

namespace engine {

class Window;

/// The forward renderer: per camera, in depth order, its hooks, culling by layer and bounds, sorting by material,
/// one shadow map from the sun, and the draws. With `draw` false everything but the GL calls still happens, so the
/// hooks run and the counters say what would have been drawn.
class GLRenderer final : public Renderer {
public:
    /// `window` supplies the screen's size each frame; without one, `Graphics::SetScreenSize` does.
    explicit GLRenderer(Window* window = nullptr);
    ~GLRenderer() override;

    void RenderCameras(Scene& scene, bool draw) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
