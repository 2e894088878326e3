/*
 * Assembles one walking figure from three slices, legs, body and head, and runs them as a unit.
 * The constructor only makes the slices and links them through raw pointers; `Create` then builds
 * their parts in the scene, and from there frame and physics work goes to the legs first, then the
 * body, then the head. `FigureDriver` owns such a figure and passes the engine's callbacks on to
 * it until it is destroyed. `WalkTuning` stands apart: it reads the authored walk values and
 * copies them into the game.
 */
#include "gameplay/figure.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "foundation/authored_values.h"
#include "game/game.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/figure_model.h"

namespace gameplay {

using engine::Vec3;
namespace math = engine::math;

namespace {
// Parts are z-up in their own frame.
constexpr Vec3 kPartUp{0.0f, 0.0f, 1.0f};
}  // namespace

void WalkTuning::Describe(engine::Type<WalkTuning>& type) {
    type.Field("movementProperties", &WalkTuning::movementProperties)
        .Field("backFootPickupCurve", &WalkTuning::backFootPickupCurve);
}

WalkTuning WalkTuning::Load() { return LoadAuthored<WalkTuning>("Tuning/Walk.tuning"); }

// The movement values are copied through the game's pointer, which must already be set, so whoever
// shares that object sees the new numbers without being told.
void WalkTuning::ApplyTo(::Game& game) const {
    *game.movementProperties = movementProperties;
    game.backFootPickupCurve = backFootPickupCurve;
}

collection::CharacterProperties Figure::LoadCharacter(const std::string& name) {
    return collection::CharacterProperties::Load(name);
}

// The figure keeps references to the slices of `c`, not copies, so the character has to outlive
// it.
Figure::Figure(const collection::CharacterProperties& c, CharacterType type)
    : Figure(c.legs, c.body, c.head, false, type) {}

Figure::Figure(const collection::LegsSliceProperties& legs, const collection::BodySliceProperties& body,
               const collection::HeadSliceProperties& head, bool isFemale, CharacterType type)
    : legsSource(legs),
      bodySource(body),
      headSource(head),
      female(isFemale),
      legsSlice(std::make_unique<BiPed>(legs)),
      bodySlice(std::make_unique<BodySlice>(body)),
      headSlice(std::make_unique<HeadSlice>(head)) {
    // The legs learn which body and head belong to them, and all three slices, the legs included,
    // are pointed at these legs.
    legsSlice->forcedBodySlice = bodySlice.get();
    legsSlice->forcedHeadSlice = headSlice.get();
    CharacterSlice* slices[] = {legsSlice.get(), bodySlice.get(), headSlice.get()};
    for (CharacterSlice* s : slices) {
        s->characterType = type;
        s->zoomedInAmount = 1.0f;
        s->forcedBiPedConnection = legsSlice.get();
        s->beFemale = female;
    }
}

// The slices themselves are freed only after this body has run, so while one is being destroyed
// the other two objects still exist.
Figure::~Figure() {
    if (headSlice) headSlice->Destroy();
    if (bodySlice) bodySlice->Destroy();
    if (legsSlice) legsSlice->Destroy();
}

namespace {
std::string NameOf(const collection::CharacterSliceProperties& p) {
    return p.characterProperties ? p.characterProperties->name : std::string("Figure");
}
}  // namespace

// The models are read for the cache alone and the results dropped. `female` takes part in the
// path, so it must match the figure built later or the wrong files are warmed.
void Figure::Load(const collection::LegsSliceProperties& legs, const collection::BodySliceProperties& body,
                  const collection::HeadSliceProperties& head, bool female) {
    const collection::CharacterSliceProperties* slices[] = {&legs, &body, &head};
    for (const collection::CharacterSliceProperties* s : slices)
        CharacterSlice::LoadWorn(FigureModel::Load(s->GetPathToModelFile(female)), NameOf(*s));
}

void Figure::Create(engine::Scene& scene, const Vec3& basePosition, const engine::Quat& baseRotation) {
    auto nameOf = NameOf;
    bodySlice->Create(scene, FigureModel::Load(bodySource.GetPathToModelFile(female)), nameOf(bodySource), basePosition,
                      baseRotation);
    headSlice->Create(scene, FigureModel::Load(headSource.GetPathToModelFile(female)), nameOf(headSource), basePosition,
                      baseRotation);
    legsSlice->Create(scene, FigureModel::Load(legsSource.GetPathToModelFile(female)), nameOf(legsSource), basePosition,
                      baseRotation);
    // Only the body and head get a frame update here; the legs get their first from `FrameUpdate`.
    bodySlice->FrameUpdate();
    headSlice->FrameUpdate();
}

void Figure::FrameUpdate() {
    CharacterSlice* slices[] = {legsSlice.get(), bodySlice.get(), headSlice.get()};
    for (CharacterSlice* s : slices) {
        s->UpdateBodyProperties();
        s->FrameUpdate();
    }
}

void Figure::PhysicsStep(bool buttonHeld) {
    // Resting is read from the legs alone, which holds because `SetResting` sets all three slices
    // alike. `FrameUpdate` has no such check and goes on for a resting figure.
    if (isResting()) return;
    legsSlice->PhysicsStep(buttonHeld);
    bodySlice->PhysicsStep(buttonHeld);
    headSlice->PhysicsStep(buttonHeld);
}

void Figure::SetResting(bool rest) {
    CharacterSlice* slices[] = {legsSlice.get(), bodySlice.get(), headSlice.get()};
    for (CharacterSlice* s : slices) s->resting = rest;
}

float Figure::WorstJointGap() const {
    float worst = 0.0f;
    legsSlice->ForAllBodies([&](const CharacterRigidbody& b) { worst = std::max(worst, b.JointGap()); });
    return worst;
}

float Figure::TorsoTilt() const {
    // Without a belly body the tilt reads 0, the same as standing upright.
    CharacterRigidbody* belly = bodySlice->connectFromBody;
    if (!belly) return 0.0f;
    Vec3 up = belly->Rotation() * kPartUp;
    // Rounding can push the dot product a hair past 1, where acos gives no number, hence the
    // clamp. Upright gives 0 degrees, lying flat (dot 0) gives 90, upside down 180.
    return std::acos(math::Clamp(glm::dot(up, math::kUp), -1.0f, 1.0f)) * math::kRadToDeg;
}

void FigureDriver::Describe(engine::Type<FigureDriver>&) {}

void FigureDriver::OnPhysicsStep() {
    if (!figure) return;
    // Only the player walks by the one button.
    ::Game* game = ::Game::Instance();
    bool player = figure->legs().characterType == CharacterType::MainPlayer;
    figure->PhysicsStep(player && game && game->ButtonHeldThisStep());
}

void FigureDriver::OnFrame() {
    if (figure) figure->FrameUpdate();
}

// Dropping the figure here destroys its slices with the component; a later step or frame finds
// null and does nothing.
void FigureDriver::OnDestroy() { figure.reset(); }

}  // namespace gameplay
