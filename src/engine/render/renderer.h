#pragma once

namespace engine {

class Scene;

/// Draws the scene's cameras. Camera hooks run even when nothing is drawn.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void RenderCameras(Scene& scene, bool draw) = 0;
};

}  // namespace engine
