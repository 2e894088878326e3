// The fall: the figure goes limp, the parts that were placed by code are let loose, and the body tumbles.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/math/random.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/debug_options.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/announce.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/crack.h"
#include "gameplay/fall_outcomes.h"
#include "gameplay/ground.h"
#include "gameplay/input_recording.h"
#include "gameplay/movement_properties.h"
#include "presentation/camera/main_camera.h"
#include "presentation/sound/sound_collection.h"

namespace gameplay {

using engine::Vec3;
namespace math = engine::math;

namespace {
constexpr int kDeathFallSteps = 50;  // Physics steps of the tumble's push.
// The foot stuck in a joint lets go of the ground once this many steps of the push are left.
constexpr int kStuckFootReleaseStep = 34;
constexpr float kArmMassScale = 0.5f;
constexpr float kStretchedFootMassScale = 5.0f;
constexpr float kStuckFootMassScale = 30.0f;
constexpr float kDeathPoseSeconds = 0.8f;  // The foot that caused the death turns into its pose in this time.
constexpr float kStretchFootPitch = -85.0f;
constexpr float kStretchFootRoll = 20.0f;
constexpr float kStretchFootDrag = 0.92f;
constexpr float kStretchFootFall = 50.0f;
constexpr float kTumbleJitter = 60.0f;

constexpr float kIcePushPerUnitApart = 50.0f;  // The wider the feet, the harder a slip throws the foot.
constexpr float kIcePushBase = 50.0f;
constexpr float kIcePushUpShare = 1.5f;

const Vec3 kTriumphArmsPush{0.0f, 60.0f, 0.0f};   // Hands straight up.
const Vec3 kTriumphLeanBack{0.0f, 0.0f, -30.0f};  // Against the run's momentum.

// As the save keys and the analytics spell them.
constexpr const char* kDeathTypeNames[] = {"NotDead", "Crack",        "Stretch",      "HitByCar",
                                           "Burned",  "MenuSwap",     "CaughtPlayer", "ReachedCheckpoint",
                                           "Ice",     "ActivityFail", "SkippedSlab"};

void CountDeath(BiPed::DeathType type) {
    if (static_cast<size_t>(type) >= std::size(kDeathTypeNames)) return;
    if (InventoryItem* item = Inventory::Instance().GetItem("DeathCount_" + BiPed::DeathTypeName(type), 0))
        item->Add(1);
}

bool NameContainsArm(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("arm") != std::string::npos;
}
}  // namespace

std::string BiPed::DeathTypeName(DeathType type) {
    auto i = static_cast<size_t>(type);
    return i < std::size(kDeathTypeNames) ? kDeathTypeNames[i] : std::to_string(i);
}

bool BiPed::IsInvincible() const { return movementProperties().isInvincible || DebugOptions::Invincible; }

bool BiPed::FallOver(DeathType withDeathType, Foot* becauseOfFoot, bool allowOnChallengeOpponent) {
    if (isChaser() && withDeathType != DeathType::CaughtPlayer) return false;
    if (isChallengeOpponent() && !isControlledByAI && !allowOnChallengeOpponent) return false;
    bool menuSwapOverride = withDeathType == DeathType::MenuSwap && m_deathType != DeathType::MenuSwap;
    if ((hasFallenOver() || IsInvincible()) && !menuSwapOverride) return false;
    bool isPlayer = Instance() == this;
    Foot* foot = becauseOfFoot ? becauseOfFoot : currentFoot();
    if (lane) LoseCombo();
    if (withDeathType != DeathType::MenuSwap)
        RecordEvent(RecordedEventId::GetEventIdForDeathType(withDeathType), foot ? foot->solePos().z : 0.0f);
    accelerateForNextNumberOfFrames = kDeathFallSteps;
    causingFoot = foot;
    m_deathType = withDeathType;
    m_unscaledTimeOfDeath = engine::Time::unscaledTime;
    MarkDeathOfKind(withDeathType);
    m_fixedFrameOfDeath = fixedFrameCount;
    // The player's corpse is what others find as the player until the next run; the turntable keeps it alive. A
    // world that stands the figure up again by itself makes no corpse: the run goes on with the same figure.
    if (isPlayer && !WillAutoRevive()) activeDeadInstance = this;
    hasPlayedDeathVO = false;
    LetBodiesLoose(withDeathType, foot);
    PlayDeathSting(withDeathType);
    for (auto& f : footList) {
        f->SetAttachedToGround(false);
        f->rotationAtDeath = f->currentRotation();
    }
    if (isPlayer) CountDeath(withDeathType);
    // The rest of the game hears of the fall once the figure's own part of it is done.
    Announce(FigureFell{withDeathType, isPlayer, WillAutoRevive()});
    if (lane) lane->lastCollectedComboNumber = 0;
    return true;
}

// What a fall of some kinds leaves on the figure. A burn turns the corpse red from the moment of the fall, not only
// once the flame that caught it blows it about.
void BiPed::MarkDeathOfKind(DeathType type) {
    switch (type) {
        case DeathType::Burned: m_lastBurnedAtTime = Game::unscaledTime(); break;
        case DeathType::CaughtPlayer: lastMonsterCollision = Game::unscaledTime(); break;
        default: break;
    }
}

int BiPed::totalFramedAliveStepping() const {
    if (!HasStartedStepping()) return 0;
    int steps = fixedFrameCount - startedSteppingOnFixedFrame;
    if (hasFallenOver() && !WillAutoRevive()) steps -= fixedFrameCount - m_fixedFrameOfDeath;
    return std::max(steps, 0);
}

bool BiPed::WillAutoRevive() const {
    World* world = World::Instance();
    if (!world || !world->AutoRevive()) return false;
    return m_deathType != DeathType::NotDead && m_deathType != DeathType::MenuSwap &&
           m_deathType != DeathType::ReachedCheckpoint;
}

float BiPed::totalTimeAliveStepping() const {
    return static_cast<float>(totalFramedAliveStepping()) * engine::Time::kPhysicsStep;
}

void BiPed::PlayDeathSting(DeathType type) {
    RandomSoundCollection* sting = nullptr;
    switch (type) {
        case DeathType::Crack:
        case DeathType::Ice:
        case DeathType::SkippedSlab: sting = legsProperties.crackDeathSounds; break;
        case DeathType::Stretch: sting = legsProperties.overStepDeathSound; break;
        case DeathType::CaughtPlayer: sting = legsProperties.caughtPlayerDeathSound; break;
        case DeathType::ReachedCheckpoint: PlayReachedCheckpointSound(); return;
        default: break;
    }
    RandomSoundCollectionHelper::PlayNextSound(sting, AudioMixerType::Foley, 1.0f);
}

// The end of a course is a win: both hands go up and the spent runner sinks back on its heels instead of
// pitching forward on its face.
void BiPed::ThrowArmsUpInTriumph() {
    if (!forcedBodySlice) return;
    for (CharacterRigidbody* arm : {forcedBodySlice->ForearmL, forcedBodySlice->ForearmR})
        if (arm) arm->afterDeathAccelerationDirection = kTriumphArmsPush;
    if (forcedBodySlice->Shoulders) forcedBodySlice->Shoulders->afterDeathAccelerationDirection = kTriumphLeanBack;
}

// Reaching the end of a course is no death: it sounds like the world's own arrival, not a sting.
void BiPed::PlayReachedCheckpointSound() {
    World* world = World::Instance();
    if (!world || world->reachedCheckpointSound.empty()) return;
    MainCamera::PlaySound(engine::Resources::Load<SoundClip>(world->reachedCheckpointSound), AudioMixerType::UI, 1.0f);
}

void BiPed::LetBodiesLoose(DeathType type, Foot* foot) {
    ForAllBodies([](CharacterRigidbody& body) {
        if (body.jointIsConnected() && engine::Random::Value() < body.properties.chanceOfDetatchingOnDeath) {
            body.SetJointIsConnected(false);
        }
        if (body.isKinematic() || body.IsPelvis) body.SetKinematic(false);
        if (NameContainsArm(body.name())) body.massScale = kArmMassScale;
    });
    if (forcedBodySlice) {
        Vec3 u = engine::Random::OnUnitSphere();
        Vec3 w = math::SlerpVector(-u, engine::Random::OnUnitSphere(), 0.5f);
        if (forcedBodySlice->ForearmL)
            forcedBodySlice->ForearmL->afterDeathAccelerationDirection = u * engine::Random::Range(5.0f, 20.0f);
        if (forcedBodySlice->ForearmR)
            forcedBodySlice->ForearmR->afterDeathAccelerationDirection = w * engine::Random::Range(4.0f, 50.0f);
        if (foot && foot->otherFoot()) {
            Vec3 v = engine::Random::OnUnitSphere() * engine::Random::Range(4.0f, 50.0f);
            v.y = std::abs(v.y);
            foot->otherFoot()->bodyContainer.afterDeathAccelerationDirection = v;
        }
    }
    if (type == DeathType::ReachedCheckpoint) ThrowArmsUpInTriumph();
    if (foot && type == DeathType::Stretch) foot->bodyContainer.massScale = kStretchedFootMassScale;
    if (foot && type == DeathType::Ice && foot->otherFoot()) {
        // A slip throws the foot up and forward.
        float d = std::abs(foot->solePos().z - foot->otherFoot()->solePos().z) * kIcePushPerUnitApart + kIcePushBase;
        foot->bodyContainer.afterDeathAccelerationDirection = Vec3(0.0f, kIcePushUpShare * d, d);
    }
}

// A web holds the player's foot instead of ending the run. Any other joint ends it, and the foot stays stuck in
// the joint while the body topples over it.
void BiPed::FootTouchedCrack(Foot& foot, Crack& crack) {
    if (crack.crackType == Crack::CrackType::WEB && characterType == CharacterType::MainPlayer) {
        if (!foot.IsStuckToGround()) foot.StickToGround(crack, Crack::WebStickTime);
        return;
    }
    // The revive rule, asked as the fall begins, counts deaths on one joint: it must know the joint first.
    if (Instance() == this && !hasFallenOver()) Announce(PlayerTouchedJoint{crack.crackIndex});
    if (!FallOver(DeathType::Crack, &foot)) return;
    SpawnDeathEffect(crackDeathEffectPrefab, crack.centerOfCrackHolePoint(), nullptr);
    if (GlobalReferences* refs = GlobalReferences::Instance(); refs && m_deathType == DeathType::Crack)
        SpawnDeathEffect(refs->crackStepRingEffect, foot.solePos(), nullptr);
    killedByCrack = &crack;
    crack.stepCount = -1;
    foot.bodyContainer.SetKinematic(true);
    foot.bodyContainer.massScale = kStuckFootMassScale;
}

// A copy of `effect` at `at`, unturned; under `parent` when given, keeping its place there.
void BiPed::SpawnDeathEffect(engine::Template* effect, const engine::Vec3& at, engine::SceneObject* parent) {
    ::Game* g = ::Game::Instance();
    engine::Scene* scene = g ? g->GetScene() : nullptr;
    if (!effect || !scene) return;
    engine::SceneObject& o = scene->Instantiate(effect->Root());
    o.SetPositionAndRotation(at, effect->Root().LocalRotation());
    if (parent) o.SetParent(parent, true);
}

// A slippery slab: the foot skids away, and is not held. A slab landed on past one skipped: the same fall without
// the skid.
void BiPed::FootTouchDangerPaver(Foot& foot, Crack& crack, DeathType type) {
    if (!FallOver(type, &foot)) return;
    killedByCrack = &crack;
    crack.stepCount = -1;
}

void BiPed::UpdateDeathFall() {
    PoseFootThatCausedDeath();
    ::Game* g = ::Game::Instance();
    if (causingFoot && !(g && g->isDoingDeathSlowdown())) {
        causingFoot->bodyContainer.SetKinematic(false);
        causingFoot->bodyContainer.massScale = 1.0f;
    }
    if (accelerateForNextNumberOfFrames <= 0) return;
    int c = accelerateForNextNumberOfFrames--;
    float power = static_cast<float>(c - 1) / static_cast<float>(kDeathFallSteps);
    float grow = std::pow(1.1f, power);
    float growSoft = std::pow(grow, 0.4f);
    if (causingFoot && causingFoot->bodyContainer.massScale > 2.0f && !causingFoot->bodyContainer.isKinematic()) {
        causingFoot->bodyContainer.SetVelocity(causingFoot->bodyContainer.Velocity() * 0.8f);
        causingFoot->bodyContainer.SetAngularVelocity(causingFoot->bodyContainer.AngularVelocity() * 0.8f);
    }
    ForAllBodies([&](CharacterRigidbody& body) {
        if (body.isKinematic()) return;
        if (body.afterDeathAccelerationDirection != Vec3(0.0f))
            body.AddAccelerationAtPosition(body.afterDeathAccelerationDirection * power, GetHandPosForForearm(body));
        if (!body.CanAccelerateAfterDeath()) return;
        // Gaining speed outward, but not upward or forward.
        Vec3 v = body.Velocity();
        float y = grow * v.y < 0.0f ? growSoft * v.y : (body.centerOfMassPos().y > 1.5f ? 0.95f * v.y : grow * v.y);
        float z = grow * v.z > 0.0f ? growSoft * v.z : grow * v.z;
        body.SetVelocity(Vec3(grow * v.x, y, z));
        body.SetAngularVelocity(body.AngularVelocity() * grow);
        body.AddAccelerationAtPosition(engine::Random::OnUnitSphere() * kTumbleJitter, body.centerOfMassPos());
    });
}

void BiPed::PoseFootThatCausedDeath() {
    Foot* foot = causingFoot;
    if (!foot || !foot->bodyContainer.isKinematic()) return;
    engine::Quat target = foot->defaultRotation();
    if (m_deathType == DeathType::Stretch) {
        float roll = foot->currentBasePosition().x >= 0.0f ? kStretchFootRoll : -kStretchFootRoll;
        target = target * math::AngleAxis(kStretchFootPitch, math::kRight) * math::AngleAxis(roll, math::kForward);
        float dt = engine::Time::kPhysicsStep;
        foot->SetCurrentBasePosition(foot->currentBasePosition() + foot->currentVelocity * dt);
        foot->currentVelocity *= kStretchFootDrag;
        foot->currentVelocity.y -= kStretchFootFall * dt;
    }
    foot->ChangeRotationButKeepAnchoredToGround(
        math::Slerp(foot->rotationAtDeath, target, math::Clamp01(unscaledTimeSinceDeath() / kDeathPoseSeconds)));
    foot->SetCurrentRotation(foot->currentRotation());
    foot->SetCurrentBasePosition(foot->currentBasePosition());
    if (accelerateForNextNumberOfFrames <= kStuckFootReleaseStep) foot->bodyContainer.SetKinematic(false);
}

}  // namespace gameplay
