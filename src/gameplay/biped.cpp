/*
 * Builds a walking figure's feet from its physics bodies and answers questions about its stance.
 * SliceCreated makes the feet, measures the legs and enters the figure in the static pointers and
 * the walker list; Destroy and the destructor take it out again. A running step index picks the
 * current and next foot, while the front and back foot are found by position along the forward
 * direction. The stretch and drop checks build on both, and without feet the foot lookups return
 * null.
 */
#include "gameplay/biped.h"

#include <cmath>

#include "engine/math/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/game.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/input_recording.h"
#include "gameplay/movement_properties.h"

namespace gameplay {

using engine::Vec3;
namespace math = engine::math;

namespace {
// Every foot of a living figure counts as standing on the slabs, whatever its lift.
constexpr float kAverageFootHeightPerFoot = 0.0625f;
}  // namespace

BiPed* BiPed::activeDeadInstance = nullptr;
BiPed* BiPed::livePlayer = nullptr;
std::vector<BiPed*> BiPed::walkers;

BiPed::BiPed(const collection::LegsSliceProperties& properties)
    : CharacterSlice(properties, Type::Legs), legsProperties(properties) {}

// Repeats the clearing done in Destroy, so that a figure deleted without that call leaves no
// dangling pointer in the statics.
BiPed::~BiPed() {
    if (activeDeadInstance == this) activeDeadInstance = nullptr;
    if (livePlayer == this) livePlayer = nullptr;
    std::erase(walkers, this);
}

// A dead figure hides the live player for as long as it is set.
BiPed* BiPed::Instance() { return activeDeadInstance ? activeDeadInstance : livePlayer; }

void BiPed::NewBodyAdded(CharacterRigidbody& body) {
    if (body.name() == "Pelvis") connectChildrenWithBody = &body;
}

void BiPed::SliceCreated() {
    groinOffset = Vec3(0.0f);
    // An onlooker's timing is authored; drawing it would shift every draw after it whenever one comes into view.
    if (!isBystander()) {
        breathingTimer = engine::Random::Value() * 100.0f;
        dancingTimerOffset = engine::Random::Value();
    }
    int thighs = 0;
    for (const auto& ref : bodies()) {
        CharacterRigidbody& body = *ref;
        if (body.name().starts_with("Foot")) {
            auto foot = std::make_unique<Foot>(*this, body);
            // The foot runs along its local y axis; its sole is local -z.
            Vec3 c = body.boundsCenter, e = body.boundsSize * 0.5f;
            // The toe is at the low end of y: a center of 0.1 and a size of 0.6 put the toe at
            // -0.2, the heel at 0.4 and make the foot 0.6 long.
            foot->toeAnchor = Vec3(0.0f, c.y - e.y, c.z - e.z);
            foot->heelAnchor = Vec3(0.0f, c.y + e.y, c.z - e.z);
            foot->footLength = 2.0f * e.y;
            // The body only borrows the foot; footList owns it.
            body.foot = foot.get();
            body.SetKinematic(true);
            footList.push_back(std::move(foot));
        } else if (body.name().starts_with("Thigh")) {
            groinOffset += body.parentAnchorLocalPosition;
            ++thighs;
        }
    }
    // A legs model without thighs keeps its groin at the pelvis's origin.
    if (thighs > 0) groinOffset /= static_cast<float>(thighs);
    // A second loop is needed because groinPos uses groinOffset, which is the average of the thigh
    // anchors only once all bodies have been seen.
    totalLegLength = 0.0f;
    for (auto& foot : footList) {
        totalLegLength += glm::length(groinPos() - foot->anklePos());
        foot->Initialize();
    }
    if (!footList.empty()) averageLegLength = totalLegLength / static_cast<float>(footList.size());
    if (characterType == CharacterType::MainPlayer) livePlayer = this;
    // The check keeps a figure from being listed twice if its slice is created again.
    if (std::find(walkers.begin(), walkers.end(), this) == walkers.end()) walkers.push_back(this);
}

void BiPed::Destroy() {
    if (activeDeadInstance == this) activeDeadInstance = nullptr;
    if (livePlayer == this) livePlayer = nullptr;
    std::erase(walkers, this);
    forcedBodySlice = nullptr;
    forcedHeadSlice = nullptr;
    footList.clear();
    CharacterSlice::Destroy();
}

const MovementProperties& BiPed::movementProperties() const {
    // Static because a reference to it is returned and must outlive the call.
    static const MovementProperties fallback;
    ::Game* g = ::Game::Instance();
    return g ? *g->movementProperties : fallback;
}

CharacterRigidbody* BiPed::belly() const { return forcedBodySlice ? forcedBodySlice->connectFromBody : nullptr; }
CharacterRigidbody* BiPed::head() const { return forcedHeadSlice ? forcedHeadSlice->connectFromBody : nullptr; }

// Steps count up for ever and go below zero after a revive: the modulo never goes negative.
Foot* BiPed::currentFoot() const {
    if (footList.empty()) return nullptr;
    int n = static_cast<int>(footList.size());
    // With two feet, index -1 gives -1 % 2 = -1, then -1 + 2 = 1, so the second foot is picked.
    return footList[static_cast<size_t>(((currentFootIndex % n) + n) % n)].get();
}

Foot* BiPed::nextFoot() const {
    if (footList.empty()) return nullptr;
    int n = static_cast<int>(footList.size());
    return footList[static_cast<size_t>((((currentFootIndex + 1) % n) + n) % n)].get();
}

Foot* BiPed::inFrontFoot() const {
    Foot* best = nullptr;
    float bestAlong = 0.0f;
    for (const auto& f : footList) {
        float along = glm::dot(f->tippyToePos(), forwardDirection());
        // The comparison is strict, so on a tie the earlier foot stays; when the feet are level,
        // the front and back foot are the same one.
        if (!best || along > bestAlong) best = f.get(), bestAlong = along;
    }
    return best;
}

Foot* BiPed::backFoot() const {
    Foot* best = nullptr;
    float bestAlong = 0.0f;
    for (const auto& f : footList) {
        float along = glm::dot(f->tippyToePos(), forwardDirection());
        if (!best || along < bestAlong) best = f.get(), bestAlong = along;
    }
    return best;
}

Foot* BiPed::footThatIsLikelyToStepOnACrack() const {
    for (const auto& f : footList)
        if (!f->isAttachedToGround() && f->isLikelyToLandOnCrack) return f.get();
    return nullptr;
}

// Falls back on the front foot, so the result is null only when there are no feet.
Foot* BiPed::endangeredFoot() const {
    Foot* f = footThatIsLikelyToStepOnACrack();
    return f ? f : inFrontFoot();
}

Vec3 BiPed::forwardDirection() const { return currentBaseRotation() * math::kForward; }

// Signed: positive while the current foot is ahead of the next one, negative while it trails. A
// single foot is both, which gives 0.
float BiPed::differenceBetweenSoles() const {
    Foot *current = currentFoot(), *next = nextFoot();
    if (!current || !next) return 0.0f;
    return glm::dot(current->solePos() - next->solePos(), forwardDirection());
}

bool BiPed::isFootInTheAir() const {
    for (const auto& f : footList)
        if (!f->isAttachedToGround()) return true;
    return false;
}

bool BiPed::hasStoppedLiftingCurrentFoot() const {
    Foot* f = currentFoot();
    return hasLiftedCurrentFoot && f && (f->isAttachedToGround() || f->needsToTouchGround);
}

int BiPed::fixedFramesSinceCurrentFootWasLifted() const {
    // -1 means that no lift is on record; a lift at frame 100 seen at frame 103 gives 3.
    return startedLiftingCurrentFootAtFixedFrame < 0 ? -1 : fixedFrameCount - startedLiftingCurrentFootAtFixedFrame;
}

// The camera places itself from this, so it stays on the slabs and never becomes NaN.
Vec3 BiPed::averageFootPos() const {
    Vec3 p(0.0f);
    if (hasFallenOver() && pelvis()) {
        // A fallen figure is followed by its pelvis, but only along z, so sideways and upward
        // tumbling is left out.
        p = Vec3(0.0f, 0.0f, pelvis()->Position().z);
    } else if (!footList.empty()) {
        float z = 0.0f;
        for (const auto& f : footList) z += f->currentBasePosition().z;
        p = Vec3(0.0f, kAverageFootHeightPerFoot * static_cast<float>(footList.size()),
                 z / static_cast<float>(footList.size()));
    }
    return math::IsFinite(p) ? p : Vec3(0.0f);
}

Vec3 BiPed::groinPos() const {
    CharacterRigidbody* p = pelvis();
    return p ? p->Position() + p->Rotation() * groinOffset : Vec3(0.0f);
}

Vec3 BiPed::pelvisCenter() const { return pelvis() ? pelvis()->centerOfMassPos() : Vec3(0.0f); }

Vec3 BiPed::bellyCenter() const {
    if (!belly()) return Vec3(0.0f);
    Vec3 c = belly()->centerOfMassPos();
    return math::IsFinite(c) ? c : Vec3(0.0f);
}

Vec3 BiPed::headCenter() const { return head() ? head()->centerOfMassPos() : Vec3(0.0f); }

bool BiPed::canDropFoot() const {
    Foot* foot = currentFoot();
    if (!foot) return false;
    // Measures to where the foot would land if dropped now, not to where it hangs. A foot 0.4 long
    // must get more than 0.6 past its last contact, unless the legs are already fully spread.
    Foot::FootTransform landing = Foot::CalculateLanding(*foot);
    float travelled = glm::dot(landing.solePos() - foot->solePosWhenLastTouchingGround, forwardDirection());
    return travelled > 1.5f * foot->footLength || hasStretchedToFar(false);
}

bool BiPed::hasStretchedToFar(bool /*deathCheck*/) const {
    if (!hasLiftedCurrentFoot) return false;
    // Once the lift is given up the stretch no longer counts, except for the chaser.
    if (hasGivenUpLiftingCurrentFoot && !isChaser()) return false;
    float limit = movementProperties().fullySpreadLength;
    // The limit is a multiple of the leg length: 1.2 with legs of 0.5 trips at 1.199 * 0.5 =
    // 0.5995. The small margin lets a foot held right at the limit count despite rounding.
    return differenceBetweenSoles() >= (limit - 0.001f) * averageLegLength;
}

// Replaces the earlier deadline, so a shorter call made later ends the muting sooner. Unscaled
// time keeps its length the same at any game speed.
void BiPed::MuteImpactSounds(float seconds) { impactSoundsMutedUntil = engine::Time::unscaledTime + seconds; }

bool BiPed::AreImpactSoundsMuted() const { return engine::Time::unscaledTime < impactSoundsMutedUntil; }

float BiPed::unscaledTimeSinceDeath() const {
    // -1 while the figure stands, which cannot be mistaken for the 0 of a death just now.
    return hasFallenOver() ? engine::Time::unscaledTime - m_unscaledTimeOfDeath : -1.0f;
}

}  // namespace gameplay
