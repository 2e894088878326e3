#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_object.h"
#include "foundation/layers.h"
#include "ui/text/font_renderer.h"
#include "ui/text/pcf_font.h"

namespace {

// The glyph box is 16 high with the baseline 2 up and capitals 7 above it: this share of a line drops the block
// so that its letters, not its box, sit around the origin.
constexpr float kBaselineShare = 0.1875f;
constexpr float kCurveLineHeight = 10.0f;  // Letter curves are authored for Latin lines.

engine::Color defaultOutline{0.0f, 0.0f, 0.0f, 1.0f};

bool IsWorldLayer(int layer) {
    return layer >= 0 && (layer == Layers::World || layer == Layers::Ground || layer == Layers::UI_World3D);
}

float CurveLength(const engine::Curve& c) { return c.Empty() ? 0.0f : c.Length(); }

/// Whether two lists place the same letters in the same places.
bool SameLayout(const std::vector<FontRenderer::GlyphToRender>& a, const std::vector<FontRenderer::GlyphToRender>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.codepoint == y.codepoint && x.position == y.position && x.scale == y.scale;
    });
}

}  // namespace

void FontRenderer::SetDefaultOutlineColor(const engine::Color& color) {
    defaultOutline = color;
    PCFFont::Instance().SetDefaultOutlineColor(color);
}

engine::Color FontRenderer::OutlineColorToDraw() const {
    bool black = outlineColor.r == 0.0f && outlineColor.g == 0.0f && outlineColor.b == 0.0f;
    return changeBlackToDefaultOutlineColour && black ? defaultOutline : outlineColor;
}

void FontRenderer::OnAfterFrame() {
    UpdateText();
    Draw();
}

/// The clock that a block's letter animations share, read once a frame.
struct FontRenderer::LetterClock {
    float inLength = 0.0f;   ///< Seconds of menu time a letter takes to come in; 0 for letters that never move.
    float outLength = 0.0f;  ///< Seconds a letter takes to go out.
    float now = 0.0f;
    bool outStarted = false;
};

/// Where one letter is in its animation: raised by `offset` and scaled by `sx` and `sy` about its own centre.
struct FontRenderer::LetterPose {
    engine::Vec3 offset{0.0f};
    float sx = 1.0f, sy = 1.0f;
    bool stillGoingOut = false;
};

void FontRenderer::Draw() {
    if (faceCamera) FaceMainCamera();
    if (renderingGlyphs.empty()) return;
    PCFFont& font = Font();
    colorProperties.Clear();
    colorProperties.SetColor("_Color", color);
    colorProperties.SetColor("_OutlineColor", OutlineColorToDraw());
    engine::Mat4 base = Owner().LocalToWorld() * ShownBlockToLocal();
    const int layer = Owner().Layer();
    engine::Material* material = MaterialToDraw(font, layer);
    const LetterClock clock = ReadLetterClock();
    bool fullyOut = clock.outStarted;
    const int count = static_cast<int>(renderingGlyphs.size());
    const bool secondShadow = castShadows && layer == Layers::UI_World3D;
    // Every letter is asked for each frame, which also keeps its mesh from being let go of while the text is drawn
    // whole.
    bool atRest = true, allBuilt = true;
    for (int i = 0; i < count; ++i) {
        const GlyphToRender& g = renderingGlyphs[static_cast<size_t>(i)];
        if (!font.ReferenceMesh(g.codepoint)) {
            allBuilt = false;
            continue;
        }
        float order = static_cast<float>(animateInTimePerLetter < 0 ? count - 1 - i : i);
        LetterPose pose = AnimateLetter(std::abs(animateInTimePerLetter) * order, clock);
        if (pose.stillGoingOut) fullyOut = false;
        if (pose.offset != engine::Vec3(0.0f) || pose.sx != 1.0f || pose.sy != 1.0f) atRest = false;
    }
    if (atRest && allBuilt) {
        if (!batchValid || !SameLayout(batchedGlyphs, renderingGlyphs)) BuildBatch(font);
        engine::Graphics::DrawMesh(batch.get(), base, material, layer, &colorProperties, castShadows);
        if (secondShadow)
            engine::Graphics::DrawMesh(batch.get(), base, material, Layers::UI, &colorProperties, true, true);
        if (fullyOut && disableObjectWhenFullyAnimatedOut) disableObjectWhenFullyAnimatedOut->SetActive(false);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const GlyphToRender& g = renderingGlyphs[static_cast<size_t>(i)];
        const engine::Mesh* mesh = font.ReferenceMesh(g.codepoint);
        if (!mesh) continue;
        float order = static_cast<float>(animateInTimePerLetter < 0 ? count - 1 - i : i);
        LetterPose pose = AnimateLetter(std::abs(animateInTimePerLetter) * order, clock);
        engine::Vec3 c = mesh->GetBounds().Center();
        engine::Vec3 p = g.position;
        engine::Mat4 m = glm::translate(base, engine::Vec3(pose.offset.x + p.x + (1.0f - pose.sx) * c.x / 2.0f,
                                                           pose.offset.y + p.y + (1.0f - pose.sy) * c.y / 2.0f, p.z));
        m = glm::scale(m, engine::Vec3(g.scale * pose.sx, g.scale * pose.sy, g.scale));
        engine::Graphics::DrawMesh(mesh, m, material, layer, &colorProperties, castShadows);
        if (secondShadow) engine::Graphics::DrawMesh(mesh, m, material, Layers::UI, &colorProperties, true, true);
    }
    if (fullyOut && disableObjectWhenFullyAnimatedOut) disableObjectWhenFullyAnimatedOut->SetActive(false);
}

