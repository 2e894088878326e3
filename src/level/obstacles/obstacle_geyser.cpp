// The geyser: its firing rhythm, its flame and sounds, and what its flame does to a figure.

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/math/bounds.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/game.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/crack.h"
#include "level/obstacles/obstacle_effect.h"
#include "level/obstacles/obstacle_object.h"

namespace {
enum Effects : size_t { kFlame = 0, kBurst = 1, kWarmUp = 4 };
enum Sounds : size_t { kFlameLoop = 0, kShot = 1, kFlameEnd = 2, kWarmUpSound = 3, kBurnSound = 4 };

constexpr float kWarningTime = 1.0f;      // Seconds of rumble before each shot: the player's warning.
constexpr float kWarmUpJitter = 0.0225f;  // Units the vent shakes while it warms up...
constexpr float kFlameJitter = 0.0375f;   // ...and while it fires.
constexpr float kColumnHalfWidth = 0.2f;  // The flame column across the lane, either side of its middle.
constexpr float kColumnHeight = 2.0f;
constexpr float kLiftPerMass = 170.0f;  // Upward push a fallen body gets from the flame, per kilogram.
// A lifted back foot no longer counts at once: the span tested shrinks to this far behind the front toe as the
// foot rises over `kLiftTime`, so a player who steps off the vent in time is safe.
constexpr float kSafeSpanBehindToe = 0.5f;
constexpr float kLiftTime = 0.15f;
constexpr float kBurnSoundDelay = 0.75f;
}  // namespace

void ObstacleObject::UpdateGeyserTiming() {
    const Obstacle::Stats* s = Stats();
    if (!s) {
        if (!warnedNoStats) engine::Log::Warning("A geyser in {} has no stats for its joint", info ? info->Path() : "");
        warnedNoStats = true;
        return;
    }
    float cycle = s->CycleTime();
    // A cycle of no length (or a nonsense one) has no rhythm to follow: the vent stays quiet.
    if (!(cycle > 0.0f) || !std::isfinite(cycle) || !(s->rateOfFire > 0.0f)) return;
    float now = engine::Time::time;
    float dt = engine::Time::deltaTime;
    float c = std::fmod(now - dt + parentCrack->obstacleTimeOffset, cycle);
    if (c < 0.0f) c += cycle;
    float next;
    if (c < s->reloadTime) {
        amountToFire = 0;
        next = s->reloadTime;
    } else {
        c -= s->reloadTime;
        float h = std::trunc(c / s->rateOfFire) + 1.0f;
        amountToFire = s->clipSize - static_cast<int32_t>(h);
        next = s->rateOfFire * h;
    }
    timer = next - c - dt;

    if (timer <= kWarningTime) {
        ObstacleEffect* warm = Effect(kWarmUp);
        if (warm && !warm->IsEmitting()) {
            warm->SetEmitting(true);
            StartAudio(kWarmUpSound);
        }
        Jitter(kWarmUpJitter);
    }
    if (timer <= 0.0f)
        FireShot(s->clipSize, s->reloadTime, s->rateOfFire, s->projectileSpeed);
    else
        blockTimer = std::max(0.0f, blockTimer - dt);

    if (ObstacleEffect* flame = Effect(kFlame)) flame->SetEmitting(IsBlocking());
    UpdateFlameSounds();
}

void ObstacleObject::FireShot(int32_t clipSize, float reloadTime, float rateOfFire, float projectileSpeed) {
    int32_t shots = amountToFire > 0 ? amountToFire : clipSize;
    amountToFire = shots - 1;
    timer = amountToFire < 1 ? reloadTime : rateOfFire;
    blockTimer = projectileSpeed;
    if (ObstacleEffect* warm = Effect(kWarmUp)) warm->SetEmitting(false);
    if (ObstacleEffect* burst = Effect(kBurst)) burst->Play();
    StartAudio(kShot);
}

void ObstacleObject::UpdateFlameSounds() {
    if (IsBlocking()) {
        StartAudio(kFlameLoop);
        Jitter(kFlameJitter);
        blockingLastFrame = true;
        return;
    }
    if (blockingLastFrame) StartAudio(kFlameEnd);
    if (engine::AudioSource* loop = Source(kFlameLoop); loop && loop->IsPlaying()) {
        loop->pitch = engine::Random::Range(0.9f, 1.1f);
        loop->Stop();
    }
    blockingLastFrame = false;
}

namespace {
bool FigureCanBurn(gameplay::BiPed*& biped) {
    Game* game = Game::Instance();
    biped = gameplay::BiPed::Instance();
    return game && game->menuState() == MenuState::Gameplay && biped;
}

bool OverlapsColumn(const engine::Bounds& b, float columnBack, float columnFront) {
    return b.max.z >= columnBack && b.min.z <= columnFront && b.max.x >= -kColumnHalfWidth &&
           b.min.x <= kColumnHalfWidth && b.min.y < kColumnHeight;
}
}  // namespace

void ObstacleObject::PushFallenBodies(float columnBack, float columnFront) {
    gameplay::BiPed* biped = nullptr;
    if (!FigureCanBurn(biped) || !biped->hasFallenOver()) return;
    bool pushed = false;
    biped->ForAllBodies([&](gameplay::CharacterRigidbody& body) {
        std::vector<engine::Collider*> colliders;
        body.Owner().GetComponentsInChildren(colliders);
        for (engine::Collider* c : colliders) {
            if (c->IsTrigger() || !OverlapsColumn(c->WorldBounds(), columnBack, columnFront)) continue;
            if (engine::RigidBody* rb = body.GetComponent<engine::RigidBody>())
                rb->AddForce(engine::Vec3(0.0f, kLiftPerMass * body.Mass(), 0.0f));
            pushed = true;
            break;
        }
    });
    if (pushed) biped->HitByFlames();
}

void ObstacleObject::BurnFeetOverColumn(float columnBack, float columnFront) {
    gameplay::BiPed* biped = nullptr;
    if (!FigureCanBurn(biped) || !biped->HasFeet() || biped->hasFallenOver()) return;
    gameplay::Foot* frontFoot = biped->inFrontFoot();
    gameplay::Foot* back = biped->backFoot();
    if (!frontFoot || !back) return;
    float front = frontFoot->tippyToePos().z;
    float backZ = back->heelPos().z;
    if (!back->isAttachedToGround() && front - backZ > kSafeSpanBehindToe) {
        float t = std::clamp((engine::Time::time - back->attachedToGroundChangedAt()) / kLiftTime, 0.0f, 1.0f);
        backZ += ((front - kSafeSpanBehindToe) - backZ) * t;
    }
    if (front < columnBack || backZ > columnFront) return;
    if (engine::AudioSource* burn = Source(kBurnSound); burn && !burn->IsPlaying()) burn->PlayDelayed(kBurnSoundDelay);
    biped->FallOver(gameplay::BiPed::DeathType::Burned, biped->currentFoot());
}
