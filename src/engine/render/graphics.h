#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/material.h"

namespace engine {

class Mesh;
class RenderTexture;
class Texture;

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

/// One step of drawing into a render texture, or into the frame the cameras draw: a clear, a copy of the frame so
/// far, or a picture stretched over a rectangle through a material.
struct TargetDraw {
    enum class Kind { Clear, GrabFrame, Quad };
    Kind kind = Kind::Quad;
    RenderTexture* target = nullptr;  ///< None is the frame itself (only for quads).
    Color color;                      ///< What a clear fills with.
    Vec4 pixels{0.0f};                ///< A quad's x, y, width, height in the target's pixels from its bottom left.
    Texture* texture = nullptr;       ///< Read by the material as "_MainTex"; none is its own (or white).
    Material* material = nullptr;
    MaterialPropertyBlock block;  ///< Copied at the call, so one material can serve several passes of a frame.
};

/// Drawing from code, shader globals, the screen's size and the frame's counters.
/// A part of the screen: its lower left corner and its size, as fractions of the screen.
struct ScreenArea {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
    bool operator==(const ScreenArea&) const = default;
};

class Graphics {
public:
    /// Draws `mesh` in this frame for every camera that sees `layer`. A missing mesh or material is ignored.
    static void DrawMesh(const Mesh* mesh, const Mat4& matrix, Material* material, int layer,
                         const MaterialPropertyBlock* block = nullptr, bool castShadows = true,
                         bool shadowsOnly = false);
    /// The draws queued so far this frame, in the order they were asked for.
    static std::span<const ImmediateDraw> QueuedDraws();
    /// Forgets this frame's draws, into targets too. Their storage is kept for the next frame, so steady drawing
    /// allocates nothing.
    static void ClearQueuedDraws();

    /// Fills the whole of `target` with `color`. Draws into targets happen in the order asked for, before the
    /// draws of the next camera that renders (or after the camera whose hooks asked, from its after-render hook).
    static void ClearRenderTexture(RenderTexture* target, const Color& color);
    /// Copies what the cameras have drawn so far this frame into `target`, scaled to fit, to be post-processed.
    static void GrabFrame(RenderTexture* target);
    /// Draws `texture` through `material` over `pixels` of `target` (none: the frame); the material's shader
    /// gets its corners in clip space and its own uv from them. Nothing without a material.
    static void DrawTexture(RenderTexture* target, const Vec4& pixels, Texture* texture, Material* material,
                            const MaterialPropertyBlock* block = nullptr);
    /// `DrawTexture` over the whole of `target`, or of the screen when `target` is none.
    static void Blit(Texture* source, RenderTexture* target, Material* material,
                     const MaterialPropertyBlock* block = nullptr);
    /// The steps queued so far this frame, in order.
    static std::span<const TargetDraw> QueuedTargetDraws();

    /// Values any shader's uniform of that name takes unless its material or renderer says otherwise.
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalColor(std::string_view name, const Color& value);
    static void SetGlobalVector(std::string_view name, const Vec4& value);
    static float GetGlobalFloat(std::string_view name);
    static const ShaderProperties& Globals();

    /// The drawable size in pixels; the renderer keeps it up to date from the window.
    static Vec2 ScreenSize();
    static void SetScreenSize(int width, int height);
    /// The part of the screen that notches and rounded corners leave free, as the platform reports it: the whole
    /// screen until it says otherwise (a desktop window has no notch).
    static ScreenArea SafeArea();
    static void SetSafeArea(const ScreenArea& area);
    /// Asks whoever owns the drawing surface (the window, or playtest's) for a new size in pixels, which it takes
    /// before the next frame and reports as a resize. The latest request wins.
    static void RequestScreenSize(int width, int height);
    /// The size asked for since the last call, if any, and forgets it.
    static std::optional<std::pair<int, int>> TakeRequestedScreenSize();
    /// Asks that the next frame be drawn even where frames are not (playtest draws only those it is asked for), so
    /// that a picture of the screen taken at its end shows it.
    static void RequestDrawnFrame();
    /// Whether a drawn frame was asked for since the last call, and forgets it.
    static bool TakeDrawnFrameRequest();

    /// Counters of the last frame the renderer ran.
    static const RenderStats& LastFrameStats();
    static void SetLastFrameStats(const RenderStats& stats);
};

}  // namespace engine
