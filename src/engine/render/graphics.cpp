#include "engine/render/graphics.h"

namespace engine {

namespace {
struct GraphicsState {
    std::vector<ImmediateDraw> queued;  ///< Only the first `queuedCount` are this frame's; the rest wait for reuse.
    size_t queuedCount = 0;
    ShaderProperties globals;
    Vec2 screen{540.0f, 960.0f};
    RenderStats lastFrame;
};

GraphicsState& State() {
    static GraphicsState state;
    return state;
}
}  // namespace

void Graphics::DrawMesh(const Mesh* mesh, const Mat4& matrix, Material* material, int layer,
                        const MaterialPropertyBlock* block, bool castShadows, bool shadowsOnly) {
    if (!mesh || !material) return;
    GraphicsState& state = State();
    if (state.queuedCount == state.queued.size()) state.queued.emplace_back();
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

std::span<const ImmediateDraw> Graphics::QueuedDraws() {
    GraphicsState& state = State();
    return {state.queued.data(), state.queuedCount};
}
void Graphics::ClearQueuedDraws() { State().queuedCount = 0; }

void Graphics::SetGlobalFloat(std::string_view name, float value) { State().globals.SetFloat(name, value); }
void Graphics::SetGlobalColor(std::string_view name, const Color& value) { State().globals.SetColor(name, value); }
void Graphics::SetGlobalVector(std::string_view name, const Vec4& value) { State().globals.SetVector(name, value); }
float Graphics::GetGlobalFloat(std::string_view name) {
    const float* f = State().globals.FindFloat(name);
    return f ? *f : 0.0f;
}
const ShaderProperties& Graphics::Globals() { return State().globals; }

Vec2 Graphics::ScreenSize() { return State().screen; }
void Graphics::SetScreenSize(int width, int height) {
    State().screen = Vec2(static_cast<float>(width), static_cast<float>(height));
}

const RenderStats& Graphics::LastFrameStats() { return State().lastFrame; }
void Graphics::SetLastFrameStats(const RenderStats& stats) { State().lastFrame = stats; }

}  // namespace engine
