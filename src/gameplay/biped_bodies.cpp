// Keeping the figure's bodies finite and within sane speeds.
#include <algorithm>
#include <limits>

#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/movement_properties.h"
#include "presentation/sound_collection.h"

namespace gameplay {

using engine::Vec3;
namespace math = engine::math;

namespace {
constexpr float kMaxBodySpeed = 250.0f;
constexpr int kDampenSteps = 15;       // Physics steps of calming down after a body was caught too fast.
constexpr float kDampenFactor = 0.9f;  // On every velocity, each of those steps.
}  // namespace

void BiPed::FrameUpdate() { PlayDeathVoice(); }

// The figure yelps a moment after it starts to fall, not at the very instant: the sting comes first.
void BiPed::PlayDeathVoice() {
    if (hasPlayedDeathVO || Instance() != this || !forcedHeadSlice) return;
    if (m_deathType == DeathType::NotDead || m_deathType == DeathType::MenuSwap ||
        m_deathType == DeathType::ReachedCheckpoint)
        return;
    const collection::HeadSliceProperties& head = forcedHeadSlice->sliceProperties;
    RandomSoundCollection* voice = forcedHeadSlice->beFemale && head.femaleDeathVO ? head.femaleDeathVO : head.deathVO;
    RandomSoundCollectionHelper::PreloadNextClip(voice);
    if (unscaledTimeSinceDeath() <= movementProperties().delayBeforePlayingDeathVO) return;
    RandomSoundCollectionHelper::PlayNextSound(voice, AudioMixerType::VO, 1.0f);
    hasPlayedDeathVO = true;
}

void BiPed::KeepBodiesSane() {
    bool allFinite = true;
    ForAllBodies([&](CharacterRigidbody& body) {
        Vec3 p = body.Position();
        if (math::IsFinite(p))
            body.lastValidPosition = p;
        else
            allFinite = false;
    });
    if (!allFinite) {
        // Stand the whole figure up again where its bodies last were.
        Vec3 sum(0.0f);
        float lowest = std::numeric_limits<float>::max();
        int n = 0;
        ForAllBodies([&](CharacterRigidbody& body) {
            sum += body.lastValidPosition;
            lowest = std::min(lowest, body.lastValidPosition.y);
            ++n;
        });
        if (n > 0) RebaseWholeBody(Vec3(sum.x / n, std::max(lowest, Foot::kGroundHeight), sum.z / n), math::Identity());
        return;
    }
    ForAllBodies([&](CharacterRigidbody& body) {
        Vec3 v = body.Velocity();
        float speed = glm::length(v);
        if (speed > kMaxBodySpeed) {
            body.SetVelocity(v * (kMaxBodySpeed / speed));
            dampenAllVelocitiesForNextNumberOfFrames = kDampenSteps;
        }
    });
    if (dampenAllVelocitiesForNextNumberOfFrames <= 0) return;
    ForAllBodies([](CharacterRigidbody& body) {
        if (body.isKinematic()) return;
        body.SetVelocity(body.Velocity() * kDampenFactor);
        body.SetAngularVelocity(body.AngularVelocity() * kDampenFactor);
    });
    --dampenAllVelocitiesForNextNumberOfFrames;
}

void BiPed::RebaseWholeBody(const Vec3& basePosition, const engine::Quat& baseRotation) {
    Rebase(basePosition, baseRotation);
    if (forcedBodySlice) forcedBodySlice->Rebase(basePosition, baseRotation);
    if (forcedHeadSlice) forcedHeadSlice->Rebase(basePosition, baseRotation);
    for (auto& f : footList) {
        f->SetCurrentRotation(f->bodyContainer.Rotation());
        f->SetCurrentBasePosition(f->bodyContainer.Position());
    }
}

}  // namespace gameplay
