/*
 * Moves one foot of a walking figure through each physics step and hands the result to its rigid
 * body. The figure asks for motion with `MoveForwards` and `MoveToHeight`, `PreUpdateFoot`
 * measures the stride, and `UpdateFoot` then uses up those requests. An attached foot slides along
 * the ground or strains against a web; a free one swings until it is told to touch down and
 * reaches the ground. The foot works on its own position and rotation throughout, and the body
 * follows at the end of the step.
 */
#include "gameplay/foot.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/game.h"
#include "gameplay/announce.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"
#include "gameplay/movement_properties.h"
#include "gameplay/step_outcomes.h"
#include "presentation/sound/sound_collection.h"

namespace gameplay {

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

namespace {
// How fast a foot reaching past its over-reach limit is braked: fully over this far beyond it.
constexpr float kRiseBrakeDistance = 0.05f;
// From this far beyond the limit on, the horizontal speed is halved every step.
constexpr float kSpeedBrakeDistance = 0.15f;
constexpr float kRiseBrakeFactor = 0.65f;
constexpr float kFlatFootDegrees = 5.0f;  // Turned less than this from its rest, a foot lands flat.
// A web-held foot: how far it gives to the pull at most, which way it strains (behind the other foot it is drawn
// forward and up, ahead of it back and up), how much of the pull lasts a step and how fast the sole follows.
constexpr float kWebMostGive = 0.5f;
// The held foot counts as ahead only when it leads the other by more than this.
constexpr float kWebAheadMargin = 0.1f;
constexpr float kWebLiftAhead = 0.8f;
constexpr float kWebLiftBehind = 1.0f;
constexpr float kWebPullAhead = -0.4f;
constexpr float kWebPullBehind = 0.8f;
// Ten steps without new pull leave about a fifth of the force.
constexpr float kWebForceKept = 0.85f;
constexpr float kWebFollow = 0.25f;
constexpr float kWebSwingStartPerForce = 0.5f;

}  // namespace

Vec3 Foot::FootTransform::TransformPoint(const Vec3& point) const { return position + rotation * (point * scale); }

// The middle of the sole is found from the lower end, the one that bears on the ground: with the
// toe lower, half a foot length back from it. The result therefore has the height of the lower
// end, not of the tilted foot's centre.
Vec3 Foot::FootTransform::solePos() const {
    Vec3 toe = TransformPoint(toeAnchor), heel = TransformPoint(heelAnchor);
    if (toe.y <= heel.y) return toe - forwardDirection * (footLength * 0.5f);
    return heel + forwardDirection * (footLength * 0.5f);
}

float Foot::FootTransform::lowestFootHeight() const {
    return std::min(TransformPoint(toeAnchor).y, TransformPoint(heelAnchor).y);
}

Foot::Foot(BiPed& owner, CharacterRigidbody& body) : biPed(owner), bodyContainer(body) {
    basePosition = body.Owner().Position();
    rotation = body.Owner().Rotation();
}

// Uses the foot's own pose, which during a step runs ahead of the body's.
Vec3 Foot::TransformPoint(const Vec3& point) const {
    return basePosition + rotation * (point * bodyContainer.Owner().LocalScale());
}

// The body's origin is its joint to the shin.
Vec3 Foot::anklePos() const { return TransformPoint(Vec3(0.0f)); }

Vec3 Foot::forwardDirection() const { return biPed.forwardDirection(); }

Vec3 Foot::solePos() const {
    Vec3 toe = tippyToePos(), heel = heelPos();
    if (toe.y <= heel.y) return toe - forwardDirection() * (footLength * 0.5f);
    return heel + forwardDirection() * (footLength * 0.5f);
}

float Foot::lowestFootHeight() const { return std::min(tippyToePos().y, heelPos().y); }

Quat Foot::defaultRotation() const { return biPed.currentBaseRotation() * bodyContainer.initialRotation; }

Foot* Foot::otherFoot() const {
    for (auto& f : biPed.feet())
        if (f.get() != this) return f.get();
    return nullptr;
}

// The side comes from the body's name alone: any name not ending in "L" is a right foot.
bool Foot::IsLeft() const { return bodyContainer.name().ends_with("L"); }

void Foot::SetCurrentBasePosition(const Vec3& p) {
    basePosition = p;
    bodyContainer.MovePosition(p);
}

void Foot::SetCurrentRotation(const Quat& q) {
    rotation = q;
    bodyContainer.MoveRotation(q);
}

void Foot::SetAttachedToGround(bool value) {
    // Setting the same state again must not restart the clock or move the remembered sole
    // position.
    if (value == attached) return;
    attachedToGroundChangedAtTime = engine::Time::time;
    solePosWhenLastTouchingGround = solePos();
    if (value) {
        hasClaimedScoreForLastStep = false;
    } else {
        // Leaving the ground clears what belongs to one landing, so the next may sound and be
        // forecast afresh. The -1 marks that no touchdown has been asked for yet.
        turnedInPlace = false;
        isLikelyToLandOnCrack = false;
        firstNeededToTouchGroundAtTime = -1.0f;
        hasPlayedHeelSound = false;
        hasPlayedToeSound = false;
    }
    attached = value;
}

float Foot::attachedToGroundForTime() const {
    return attached ? engine::Time::time - attachedToGroundChangedAtTime : -1.0f;
}

void Foot::Initialize() {
    SetAttachedToGround(true);
    bodyContainer.SetKinematic(true);
    basePosition = bodyContainer.Owner().Position();
    rotation = bodyContainer.Owner().Rotation();
    // Taken again because the call above used the old pose, or returned early if the foot was
    // already attached.
    solePosWhenLastTouchingGround = solePos();
    initialX = basePosition.x;
}

// Good for one step: `DriveForwards` clears the acceleration once used, so a foot that should keep
// being driven must be asked every step.
void Foot::MoveForwards(float maxSpeed, float acceleration) {
    currentMaxSpeed = maxSpeed;
    currentAcceleration = acceleration;
}

void Foot::MoveToHeight(float yPos) { desiredYPos = std::max(yPos, 0.0f) + kGroundHeight; }

void Foot::PreUpdateFoot() {
    Foot* other = otherFoot();
    distanceToOtherFoot = other ? glm::dot(solePos() - other->solePos(), forwardDirection()) : 0.0f;
}

// Friction is tuned as the share of speed kept over one fixed physics step. For other lengths it
// is raised to a power, so that 0.9 becomes about 0.949 over half a step and two halves still make
// 0.9.
float Foot::GetFrictionChange(float friction, float deltaTime) {
    if (std::abs(deltaTime - engine::Time::kPhysicsStep) < 1e-4f) return friction;
    return std::pow(friction, deltaTime / engine::Time::kPhysicsStep);
}

// The share of the remaining turn made in this time: 0.15 over 1/120 s, about 0.28 over 1/60 s.
float Foot::GetRotationChangeRate(float deltaTime) { return 1.0f - std::pow(0.85f, deltaTime * 120.0f); }

const MovementProperties& Foot::Tuning() const { return biPed.movementProperties(); }
Ground* Foot::Lane() const { return biPed.ground(); }
float Foot::StepTime() const { return engine::Time::kPhysicsStep * biPed.currentSpeedMultiplier; }

void Foot::UpdateFoot() {
    // A foot standing before the first step skips all motion and merely repeats its pose to the
    // body.
    if (biPed.hasStartedStepping || !attached) {
        Vec3 startBase = basePosition;
        Vec3 startSole = solePos();
        bool toeWasLower = tippyToePos().y < heelPos().y;
        DriveForwards();
        ApplyFriction(distanceToOtherFoot - Tuning().maxGroundedDistanceBetweenFeet);
        TiltWithStride();
        if (attached)
            MoveAttached(startSole);
        else
            MoveInAir();
        if (attached && Lane()) TestJoints(toeWasLower);
        // Landing asks for ground height through `desiredYPos`, so the height must be settled
        // after it; the foot then rests exactly on the ground in the same step.
        LandIfDown();
        ReachDesiredHeight(startBase.y);
    }
    // The mark follows a foot sliding on the ground.
    if (attached && footStepEffectPosition >= 0.0f) footStepEffectPosition = solePos().z - footLength / 2.0f;
    ClaimStep();
    if (attached) PlayStepSounds();
    bodyContainer.MoveRotation(rotation);
    bodyContainer.MovePosition(basePosition);
    if (biPed.hasStartedStepping) ++frameCount;
}

void Foot::DriveForwards() {
    if (currentAcceleration <= 0.0f) return;
    Vec3 f = forwardDirection();
    float dt = StepTime();
    engine::Vec2 flat(currentVelocity.x + dt * f.x * currentAcceleration,
                      currentVelocity.z + dt * f.z * currentAcceleration);
    float speed = glm::length(flat);
    // Both components shrink together, which keeps the direction: (3, 4) with a limit of 2.5
    // becomes (1.5, 2).
    if (speed > currentMaxSpeed && speed > 0.0f) flat *= currentMaxSpeed / speed;
    currentVelocity.x = flat.x;
    currentVelocity.z = flat.y;
    currentAcceleration = 0.0f;
}

void Foot::ApplyFriction(float distanceBeyondReach) {
    const MovementProperties& m = Tuning();
    float dt = StepTime();
    if (attached) {
        currentVelocity *= GetFrictionChange(m.zFrictionWhenTouchingGround, dt);
        return;
    }
    if (needsToTouchGround) {
        // The landing is forecast once, on the first step that needs the ground, and not again
        // until the foot has been lifted anew.
        if (firstNeededToTouchGroundAtTime < 0.0f) {
            firstNeededToTouchGroundAtTime = engine::Time::time;
            FootTransform landing = CalculateLanding(*this);
            isLikelyToLandOnCrack = Lane() && Lane()->CrackOverlapping(landing.solePos().z, footLength);
        }
        currentVelocity.y -= dt * m.downSpeed;
        currentAcceleration = 0.0f;
    }
    float air = GetFrictionChange(m.zFrictionWhenDroppingFoot, dt);
    currentVelocity.x *= air;
    currentVelocity.z *= air;
    // A foot reaching too far ahead stops rising and is braked.
    if (distanceBeyondReach > 0.0f) {
        // The brakes grow with the overreach: at 0.025 beyond, the vertical speed keeps about 0.81
        // of itself, and at 0.075 the horizontal speed about 0.71.
        currentVelocity.y *= std::pow(kRiseBrakeFactor, math::Clamp01(distanceBeyondReach / kRiseBrakeDistance));
        float brake = std::pow(2.0f, -math::Clamp01(distanceBeyondReach / kSpeedBrakeDistance));
        currentVelocity.x *= brake;
        currentVelocity.z *= brake;
    }
}

// The front foot of a wide stride lifts its toe, the back foot its heel.
void Foot::TiltWithStride() {
    const MovementProperties& m = Tuning();
    float f = math::Clamp(distanceToOtherFoot / (biPed.averageLegLength * m.spreadLengthOfFullAngle), -1.0f, 1.0f);
    Foot* other = otherFoot();
    // A grounded front foot stays flat up to the threshold and then tilts over the rest of the
    // range: with a threshold of 0.6, a stride of 0.8 gives 0.5. A back foot stays flat down to
    // -0.5 while the other foot is grounded, then eases in: -0.75 gives -0.375 and -1 gives -1.
    // Once the other foot is in the air, the back foot takes its tilt unchanged.
    if (attached) {
        float p = m.angleGroundedFootFromStretchepPercentage;
        if (f > p)
            f = p >= 1.0f ? 0.0f : math::Clamp01((f - p) / (1.0f - p));
        else if (f > 0.0f)
            f = 0.0f;
        else if (!other || other->isAttachedToGround())
            f = f > -0.5f ? 0.0f : f * math::Clamp01(-2.0f * (f + 0.5f));
    }
    Quat target = defaultRotation() * math::AngleAxis(-(m.footAngleWhenFullyStretched * f), math::kRight);
    rotation = math::Slerp(rotation, target, GetRotationChangeRate(StepTime()));
}

void Foot::MoveAttached(const Vec3& startSole) {
    float dt = StepTime();
    currentVelocity.y = 0.0f;
    Vec3 newSole = stuckToGroundTimer >= 1 ? PulledByWeb(startSole)
                                           : Vec3(startSole.x + dt * currentVelocity.x, kGroundHeight,
                                                  startSole.z + dt * currentVelocity.z);
    // The tilt has already shifted the sole this step, so the base moves by whatever still
    // separates the sole from its target. Adding the velocity alone would let a tilting foot
    // creep.
    basePosition += newSole - solePos();
}

// A held foot strains towards the other foot and upward as the pull builds, more so the nearer it is to tearing
// free; the strain fades a little every step.
Vec3 Foot::PulledByWeb(const Vec3& startSole) {
    float k = StuckPercentage();
    // The give grows as the hold runs out: none when just stuck, 0.25 at half the time, nearly 0.5
    // at the end. With a force of 1 at half time, a foot behind is drawn 0.25 up and 0.2 forward,
    // and covers a quarter of the way there each step.
    float r = k < 0.0f ? kWebMostGive : kWebMostGive - kWebMostGive * std::min(k, 1.0f);
    Foot* other = otherFoot();
    bool ahead = other && stuckToGroundAtPos.z > other->solePos().z + kWebAheadMargin;
    float f = stuckToGroundForce;
    Vec3 target = stuckToGroundAtPos + Vec3(0.0f, (ahead ? kWebLiftAhead : kWebLiftBehind) * r * f,
                                            (ahead ? kWebPullAhead : kWebPullBehind) * r * f);
    // Faded after the target is worked out, so this step still feels the full pull.
    stuckToGroundForce *= kWebForceKept;
    return startSole + (target - startSole) * kWebFollow;
}

float Foot::StuckPercentage() const {
    return static_cast<float>(stuckToGroundTimer) / static_cast<float>(Crack::WebStickTime);
}

// The sole's place at this moment becomes the anchor that the strain is measured from. The crack
// is kept as a plain pointer and must stay alive until the foot comes free.
void Foot::StickToGround(Crack& crack, int32_t time) {
    stuckToGroundCrack = &crack;
    stuckToGroundTimer = time;
    stuckToGroundForce = 0.0f;
    stuckToGroundAtPos = solePos();
}

bool Foot::CanUnstick(float force) {
    // Each call uses up one count: a timer of 3 refuses twice and frees on the third call. A foot
    // that is not held is free at once and its timer drops below zero, which is why being held is
    // tested as at least 1.
    int32_t before = stuckToGroundTimer--;
    if (before <= 1) {
        Crack* web = stuckToGroundCrack;
        // Cleared before the crack is told, so the foot no longer refers to it during that call.
        stuckToGroundCrack = nullptr;
        if (web) web->SteppedOff(*this);
        return true;
    }
    stuckToGroundForce += force;
    return false;
}

// Force left over from a web gives the swing a head start in height: 0.4 starts it at 0.2.
float Foot::CalculateStartingFootHeight() const {
    return stuckToGroundForce > 0.0f ? stuckToGroundForce * kWebSwingStartPerForce : 0.0f;
}

void Foot::MoveInAir() {
    float dt = StepTime();
    basePosition += dt * currentVelocity;
}

void Foot::LandIfDown() {
    // Being low is not enough: a swinging foot may brush the ground and stays in the air until a
    // touchdown is asked for.
    if (attached || !needsToTouchGround || lowestFootHeight() > kGroundHeight) return;
    desiredYPos = kGroundHeight;
    currentVelocity.y = 0.0f;
    if (biPed.hasGivenUpLiftingCurrentFoot) {
        currentVelocity.z = 0.0f;
    } else {
        float f = Tuning().zFrictionWhenTouchingGround;
        currentVelocity.x *= f;
        currentVelocity.z *= f;
    }
    // The foot of a fallen figure stops at the ground but does not attach, and announces no step.
    if (!biPed.hasFallenOver()) {
        SetAttachedToGround(true);
        justLanded = true;
        if (biPed.characterType == CharacterType::MainPlayer) Announce(FootLanded{*this});
        footStepEffectPosition = solePos().z - footLength / 2.0f;
        if (Game* game = Game::Instance()) footStepEffectColor = game->GetColorForCombo(0);
    }
    needsToTouchGround = false;
}

// Lifting places the foot directly; only a downward placement keeps a downward speed.
void Foot::ReachDesiredHeight(float startBaseY) {
    // A negative height means that nothing was asked for; the request is used up below.
    if (desiredYPos < 0.0f) return;
    basePosition.y += desiredYPos - lowestFootHeight();
    desiredYPos = -1.0f;
    // The speed comes from the whole step's change of height. A raise leaves none, so the foot
    // does not fly on upward, while a drop of 0.01 in 0.02 s leaves -0.5.
    currentVelocity.y = std::min(0.0f, (basePosition.y - startBaseY) / StepTime());
}

// Rolls the foot over its contact: the point under the middle of the sole is kept, and the end
// that is lower after the turn is set half a foot length from it.
void Foot::ChangeRotationButKeepAnchoredToGround(const Quat& newRotation) {
    Vec3 toe = tippyToePos(), heel = heelPos();
    bool toeWasLower = toe.y < heel.y;
    Vec3 half = math::kForward * (footLength * 0.5f);
    Vec3 pivot = toeWasLower ? toe - half : heel + half;
    pivot.y = std::max(pivot.y, 0.0f);
    rotation = newRotation;
    // Asked again because the turn may have brought the other end down. The base position is still
    // the old one, but it shifts both ends alike and does not affect the comparison.
    bool toeIsLower = tippyToePos().y < heelPos().y;
    const Vec3& anchor = toeIsLower ? toeAnchor : heelAnchor;
    basePosition = pivot + (toeIsLower ? half : -half) - newRotation * (anchor * bodyContainer.Owner().LocalScale());
}

void Foot::ResurectFoot() {
    isLikelyToLandOnCrack = false;
    SetAttachedToGround(true);
    needsToTouchGround = false;
    rotationAtDeath = math::Identity();
    justLanded = false;
    // Speed left from before the fall would otherwise carry into the first step after the revive.
    currentVelocity = Vec3(0.0f);
    firstNeededToTouchGroundAtTime = engine::Time::time - 0.5f;
    // Announced last, so listeners find the foot attached and at rest.
    if (biPed.characterType == CharacterType::MainPlayer) Announce(FootRevived{*this});
}

// A flat landing strikes heel and toe at once; a landing on the heel strikes it now and the toe as the foot rolls
// flat.
void Foot::PlayStepSounds() {
    const collection::LegsSliceProperties& legs = biPed.legs();
    bool right = !IsLeft();
    if (!biPed.isBystander()) {
        RandomSoundCollectionHelper::PreloadNextClip(legs.heelStepSounds);
        RandomSoundCollectionHelper::PreloadNextClip(legs.toeStepSounds);
    }
    float angle = glm::degrees(glm::angle(glm::inverse(defaultRotation()) * rotation));
    // Written as a negation so that an angle that is not a number counts as flat and both sounds
    // play.
    bool flat = !(angle >= kFlatFootDegrees);
    auto pick = [right](RandomSoundCollection* own, RandomSoundCollection* shared) {
        // A right foot uses its own collection where the legs have one; a left foot takes the
        // shared one.
        return right && own ? own : shared;
    };
    // The flags let each sound play once per landing, although this runs on every step the foot is
    // down.
    if (!hasPlayedHeelSound && (flat || heelIsLower())) {
        RandomSoundCollectionHelper::PlayNextSound(pick(legs.specificRightHeelStepSounds, legs.heelStepSounds),
                                                   AudioMixerType::Foley, 1.0f);
        hasPlayedHeelSound = true;
    }
    if (!hasPlayedToeSound && (flat || !heelIsLower())) {
        RandomSoundCollectionHelper::PlayNextSound(pick(legs.specificRightToeStepSounds, legs.toeStepSounds),
                                                   AudioMixerType::Foley, 1.0f);
        hasPlayedToeSound = true;
    }
}

}  // namespace gameplay
