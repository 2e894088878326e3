/*
 * Hands out obstacles, sets each up once its visual exists, then steps it by the type of the crack
 * that owns it. Free and live objects form two linked lists threaded through the same `next`, so
 * an object must leave one before it joins the other. `parentCrack` and `visual` have to be filled
 * in from outside after `GetNewObstacle`. `FrameWork` then retries `Setup` until it succeeds, and
 * the geyser and web code reach their effects and sounds by index.
 */
#include "level/obstacles/obstacle_object.h"

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_object.h"
#include "foundation/seeded_random.h"
#include "gameplay/crack.h"
#include "level/obstacles/obstacle_effect.h"

namespace {
// Every obstacle ever made lives here; the free and live lists thread through them.
std::vector<std::unique_ptr<ObstacleObject>>& AllObstacles() {
    static std::vector<std::unique_ptr<ObstacleObject>> all;
    return all;
}
ObstacleObject* pool = nullptr;
ObstacleObject* alive = nullptr;

constexpr float kWebPitches[] = {0.85f, 1.0f, 1.15f};
constexpr float kMinStartPitch = 0.9f;
constexpr float kMaxStartPitch = 1.1f;
}  // namespace

ObstacleObject* ObstacleObject::GetNewObstacle(const std::string& obstacle, SeededRandom& random) {
    ObstacleObject* o = pool;
    if (o) {
        pool = o->next;
    } else {
        AllObstacles().push_back(std::make_unique<ObstacleObject>());
        o = AllObstacles().back().get();
    }
    o->Init(Obstacle::GetLoadInfo(obstacle));
    int32_t n = o->info ? static_cast<int32_t>(o->info->stats.size()) : 0;
    o->statsIndex = n >= 2 ? random.Next(0, n) : 0;
    o->next = alive;
    alive = o;
    return o;
}

void ObstacleObject::ReleaseObstacle(ObstacleObject* obj) {
    if (!obj) return;
    obj->info = nullptr;
    obj->parentCrack = nullptr;
    // Walks the links rather than the objects, so the head of the list is unhooked the same way as
    // one in the middle.
    for (ObstacleObject** link = &alive; *link; link = &(*link)->next) {
        if (*link != obj) continue;
        *link = obj->next;
        break;
    }
    obj->next = pool;
    pool = obj;
}

// Leaves `setup`, `visual` and `statsIndex` as they are, so a live obstacle carries on without
// being built again. The geyser needs no timer reset because it works its rhythm out from the
// clock.
void ObstacleObject::ResetScene(const engine::Vec3&) {
    for (ObstacleObject* o = alive; o; o = o->next) {
        o->isFilled = false;
        o->blockTimer = 0.0f;
        o->trackedFeet = {};
        o->attachTime = {-1.0f, -1.0f};
        o->shakeTime = 0.0f;
    }
}

size_t ObstacleObject::LiveCount() {
    size_t n = 0;
    for (const ObstacleObject* o = alive; o; o = o->next) ++n;
    return n;
}

void ObstacleObject::Init(Obstacle* obstacle) {
    info = obstacle;
    blockTimer = 0.0f;
    setup = false;
    isFilled = false;
    // A recycled web must not hold on to the feet of a figure that may be long gone.
    trackedFeet = {};
    attachTime = {-1.0f, -1.0f};
    shakeTime = 0.0f;
    blockingLastFrame = false;
    warnedNoVisual = false;
    warnedNoStats = false;
    visual = nullptr;
    particleSystems.clear();
    audioSources.clear();
}

// A crack's override of 0 or more picks from `custom` instead of `stats`: 2 gives the third custom
// entry, or nullptr when the list has two. An empty list gives nullptr as well.
const Obstacle::Stats* ObstacleObject::Stats() const {
    if (!info) return nullptr;
    int override = parentCrack ? parentCrack->obstacleIndexOverride : -1;
    const std::vector<Obstacle::Stats>& list = override >= 0 ? info->custom : info->stats;
    size_t index = static_cast<size_t>(override >= 0 ? override : statsIndex);
    return index < list.size() ? &list[index] : nullptr;
}

