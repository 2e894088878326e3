#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/material.h"

namespace engine {

class Mesh;

/// What one frame sent, or would have sent, to GL: every camera and the shadow passes.
struct RenderStats {
    int drawCalls = 0;
    int64_t triangles = 0;
    int shadowDrawCalls = 0;  ///< Of `drawCalls`, those in shadow passes.
    int cameras = 0;          ///< Cameras that drew, or would have.
};

/// A mesh drawn for one frame only, without a scene object.
struct ImmediateDraw {
    const Mesh* mesh = nullptr;
    Mat4 matrix{1.0f};
    Material* material = nullptr;
    int layer = 0;
    MaterialPropertyBlock block;  ///< Copied at the call, so the caller may change its own at once.
    bool castShadows = true;
    bool shadowsOnly = false;
};

/// Drawing from code, shader globals, the screen's size and the frame's counters.
class Graphics {
public:
    /// Draws `mesh` in this frame for every camera that sees `layer`. A missing mesh or material is ignored.
    static void DrawMesh(const Mesh* mesh, const Mat4& matrix, Material* material, int layer,
                         const MaterialPropertyBlock* block = nullptr, bool castShadows = true,
                         bool shadowsOnly = false);
    /// The draws queued so far this frame, in the order they were asked for.
    static std::span<const ImmediateDraw> QueuedDraws();
    /// Forgets this frame's draws. Their storage is kept for the next frame, so steady drawing allocates nothing.
    static void ClearQueuedDraws();

    /// Values any shader's uniform of that name takes unless its material or renderer says otherwise.
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalColor(std::string_view name, const Color& value);
    static void SetGlobalVector(std::string_view name, const Vec4& value);
    static float GetGlobalFloat(std::string_view name);
    static const ShaderProperties& Globals();

    /// The drawable size in pixels; the renderer keeps it up to date from the window.
    static Vec2 ScreenSize();
    static void SetScreenSize(int width, int height);

    /// Counters of the last frame the renderer ran.
    static const RenderStats& LastFrameStats();
    static void SetLastFrameStats(const RenderStats& stats);
};

}  // namespace engine
