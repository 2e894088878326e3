/*
 * Eases an arrow's pop-in, press pulse and offset a step further on each call, then draws a font
 * glyph as a mesh sized by them. The state stays in the struct between calls, so each arrow needs
 * its own. The amount for the new mark is only animated here, not drawn.
 */
#include "ui/arrow_state.h"

#include <cmath>

#include "engine/render/mesh.h"
#include "engine/scene/time.h"
#include "presentation/camera/scene_render.h"
#include "ui/text/pcf_font.h"

namespace {

namespace math = engine::math;

constexpr float kArrowGlyphScale = 0.05f;
constexpr float kArrowPressShrink = 0.8f;
constexpr float kArrowPopSpeed = 4.0f;
constexpr float kArrowPulseSpeed = 10.0f;
constexpr float kArrowPulseSeconds = 0.1f;
constexpr int kLeftArrowGlyph = '<';
constexpr int kRightArrowGlyph = '>';

}  // namespace

void ArrowState::UpdateAndDrawArrow(const engine::Vec3& arrowPos, bool isPressed, bool left, bool showArrow,
                                    float scale, bool forceDisable, bool showNewIndicator) {
    // Hides at once, without easing; the press pulse keeps its values.
    if (forceDisable) {
        newIndicatorOnAmount = inAmount = 0.0f;
        uiOffset = engine::Vec3(0.0f);
        return;
    }
    float dt = engine::Time::deltaTime;
    newIndicatorOnAmount = math::MoveTowards(newIndicatorOnAmount, showNewIndicator ? 1.0f : 0.0f, kArrowPopSpeed * dt);
    // Keeps 85% per sixtieth of a second at any frame rate: a frame of 1/30 s leaves 0.85 squared,
    // about 0.72.
    uiOffset *= std::pow(0.85f, 60.0f * engine::Time::unscaledDeltaTime);
    inAmount = math::MoveTowards(inAmount, showArrow ? 1.0f : 0.0f, kArrowPopSpeed * dt);
    if (isPressed) pressedAtTime = engine::Time::time;
    // A held press keeps renewing its time, so the arrow stays shrunk until 0.1 s after the
    // release.
    bool pulsing = engine::Time::time - pressedAtTime < kArrowPulseSeconds;
    pressedAmount = math::MoveTowards(pressedAmount, pulsing ? 1.0f : 0.0f, kArrowPulseSpeed * dt);
    if (inAmount <= 0.0f) return;
    PCFFont& font = PCFFont::Instance();
    const engine::Mesh* glyph = font.ReferenceMesh(left ? kLeftArrowGlyph : kRightArrowGlyph);
    if (!glyph) return;
    float k = std::pow(kArrowPressShrink, pressedAmount) * scale * inAmount;
    engine::Vec3 centre = glyph->GetBounds().Center();
    engine::Quat turned = glm::angleAxis(glm::radians(180.0f), math::kUp);
    // The right-hand matrix applies first and brings the glyph's centre to the origin, so the
    // arrow turns and grows about its middle.
    engine::Mat4 m = math::TRS(arrowPos + uiOffset * scale, turned,
                               engine::Vec3(kArrowGlyphScale * k, kArrowGlyphScale * k, 2.0f * kArrowGlyphScale * k)) *
                     math::TRS(-centre, math::Identity(), engine::Vec3(1.0f));
    SceneRender::DrawMesh(const_cast<MeshAsset*>(glyph), m, font.sharedMaterial(), 0);
}
