#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace gameplay {

class Crack;
class Ground;

/// What a slab's combo outline shows this frame.
struct ComboDrawInfo {
    float transitionAmount = 1.0f;  ///< 1 hidden, 0 fully shown, -1 just stepped on.
    int32_t number = 0;
    engine::Color color;
    int32_t comboNum = 0;
    bool isFirstPartOfCombo = false;
    bool isLastPartOfCombo = false;
};

/// Draws a lane's joints every frame: the red joint that killed the figure blinking, filled joints pale, TNT joints
/// red, and the combo outlines that close like shutter doors over a group of three and blink when it pays. Also runs
/// each crack's blast and, once a physics step, the timed slabs' collision.
class CrackDrawing final : public engine::Component {
public:
    static void Describe(engine::Type<CrackDrawing>& type);

    /// The outline's state, from the slab's step, cash-in and lose times at scaled time `now`.
    static float ShutterDoorTransitionAmount(const Crack& crack, float now);
    static ComboDrawInfo GetComboDrawInfo(const Crack& crack, float now);
    /// The killing joint's blink: on for the first eighth of every quarter second since the death, off after 0.75 s.
    static bool FailFlashOn(float secondsSinceDeath);
    /// Whether a coffee slab is on the every-few-chunks grid of the run; off it the coffee counts as taken.
    static bool OffersCoffee(const Crack& crack);

private:
    void OnFrame() override;
    void OnPhysicsStep() override;
    void DrawCrack(Crack& crack, float now);
    void DrawOutline(const Crack& crack, const ComboDrawInfo& info, float now);
    void DrawJoint(const Crack& crack);
    const engine::Color* DrawTntWarning(const Crack& crack);
    void DrawSnow(const Crack& crack);
    void DrawPresent(const Crack& crack);
    void DrawCoin(const Crack& crack);
    void DrawCoffee(Crack& crack);
    void DrawBlock(const Crack& crack, const engine::Vec3& pos, const engine::Vec3& scale, const engine::Color& color);

    engine::MaterialPropertyBlock block;  ///< Copied by each draw.
    engine::MaterialPropertyBlock letterBlock;
};

}  // namespace gameplay