void FontRenderer::BuildBatch(PCFFont& font) {
    // As each letter is drawn at rest: moved to its place in the block and scaled about the block's origin.
    engine::MeshData& data = batchScratch;
    data.Clear();
    for (const GlyphToRender& g : renderingGlyphs) {
        const engine::Mesh* mesh = font.ReferenceMesh(g.codepoint);
        if (!mesh) continue;
        const engine::MeshData& letter = mesh->Data();
        auto first = static_cast<uint32_t>(data.positions.size());
        for (const engine::Vec3& p : letter.positions) data.positions.push_back(g.position + p * g.scale);
        data.normals.insert(data.normals.end(), letter.normals.begin(), letter.normals.end());
        data.colors.insert(data.colors.end(), letter.colors.begin(), letter.colors.end());
        data.uvs.insert(data.uvs.end(), letter.uvs.begin(), letter.uvs.end());
        for (uint32_t index : letter.indices) data.indices.push_back(first + index);
    }
    // A list that some letters lack cannot go with the positions: it is left empty for all of them.
    auto fits = [&](size_t n) { return n == data.positions.size(); };
    if (!fits(data.normals.size())) data.normals.clear();
    if (!fits(data.colors.size())) data.colors.clear();
    if (!fits(data.uvs.size())) data.uvs.clear();
    if (!batch) batch = std::make_shared<engine::Mesh>();
    batch->SwapData(data);
    batchedGlyphs.assign(renderingGlyphs.begin(), renderingGlyphs.end());
    batchValid = true;
}

void FontRenderer::FaceMainCamera() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    engine::SceneObject& owner = Owner();
    engine::SceneObject& eye = camera->Owner();
    engine::Vec3 forward = owner.Position() - eye.Position();
    if (glm::length(forward) > 0.0f) owner.SetRotation(engine::math::LookRotation(forward, eye.Up()));
}

// Text in the street flies back with it; a text that is fading is drawn through the cut-out copy of its material.
engine::Material* FontRenderer::MaterialToDraw(PCFFont& font, int layer) {
    engine::Material* material = IsWorldLayer(layer) ? font.sharedMaterial_Flyback() : font.sharedMaterial();
    if (material && alpha < 1.0f) {
        material = font.CutoutMaterial(material);
        colorProperties.SetFloat("_CuttoutMaskScalar", engine::math::Clamp01(1.0f - alpha));
    }
    return material;
}