float ObstacleObject::GetRandomWebStepPitch() { return kWebPitches[engine::Random::Range(0, 3)]; }

void ObstacleObject::FrameWork() {
    if (!parentCrack) return;
    if (!setup) Setup();
    if (!setup) return;
    using Type = gameplay::Crack::CrackType;
    switch (parentCrack->crackType) {
        case Type::FILLED: SilenceAll(); break;
        case Type::GEYSER: UpdateGeyserTiming(); break;
        case Type::WEB:
            // The joint widens when the slab before it collapses, so the web follows the joint's middle.
            PlaceAtJointCentre();
            UpdateWeb();
            break;
        default: break;
    }
}

void ObstacleObject::Setup() {
    if (!visual) {
        if (!warnedNoVisual)
            engine::Log::Warning("Crack, {} no longer has a visual", info ? info->Path() : std::string("(none)"));
        warnedNoVisual = true;
        return;
    }
    CollectEffects();
    if (parentCrack->crackType == gameplay::Crack::CrackType::WEB) SetupWeb();
    PlaceAtJointCentre();
    // Set last, because the physics step and the foot handlers test it before using what the calls
    // above fill in.
    setup = true;
}

// The order the children come back in is the numbering that the `Effects` and `Sounds` enums rely
// on, so reordering them inside a visual changes which one plays.
void ObstacleObject::CollectEffects() {
    std::vector<ObstacleEffect*> effects;
    visual->GetComponentsInChildren(effects, true);
    particleSystems.assign(effects.begin(), effects.end());
    std::vector<engine::AudioSource*> sources;
    visual->GetComponentsInChildren(sources, true);
    audioSources.assign(sources.begin(), sources.end());
}

void ObstacleObject::PlaceAtJointCentre() {
    const gameplay::Crack& c = *parentCrack;
    visual->SetPosition(engine::Vec3(c.xPos, gameplay::Crack::Height, c.centerOfCrackHole()));
    // Read back in local space, since `Jitter` offsets the local position.
    originalPosition = visual->LocalPosition();
}

ObstacleEffect* ObstacleObject::Effect(size_t index) const {
    return index < particleSystems.size() ? particleSystems[index].Get() : nullptr;
}

engine::AudioSource* ObstacleObject::Source(size_t index) const {
    return index < audioSources.size() ? audioSources[index].Get() : nullptr;
}

// A source already playing is left alone, so calling this each frame neither restarts the sound
// nor changes its pitch.
void ObstacleObject::StartAudio(size_t index) const {
    engine::AudioSource* s = Source(index);
    if (!s || s->IsPlaying()) return;
    s->pitch = engine::Random::Range(kMinStartPitch, kMaxStartPitch);
    s->Play();
}

// Offsets from `originalPosition`, not from where the last shake left the visual, so repeated
// calls do not drift: an amount of 0.0375 stays within 0.0375 of it.
void ObstacleObject::Jitter(float amount) {
    engine::Vec2 p = engine::Random::InsideUnitCircle();
    visual->SetLocalPosition(originalPosition + engine::Vec3(p.x * amount, 0.0f, p.y * amount));
}

void ObstacleObject::SilenceAll() {
    for (const auto& e : particleSystems)
        if (e) e->Stop();
    for (const auto& s : audioSources)
        if (s) s->Stop();
}

void ObstacleObject::PhysicsStepWork() {
    if (setup && parentCrack && parentCrack->crackType == gameplay::Crack::CrackType::GEYSER && IsBlocking()) {
        float z = visual->Position().z;
        // The first call acts on a fallen figure, the second on a standing one; in this order a
        // figure burned now is pushed from the next step at the earliest. With z at 10 the column
        // runs from 9.8 to 10.2.
        PushFallenBodies(z - 0.2f, z + 0.2f);
        BurnFeetOverColumn(z - 0.2f, z + 0.2f);
    }
}
