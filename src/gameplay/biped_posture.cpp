// The forces that hold the simulated body upright over the feet: it breathes, sways with the stride and swings
// its arms against the lifted leg.
#include <cmath>

#include "collection/catalogue/character_properties.h"
#include "engine/scene/time.h"
#include "foundation/debug_options.h"
#include "game/game.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/movement_properties.h"
#include "presentation/camera/main_camera.h"
#include "presentation/sound/play_music_with_steps.h"

namespace gameplay {

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

namespace {
constexpr float kSwayWithoutBodyProperties = 30.0f;  // Degrees of roll per unit of stride.
// The arm swing builds up between these physics steps of a lift.
constexpr float kArmSwingStartStep = 5.0f;
constexpr float kArmSwingBuildSteps = 15.0f;
constexpr float kHeadTurnStrength = 10.0f;
constexpr float kHeadEaseKeep = 0.95f;       // Share of the old head turn kept every physics step.
constexpr float kDanceRestAfterFall = 2.0f;  // Seconds.
constexpr float kDanceStopSpeed = 2.0f;      // Of the dance a second.
constexpr float kDanceStartSpeed = 0.5f;

/// Axis times angle in degrees of the turn from `from` to `to`, in `from`'s own frame, the short way round.
Vec3 TorqueVectorFromToRotation(const Quat& from, const Quat& to) {
    Quat q = glm::inverse(from) * to;
    if (!math::IsFinite(q)) return Vec3(0.0f);
    q = math::Normalised(q);
    float angle = 2.0f * std::acos(math::Clamp(q.w, -1.0f, 1.0f)) * math::kRadToDeg;
    float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
    Vec3 axis = s > 1e-6f ? Vec3(q.x, q.y, q.z) / s : Vec3(0.0f);
    if (angle > 180.0f) {
        axis = -axis;
        angle = std::abs(angle - 360.0f);
    }
    if (!math::IsFinite(axis) || glm::dot(axis, axis) <= 0.0f) return Vec3(0.0f);
    float len = glm::length(axis);
    return len > 1e-5f ? axis / len * angle : Vec3(0.0f);
}

/// The shortest turn that takes direction `from` onto `to`.
Quat FromToRotation(const Vec3& from, const Vec3& to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf <= 0.0f || lt <= 0.0f) return math::Identity();
    Vec3 a = from / lf, b = to / lt;
    float d = glm::dot(a, b);
    if (d < -0.999999f) return math::AngleAxis(180.0f, math::kUp);
    Vec3 axis = glm::cross(a, b);
    return math::Normalised(Quat(1.0f + d, axis.x, axis.y, axis.z));
}

/// The breath: three slow waves that the posture's strengths ride on.
struct Breath {
    float position, rotation, head;
};

Breath Breathe(float t) {
    return {std::pow(0.8f, std::sin(1.5f * t)), std::pow(0.75f, std::sin(1.8f * t + 0.5f)),
            std::pow(0.66f, std::sin(3.2f * t + 0.6f))};
}
}  // namespace

void BiPed::FaceRotation(CharacterRigidbody& body, const Quat& rotation, float amount, const Vec3& axisScale) {
    Vec3 torque = TorqueVectorFromToRotation(body.Rotation(), rotation) * axisScale * amount;
    body.AddRelativeAngularAcceleration(torque);
}

void BiPed::FaceForward(CharacterRigidbody* body, float amount, const Quat& rotationOffset) {
    if (!body || body->isKinematic() || !body->parentSlice) return;
    Quat target = rotationOffset * body->parentSlice->currentBaseRotation() * body->initialRotation;
    FaceRotation(*body, target, amount);
}

// The far end of the forearm, along its local -z.
Vec3 BiPed::GetHandPosForForearm(const CharacterRigidbody& forearm) {
    Vec3 c = forearm.boundsCenter, e = forearm.boundsSize * 0.5f;
    return forearm.Position() + forearm.Rotation() * Vec3(c.x, c.y, c.z - e.z);
}

