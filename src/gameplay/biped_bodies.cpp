// Keeping the figure's bodies finite and within sane speeds.
#include <algorithm>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/movement_properties.h"
#include "presentation/sound/sound_collection.h"

namespace gameplay {

using engine::Vec3;
namespace math = engine::math;

namespace {
constexpr float kMaxBodySpeed = 250.0f;
constexpr int kDampenSteps = 15;       // Physics steps of calming down after a body was caught too fast.
constexpr float kDampenFactor = 0.9f;  // On every velocity, each of those steps.
}  // namespace

void BiPed::FrameUpdate() {
    if (!gameObject()) return;
    PlayDeathVoice();
    for (const auto& foot : footList) foot->DrawFootStepEffect();
}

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
    SinkInLava();
    if (dampenAllVelocitiesForNextNumberOfFrames <= 0) return;
    ForAllBodies([](CharacterRigidbody& body) {
        if (body.isKinematic()) return;
        body.SetVelocity(body.Velocity() * kDampenFactor);
        body.SetAngularVelocity(body.AngularVelocity() * kDampenFactor);
    });
    --dampenAllVelocitiesForNextNumberOfFrames;
}

// Below the sky's rim lies the lava: whatever gets in there is held back, bubbles and goes down with a gurgle.
void BiPed::SinkInLava() {
    constexpr float kSinkDrag = 0.7f;  // Of the speed kept each physics step.
    constexpr float kBuoyancy = 2.0f;  // Newtons upwards...
    constexpr float kBubbling = 5.5f;  // ...and this much of them in a random direction.
    constexpr float kFullySpatial = 1.0f;
    World* world = World::Instance();
    ::Game* g = ::Game::Instance();
    if (!world || !g || !g->IsInGameplay()) return;
    float friction = world->playerFrictionIfBellowGround;
    const engine::SceneObject* sky = g->skySphere.Get();
    if (!(friction > 0.0f && friction < 1.0f) || !sky) return;
    float surface = sky->Position().y;
    bool sank = false;
    ForAllBodies([&](CharacterRigidbody& body) {
        // A held body is never dragged down: asked first, it spares the bounds.
        if (body.isKinematic()) return;
        const auto* collider = body.Owner().GetComponent<engine::Collider>();
        // Where the coming step starts each body from, as it last left it: asking for no more spares bringing the
        // whole world up to date once for every body. A body well above the surface is let be without its bounds.
        if (!collider || collider->ClearlyAboveAsLastStepped(surface) ||
            collider->WorldBoundsAsLastStepped().min.y >= surface)
            return;
        sank = true;
        body.SetVelocity(body.Velocity() * kSinkDrag);
        body.SetAngularVelocity(body.AngularVelocity() * kSinkDrag);
        float mass = body.Mass();
        Vec3 force = math::kUp * kBuoyancy + engine::Random::InsideUnitSphere() * kBubbling;
        if (mass > 0.0f) body.AddAccelerationAtPosition(force / mass, body.centerOfMassPos());
    });
    GlobalReferences* refs = GlobalReferences::Instance();
    CharacterRigidbody* base = pelvis();
    if (!sank || lavaSinkSoundSource || !refs || !base) return;
    SoundClip* clip = RandomSoundCollectionHelper::NextSound(refs->lavaSinkSounds);
    if (!clip) return;
    engine::SceneObject& at = base->Owner();
    engine::AudioSource* source = at.GetComponent<engine::AudioSource>();
    if (!source) source = &at.AddComponent<engine::AudioSource>();
    source->SetClip(clip);
    source->mixerGroup = "Foley";
    source->spatialBlend = kFullySpatial;
    source->volume = refs->lavaSinkSounds->volume;
    source->loop = false;
    source->Play();
    lavaSinkSoundSource = source;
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
