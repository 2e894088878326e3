#pragma once

// The renderer's frame, shared between its culling half (no GL) and its drawing half.

#include <memory>
#include <span>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"

namespace engine {

class MeshRenderer;
class RenderTexture;

/// Something that may be drawn this frame: a live mesh renderer or an immediate draw.
struct DrawCandidate {
    const Mesh* mesh = nullptr;
    const MeshRenderer* renderer = nullptr;  ///< Null for an immediate draw.
    const std::vector<Material*>* materials = nullptr;
    // An immediate draw's own copies: the queue they came from may grow while cameras run.
    Mat4 immediateMatrix{1.0f};
    Bounds immediateBounds;
    Material* immediateMaterial = nullptr;
    size_t immediateIndex = 0;  ///< Which queued draw, by index: the queue may grow while cameras render.
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    bool shadowsOnly = false;

    Material* MaterialFor(size_t submesh) const;
    /// Read when needed: a camera's hooks may still move things.
    const Mat4& Matrix() const;
    const Bounds& WorldBounds() const;
    /// Null when nothing is overridden.
    const ShaderProperties* Block() const;
};

/// One draw call: a submesh with its material.
struct DrawItem {
    const DrawCandidate* source = nullptr;
    uint32_t submesh = 0;
    Material* material = nullptr;
    int variant = 0;        ///< Sort key of the material's shader and keywords.
    float distance = 0.0f;  ///< From the camera, for transparent ones.
};

struct LightSetup {
    int count = 0;
    Vec3 direction[2];  ///< Where the light travels.
    Vec3 color[2];      ///< Colour times intensity.
    int shadowLight = -1;
};

struct ShadowSetup {
    bool active = false;
    Mat4 viewProjection{1.0f};
    Mat4 textureMatrix{1.0f};  ///< World to shadow map coordinates 0..1.
    int resolution = 0;
    float texelWorldSize = 0.0f;
};

struct CameraSetup {
    RenderTexture* target = nullptr;  ///< None: the frame.
    PixelRect rect;
    Mat4 view{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 position{0.0f};
    ClearMode clear = ClearMode::Color;
    Color background;
};

/// The six planes of a view volume, pointing inwards.
struct Frustum {
    Vec4 planes[6];
    static Frustum FromMatrix(const Mat4& viewProjection);
    bool Overlaps(const Bounds& b) const;
};

/// The drawing half: all the GL the renderer does.
class GlDevice {
public:
    GlDevice();
    ~GlDevice();
    /// Cameras draw into a multisampled picture of the screen's size, kept from frame to frame.
    void BeginFrame(int width, int height, int samples);
    /// Resolves the picture, keeps it for reading back and copies it to the window.
    void EndFrame(int windowWidth, int windowHeight);
    void BeginCamera(const CameraSetup& camera);
    void RenderShadowMap(const std::vector<DrawItem>& casters, const ShadowSetup& shadow);
    void DrawItems(const std::vector<DrawItem>& items, const CameraSetup& camera, const LightSetup& lights,
                   const ShadowSetup& shadow, const RenderSettings& settings);
    /// Clears, frame copies and quads into render textures or the frame, in order.
    void DrawTargets(std::span<const TargetDraw> draws);

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace engine
