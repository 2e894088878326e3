/*
 * Collects drawing requests and shared render settings in one static state, for a renderer to read
 * later; nothing here calls GL. Mesh draws and target draws go into two queues that are read as
 * spans and emptied together by `ClearQueuedDraws`. Emptying resets only the counts, so a slot may
 * still hold an old frame's values and whoever fills it must overwrite what will be read. Requests
 * for a screen size or a drawn frame work differently: taking one also forgets it. There is no
 * locking, so calls must not overlap between threads.
 */
#include "engine/render/graphics.h"

#include "engine/render/render_texture.h"

namespace engine {

namespace {
struct GraphicsState {
    std::vector<ImmediateDraw> queued;  ///< Only the first `queuedCount` are this frame's; the rest wait for reuse.
    size_t queuedCount = 0;
    std::vector<TargetDraw> targetDraws;  ///< The same reuse, for draws into targets.
    size_t targetDrawCount = 0;
    ShaderProperties globals;
    Vec2 screen{540.0f, 960.0f};
    ScreenArea safeArea;
    std::optional<std::pair<int, int>> requestedScreen;
    bool drawnFrameRequested = false;
    RenderStats lastFrame;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
GraphicsState& State() {
    static GraphicsState state;
    return state;
}

// Resets the fields that not all kinds of step set. `color` and `pixels` may be left over from an
// earlier use, so a kind that reads them has to set them. The reference holds only until the next
// call, which may grow the vector and move its elements.
TargetDraw& NextTargetDraw() {
    GraphicsState& state = State();
    if (state.targetDrawCount == state.targetDraws.size()) state.targetDraws.emplace_back();
    TargetDraw& d = state.targetDraws[state.targetDrawCount++];
    d.texture = nullptr;
    d.material = nullptr;
    d.block.Clear();
    return d;
}
}  // namespace

void Graphics::DrawMesh(const Mesh* mesh, const Mat4& matrix, Material* material, int layer,
                        const MaterialPropertyBlock* block, bool castShadows, bool shadowsOnly) {
    if (!mesh || !material) return;
    GraphicsState& state = State();
    if (state.queuedCount == state.queued.size()) state.queued.emplace_back();
    // A reused slot carries its former draw, so all fields are assigned, and the block is cleared
    // when none is given.
    ImmediateDraw& d = state.queued[state.queuedCount++];
    d.mesh = mesh;
    d.matrix = matrix;
    d.material = material;
    d.layer = layer;
    if (block)
        d.block = *block;
    else
        d.block.Clear();
    d.castShadows = castShadows;
    d.shadowsOnly = shadowsOnly;
}

// The span points into the queue itself: a later `DrawMesh` may move the storage, so take it again
// after adding draws.
std::span<const ImmediateDraw> Graphics::QueuedDraws() {
    GraphicsState& state = State();
    return {state.queued.data(), state.queuedCount};
}
void Graphics::ClearQueuedDraws() {
    // After a frame of 100 draws and one of 60, 100 slots remain and the span shows 60.
    State().queuedCount = 0;
    State().targetDrawCount = 0;
}

void Graphics::ClearRenderTexture(RenderTexture* target, const Color& color) {
    if (!target) return;
    TargetDraw& d = NextTargetDraw();
    d.kind = TargetDraw::Kind::Clear;
    d.target = target;
    d.color = color;
}

void Graphics::GrabFrame(RenderTexture* target) {
    if (!target) return;
    TargetDraw& d = NextTargetDraw();
    d.kind = TargetDraw::Kind::GrabFrame;
    d.target = target;
}

// A null target is let through here, unlike in the clear and the grab, because it means the frame.
void Graphics::DrawTexture(RenderTexture* target, const Vec4& pixels, Texture* texture, Material* material,
                           const MaterialPropertyBlock* block) {
    if (!material) return;
    TargetDraw& d = NextTargetDraw();
    d.kind = TargetDraw::Kind::Quad;
    d.target = target;
    d.pixels = pixels;
    d.texture = texture;
    d.material = material;
    if (block) d.block = *block;
}

void Graphics::Blit(Texture* source, RenderTexture* target, Material* material, const MaterialPropertyBlock* block) {
    // The size is read now, not when the step is carried out. With a 540 by 960 screen and no
    // target the rectangle is 0, 0, 540, 960.
    Vec2 size = target ? Vec2(static_cast<float>(target->Width()), static_cast<float>(target->Height())) : ScreenSize();
    DrawTexture(target, Vec4(0.0f, 0.0f, size.x, size.y), source, material, block);
}

std::span<const TargetDraw> Graphics::QueuedTargetDraws() {
    GraphicsState& state = State();
    return {state.targetDraws.data(), state.targetDrawCount};
}

void Graphics::SetGlobalFloat(std::string_view name, float value) { State().globals.SetFloat(name, value); }
void Graphics::SetGlobalColor(std::string_view name, const Color& value) { State().globals.SetColor(name, value); }
void Graphics::SetGlobalVector(std::string_view name, const Vec4& value) { State().globals.SetVector(name, value); }
// An unset name reads as 0, the same as one set to 0.
float Graphics::GetGlobalFloat(std::string_view name) {
    const float* f = State().globals.FindFloat(name);
    return f ? *f : 0.0f;
}
const ShaderProperties& Graphics::Globals() { return State().globals; }

Vec2 Graphics::ScreenSize() { return State().screen; }
void Graphics::SetScreenSize(int width, int height) {
    State().screen = Vec2(static_cast<float>(width), static_cast<float>(height));
}

ScreenArea Graphics::SafeArea() { return State().safeArea; }
void Graphics::SetSafeArea(const ScreenArea& area) { State().safeArea = area; }

void Graphics::RequestScreenSize(int width, int height) {
    // A size with a zero or negative side is dropped and leaves an earlier request standing.
    if (width > 0 && height > 0) State().requestedScreen = std::pair{width, height};
}
std::optional<std::pair<int, int>> Graphics::TakeRequestedScreenSize() {
    // The exchange leaves an empty optional behind, so one request is handed out once.
    return std::exchange(State().requestedScreen, {});
}

void Graphics::RequestDrawnFrame() { State().drawnFrameRequested = true; }
bool Graphics::TakeDrawnFrameRequest() { return std::exchange(State().drawnFrameRequested, false); }

const RenderStats& Graphics::LastFrameStats() { return State().lastFrame; }
void Graphics::SetLastFrameStats(const RenderStats& stats) { State().lastFrame = stats; }

}  // namespace engine