FontRenderer::LetterClock FontRenderer::ReadLetterClock() const {
    LetterClock clock;
    clock.inLength = std::max({CurveLength(yPosAnimateIn), CurveLength(xScaleAnimateIn), CurveLength(yScaleAnimateIn)});
    clock.outLength = std::max({yPosAnimateOut.Empty() ? CurveLength(yPosAnimateIn) : CurveLength(yPosAnimateOut),
                                CurveLength(xScaleAnimateIn), CurveLength(yScaleAnimateIn)});
    clock.outStarted = animateOutStartingAtUnscaledTime > 0.0f;
    clock.now = MenuTime();
    return clock;
}

// A letter starts `delay` seconds after the block does. Without a curve of its own the way out plays the way in
// backwards.
FontRenderer::LetterPose FontRenderer::AnimateLetter(float delay, const LetterClock& clock) const {
    LetterPose pose;
    if (clock.inLength <= 0.0f) return pose;
    float tIn = std::clamp(clock.now - (animateInStartingAtUnscaledTime + delay), 0.0f, clock.inLength);
    float tOut = 0.0f;
    if (clock.outStarted) {
        tOut = std::clamp(clock.now - (animateOutStartingAtUnscaledTime + delay), 0.0f, clock.outLength);
        pose.stillGoingOut = tOut < clock.outLength;
    }
    if (!yPosAnimateIn.Empty()) pose.offset.y += yPosAnimateIn.Evaluate(tIn);
    if (!yPosAnimateOut.Empty())
        pose.offset.y += yPosAnimateOut.Evaluate(tOut);
    else if (!yPosAnimateIn.Empty())
        pose.offset.y += yPosAnimateIn.Evaluate(clock.outLength - tOut);
    // The x-scale curve also closes the y scale on the way out.
    float outScale = xScaleAnimateIn.Empty() ? 1.0f : xScaleAnimateIn.Evaluate(clock.outLength - tOut);
    if (!xScaleAnimateIn.Empty()) pose.sx = xScaleAnimateIn.Evaluate(tIn) * outScale;
    pose.offset.y *= currentLineHeight / kCurveLineHeight;
    if (!yScaleAnimateIn.Empty()) pose.sy = yScaleAnimateIn.Evaluate(tIn) * outScale;
    return pose;
}

engine::Mat4 FontRenderer::ShownBlockToLocal() const {
    const engine::Vec3 bounds = currentFontTexelBounds;
    const float h = currentLineHeight;
    float fit = 1.0f;
    if (bounds.x > realMaxWidth() && bounds.x > 0.0f) fit = realMaxWidth() / bounds.x;
    if (scaleToFitWithinHeight && -bounds.y > realMaxHeight()) fit = std::min(fit, realMaxHeight() / -bounds.y);
    const float k = fit * unitsPerFontTexel();
    const float y0 = k * (-(h + bounds.y) * alignment.y) - h * k * (1.0f - alignment.y - kBaselineShare);
    const float z0 = -k * bounds.z * alignment.z;
    engine::Mat4 block = glm::translate(engine::Mat4(1.0f), engine::Vec3(0.0f, y0, z0));
    return glm::scale(block, engine::Vec3(k, k, k * thickness));
}

bool FontRenderer::ShownInkRect(engine::Vec2& lowerLeft, engine::Vec2& upperRight) const {
    PCFFont& font = Font();
    engine::Mat4 block = ShownBlockToLocal();
    bool any = false;
    for (const GlyphToRender& g : renderingGlyphs) {
        const engine::Mesh* mesh = font.BuiltMesh(g.codepoint);
        if (!mesh || mesh->GetBounds().empty) continue;
        const engine::Bounds& b = mesh->GetBounds();
        for (float x : {b.min.x, b.max.x}) {
            for (float y : {b.min.y, b.max.y}) {
                engine::Vec4 p = block * engine::Vec4(g.position.x + g.scale * x, g.position.y + g.scale * y, 0, 1);
                engine::Vec2 q(p.x, p.y);
                lowerLeft = any ? glm::min(lowerLeft, q) : q;
                upperRight = any ? glm::max(upperRight, q) : q;
                any = true;
            }
        }
    }
    return any;
}
