#pragma once

#include <memory>
#include <string>

#include "collection/catalogue/character_slice_properties.h"
#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "gameplay/biped.h"
#include "gameplay/movement_properties.h"

class Game;

namespace gameplay {

/// The walk's tuning as a designer writes it, in "Tuning/Walk.tuning".
struct WalkTuning {
    static void Describe(engine::Type<WalkTuning>& type);

    MovementProperties movementProperties;
    engine::Curve backFootPickupCurve;

    static WalkTuning Load();
    void ApplyTo(::Game& game) const;
};

/// A whole walking figure: the legs, body and head of one character, assembled and jointed at their seams.
class Figure {
public:
    /// The character at "Characters/<name>/<name>.character", with its models beside it.
    static collection::CharacterProperties LoadCharacter(const std::string& name);

    /// Reads the models of the three slices and what they wear, so that building such a figure reads no file.
    /// Throws `engine::AssetError` as `Create` would.
    static void Load(const collection::LegsSliceProperties& legs, const collection::BodySliceProperties& body,
                     const collection::HeadSliceProperties& head, bool female);

    Figure(const collection::CharacterProperties& character, CharacterType type);
    /// Legs, body and head of any characters: they share one skeleton, so any three make a figure.
    Figure(const collection::LegsSliceProperties& legs, const collection::BodySliceProperties& body,
           const collection::HeadSliceProperties& head, bool female, CharacterType type);
    ~Figure();

    /// Builds the three slices standing at `basePosition`, facing along `baseRotation`.
    void Create(engine::Scene& scene, const engine::Vec3& basePosition,
                const engine::Quat& baseRotation = engine::math::Identity());
    void FrameUpdate();
    /// One physics step with the one button as its owner read it for this step; none while it rests.
    void PhysicsStep(bool buttonHeld);
    /// A resting figure stands still in the pose it had, costing the physics almost nothing: every body kinematic
    /// and no step of its own. Waking, it takes up its motion from that pose.
    void SetResting(bool rest);
    bool isResting() const { return legsSlice->resting; }

    BiPed& legs() { return *legsSlice; }
    const BiPed& legs() const { return *legsSlice; }
    BodySlice& body() { return *bodySlice; }
    HeadSlice& head() { return *headSlice; }

    const collection::LegsSliceProperties& legsProperties() const { return legsSource; }
    const collection::BodySliceProperties& bodyProperties() const { return bodySource; }
    const collection::HeadSliceProperties& headProperties() const { return headSource; }
    bool isFemale() const { return female; }

    /// The widest any joint of the figure has come apart: between its two anchors.
    float WorstJointGap() const;
    /// How far the torso leans from upright, degrees.
    float TorsoTilt() const;

private:
    const collection::LegsSliceProperties& legsSource;
    const collection::BodySliceProperties& bodySource;
    const collection::HeadSliceProperties& headSource;
    bool female = false;
    std::unique_ptr<BiPed> legsSlice;
    std::unique_ptr<BodySlice> bodySlice;
    std::unique_ptr<HeadSlice> headSlice;
};

/// Drives a figure that no owner of its own drives yet: its frame work and its physics steps.
class FigureDriver final : public engine::Component {
public:
    static void Describe(engine::Type<FigureDriver>& type);

    void SetFigure(std::unique_ptr<Figure> f) { figure = std::move(f); }
    Figure* GetFigure() const { return figure.get(); }

private:
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnDestroy() override;

    std::unique_ptr<Figure> figure;
};

}  // namespace gameplay