// How hard this step's posture pulls: the breath and the leg strength ride on the authored scales.
BiPed::PostureStrength BiPed::Strength(float breathPosition, float breathRotation) const {
    const collection::BodySliceProperties* B = forcedBodySlice ? &forcedBodySlice->sliceProperties : nullptr;
    float p = legStrength * breathPosition;
    float r = legStrength * breathRotation * math::kDegToRad;
    if (!B) return {p, 0.0f, r, 1.0f};
    return {p * B->pelvisPositionFixScale, p * B->shoulderPositionFixScale, r * B->pelvisRotationFixScale,
            B->torsoFriction};
}

// The groin sits over the middle of the stride, as high as straight legs of that spread allow.
Vec3 BiPed::PelvisTarget(const Vec3& backAnkle, const Vec3& frontAnkle) const {
    Vec3 F = forwardDirection();
    float s = std::abs(glm::dot(frontAnkle, F) - glm::dot(backAnkle, F));
    float h2 = averageLegLength * averageLegLength - (s * 0.5f) * (s * 0.5f);
    float h = h2 > 0.0f ? std::sqrt(h2) : 0.0f;
    return {(footList[0]->bodyContainer.Position().x + footList[1]->bodyContainer.Position().x) * 0.5f,
            currentBasePosition().y + h, backAnkle.z + (frontAnkle.z - backAnkle.z) * 0.5f};
}

// The torso rolls towards the foot ahead and leans by its authored pitch; in world axes.
Quat BiPed::TorsoRotationOffset() const {
    const collection::BodySliceProperties* B = forcedBodySlice ? &forcedBodySlice->sliceProperties : nullptr;
    float sway = B ? B->torsoZSway : kSwayWithoutBodyProperties;
    Vec3 F = forwardDirection();
    float roll =
        sway * (glm::dot(footList[1]->currentBasePosition(), F) - glm::dot(footList[0]->currentBasePosition(), F));
    Quat Q = math::AngleAxis(roll, math::kForward);
    return B ? math::AngleAxis(B->defaultTorsoXRotation, math::kRight) * Q : Q;
}

bool BiPed::HasMatchingProperty(const collection::CharacterProperties& character, bool matchAll) const {
    bool legs = &legsProperties == &character.legs;
    bool body = desiredBodySlice() && &desiredBodySlice()->sliceProperties == &character.body;
    bool head = desiredHeadSlice() && &desiredHeadSlice()->sliceProperties == &character.head;
    return matchAll ? legs && body && head : legs || body || head;
}

// Bystanders always dance. Legs that like to dance do so only in their own character's whole outfit: on the
// player's figure while it walks, or on the world carousel's model.
bool BiPed::ShouldDance() const {
    if (isBystander()) return true;
    ::Game* game = ::Game::Instance();
    // In the sticker editor the figure dances whatever it wears.
    if (game && game->stickerEditorMenuAmount > 0.0f) return true;
    const collection::CharacterProperties* own = legsProperties.characterProperties;
    if (!legsProperties.danceWhileWalking || !own || !HasMatchingProperty(*own, true)) return false;
    return game && ((game->IsInGameplay() && Instance() == this) || game->IsInWorldSelect());
}

float BiPed::UpdateDancing(float& beat) {
    if (!ShouldDance()) return 0.0f;
    PlayMusicWithSteps* music = PlayMusicWithSteps::Instance();
    beat = (music ? music->beatInSolo() : 0.0f) + dancingTimerOffset;
    ::Game* game = ::Game::Instance();
    if (Instance() && game) {
        // The figure stops grooving as it falls, and only slowly warms up to the music again.
        bool justFell = game->HasPlayerDied() && game->timeSincePlayerLastDied() < kDanceRestAfterFall;
        // With the developer's music switch off the figure hears nothing to dance to.
        const bool hearsMusic = music && DebugOptions::AllowMusic;
        float target = justFell || !hearsMusic ? 0.0f : music->totalMusicGrooviness();
        float rate = (justFell ? kDanceStopSpeed : kDanceStartSpeed) * ::Game::unscaledDeltaTime();
        float gap = target - currentDancingScalar;
        currentDancingScalar = std::fabs(gap) <= rate ? target : currentDancingScalar + (gap > 0.0f ? rate : -rate);
    }
    return currentDancingScalar * danceScale;
}

