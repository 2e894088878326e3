#pragma once

#include <cstdint>
#include <optional>

#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "foundation/media_types.h"

class Game;
class GlobalReferences;
class World;

namespace gameplay {

class BiPed;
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
/// red, and the combo outlines that close like shutter doors over a group of three and blink when it pays; the
/// pieces of collapsing slabs, the colour fill of the ever-growing worlds and the activity's slab overlay; and what a
/// slab carries. Also runs each crack's blast and, once a physics step, the timed slabs' collision.
class CrackDrawing final : public engine::Component {
public:
    /// What every slab of a frame is drawn against: the game, its world and the shared references. None of it
    /// changes while a lane is drawn, so a lane looks it up once rather than each slab several times over.
    struct Surroundings {
        Game* game = nullptr;
        World* world = nullptr;
        GlobalReferences* refs = nullptr;
        bool activity = false;  ///< The activity world: slabs on plinths, half-slab outlines.
        bool presents = false;  ///< A world that scores collected presents.

        static Surroundings Now();
    };

    static void Describe(engine::Type<CrackDrawing>& type);

    /// The outline's state, from the slab's step, cash-in and lose times at scaled time `now`.
    static float ShutterDoorTransitionAmount(const Crack& crack, float now);
    /// The same for a present slab of a present world, keyed on when presents were taken.
    static float CollectedComboTransitionAmount(const Crack& crack, float now);
    /// The outline of step worlds, or of present slabs in present worlds.
    static ComboDrawInfo GetComboDrawInfo(const Crack& crack, float now,
                                          const Surroundings& around = Surroundings::Now());
    /// The killing joint's blink: on for the first eighth of every quarter second since the death, off after 0.75 s.
    static bool FailFlashOn(float secondsSinceDeath);
    /// The figure whose fall a joint shows: the one whose foot touched it, else the one walking its lane, else the
    /// player.
    static BiPed* ActiveBiPed(const Crack& crack);
    /// The colour the gap before the slab is filled with this frame, or none when it is left as laid.
    static std::optional<engine::Color> JointColour(const Crack& crack,
                                                    const Surroundings& around = Surroundings::Now());
    /// How far along the slab an ever-growing world's colour fill has come, 0..1.
    static float GrowingFillAmount(const Crack& crack, float now, const Surroundings& around = Surroundings::Now());
    /// How far piece `j` of `n` in group `group` of a collapsing slab has dropped at scaled time `now`.
    static float TimedPieceDrop(const Crack& crack, int32_t group, int32_t j, int32_t n, float now,
                                const Surroundings& around = Surroundings::Now());
    /// Whether a coffee slab is on the every-few-chunks grid of the run; off it the coffee counts as taken.
    static bool OffersCoffee(const Crack& crack, const Surroundings& around = Surroundings::Now());

    /// One frame of drawing for every crack of `lane`, first to last, at scaled time `now`.
    void DrawLane(Ground& lane, float now);

private:
    void OnFrame() override;
    void OnPhysicsStep() override;
    void DrawCrack(Crack& crack, float now);
    void DrawOutline(const Crack& crack, const ComboDrawInfo& info, float now);
    void DrawJoint(const Crack& crack);
    void DrawTntWarning(const Crack& crack, bool swapped);
    void DrawTimedPieces(Crack& crack, float now);
    void DrawGrowingFill(const Crack& crack, float now);
    void DrawActivityOverlay(const Crack& crack);
    void DrawSnow(const Crack& crack);
    void DrawPresent(const Crack& crack);
    void DrawCoin(const Crack& crack);
    void DrawCoffee(Crack& crack);
    void DrawBlock(const Crack& crack, const engine::Vec3& pos, const engine::Vec3& scale, const engine::Color& color);

    Surroundings around;                  ///< Of the lane being drawn.
    engine::MaterialPropertyBlock block;  ///< Copied by each draw.
    engine::MaterialPropertyBlock letterBlock;
};

}  // namespace gameplay