void BiPed::UpdatePosture() {
    Foot *back = backFoot(), *front = inFrontFoot();
    CharacterRigidbody* pelvisBody = pelvis();
    if (!back || !front || footList.size() < 2 || !pelvisBody) return;
    const MovementProperties& m = movementProperties();
    breathingTimer += engine::Time::unscaledDeltaTime;
    Breath breath = Breathe(breathingTimer);
    PostureStrength strength = Strength(breath.position, breath.rotation);

    Vec3 T = PelvisTarget(back->anklePos(), front->anklePos());
    Vec3 restGroin = pelvisBody->initialPosition + pelvisBody->initialRotation * groinOffset;
    if (!hasStartedStepping) T.y = restGroin.y + currentBasePosition().y;
    float beat = 0.0f;
    float dance = UpdateDancing(beat);
    if (dance != 0.0f) {
        Quat base = currentBaseRotation();
        T += dance *
             (base * math::kRight * m.dancePelvisX.Evaluate(beat) + base * math::kUp * m.dancePelvisY.Evaluate(beat) +
              forwardDirection() * m.dancePelvisZ.Evaluate(beat));
    }
    if (!pelvisBody->isKinematic()) {
        Vec3 groin = groinPos();
        pelvisBody->AddAccelerationAtPosition((T - groin) * m.pelvicForce * strength.pelvis, groin);
        pelvisBody->SetVelocity(pelvisBody->Velocity() * strength.friction);
    }

    // The belly and shoulders keep their rest places around the groin, turned with the torso.
    Quat Q = TorsoRotationOffset();
    if (dance != 0.0f) Q = math::AngleAxis(dance * m.danceRotation.Evaluate(beat), math::kForward) * Q;
    Quat poseRotation = currentBaseRotation() * Q;
    auto pullTowardsPose = [&](CharacterRigidbody* body, float factor) {
        if (!body || body->isKinematic() || factor <= 0.0f) return;
        Vec3 target = T + poseRotation * (body->initialCenterOfMass() - restGroin);
        Vec3 com = body->centerOfMassPos();
        body->AddAccelerationAtPosition((target - com) * m.pelvicForce * factor, com);
        body->SetVelocity(body->Velocity() * strength.friction);
    };
    pullTowardsPose(belly(), strength.pelvis);
    if (forcedBodySlice) pullTowardsPose(forcedBodySlice->Shoulders, strength.shoulder);
    FaceForward(pelvisBody, strength.rotation * m.pelvicRotationFixForce, Q);
    FaceForward(belly(), strength.rotation * m.pelvicRotationFixForce, Q);

    Quat base = currentBaseRotation();
    SwingArms(base * math::kRight, base * math::kUp, forwardDirection());
    TurnHead(breath.head);
}

// Each arm swings against its leg: forward with the lifted leg's opposite, back with the other.
void BiPed::SwingArms(const Vec3& right, const Vec3& up, const Vec3& forward) {
    const collection::BodySliceProperties* B = forcedBodySlice ? &forcedBodySlice->sliceProperties : nullptr;
    if (!B || !hasLiftedCurrentFoot || hasStoppedLiftingCurrentFoot()) return;
    float k = math::Clamp01((static_cast<float>(fixedFramesSinceCurrentFootWasLifted()) - kArmSwingStartStep) /
                            kArmSwingBuildSteps);
    if (k <= 0.0f) return;
    CharacterRigidbody* back = forcedBodySlice->ForearmL;
    CharacterRigidbody* ahead = forcedBodySlice->ForearmR;
    if (currentFootIndex % 2 == 0) std::swap(back, ahead);
    auto side = [](const CharacterRigidbody& arm) { return arm.initialPosition.x >= 0.0f ? 1.0f : -1.0f; };
    if (back && !back->isKinematic())
        back->AddAccelerationAtPosition(k * (right * B->handSwayOutwardPush * side(*back) -
                                             forward * B->handSwayBackwardPush + up * B->handSwayUpwardPush),
                                        GetHandPosForForearm(*back));
    if (ahead && !ahead->isKinematic())
        ahead->AddAccelerationAtPosition(
            k * (forward * B->handSwayForwardPush + right * B->handSwayOutwardPush * side(*ahead) +
                 up * B->handSwayUpwardPush),
            GetHandPosForForearm(*ahead));
}

// Where the head wants to look: a bystander at the player's head, a head told to at the camera, any head where it
// is shown; nowhere otherwise.
Vec3 BiPed::HeadLookVector() const {
    Vec3 L(0.0f);
    Vec3 own = headCenter();
    BiPed* player = Instance();
    if (isBystander() && player && player != this) L = player->headCenter() - own;
    if (forcedHeadSlice && forcedHeadSlice->lookAtCamera) L = MainCamera::InstancePos() - own;
    if (lookatPosition) L = *lookatPosition - own;
    return L;
}

// The head turns at most 50 degrees towards what it looks at, less as that moves away beyond 7 units or round
// behind beyond 70 degrees, and not at all from 15 units or 90 degrees. It eases there 5% a physics step.
void BiPed::TurnHead(float b3) {
    if (!forcedHeadSlice) return;
    constexpr float kLookReach = 15.0f, kLookFade = 8.0f;
    constexpr float kLookBehind = 90.0f, kLookBehindFade = 20.0f, kLookMostDegrees = 50.0f;
    Vec3 L = HeadLookVector();
    Quat H = math::Identity();
    float distance = glm::length(L);
    if (distance > 0.0f && distance < kLookReach) {
        L.y *= 0.5f;
        H = FromToRotation(forwardDirection(), L);
        float a = math::Angle(math::Identity(), H);
        if (a != 0.0f) {
            float share = math::Clamp01((kLookReach - distance) / kLookFade) *
                          math::Clamp01((kLookBehind - a) / kLookBehindFade) * kLookMostDegrees / a;
            H = math::Slerp(math::Identity(), H, std::min(1.0f, share));
        }
    }
    currentHeadForwardsOffset = math::Slerp(H, currentHeadForwardsOffset, kHeadEaseKeep);
    FaceForward(head(), legStrength * b3 * kHeadTurnStrength * forcedHeadSlice->sliceProperties.headRotationFixScale,
                currentHeadForwardsOffset);
}

// A wide stance halves the posture's pull; a foot in the air brings it back quickly.
void BiPed::UpdateLegStrength() {
    float dt = engine::Time::kPhysicsStep;
    if (isFootInTheAir()) {
        legStrength = std::min(1.0f, legStrength + 4.0f * dt);
        return;
    }
    float d = std::abs(differenceBetweenSoles());
    float target = d <= 0.5f ? 1.0f : (d <= 1.5f ? 1.25f - 0.5f * d : 0.5f);
    legStrength = math::MoveTowards(legStrength, target, dt);
}

void BiPed::UpdatePantingFace() {
    if (!forcedHeadSlice) return;
    if (!footList.empty() && !footList[0]->isAttachedToGround() && differenceBetweenSoles() > 0.7f && !hasFallenOver())
        pantingTimer = 0.0f;
    pantingTimer += engine::Time::kPhysicsStep;
    forcedHeadSlice->SetHeadMesh(pantingTimer > 0.25f ? "Normal" : "Pant");
}

}  // namespace gameplay
