#include "level/traffic/car.h"

#include <algorithm>
#include <cmath>

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/layers.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "level/traffic/car_controller.h"
#include "presentation/camera/main_camera.h"

namespace {
constexpr float kCrossingFromChunkStart = 8.0f;
constexpr float kCornerBeyondCrossing = 2.0f;
constexpr float kFeederCornerX = -23.5f;  // Where the feeder road bends onto the cross road.
constexpr float kCrossingEndX = 1.0f;     // Where the cross road bends onto the main road.
constexpr float kStartsOnMainRoadX = 0.5f;

constexpr float kFeederSpeed = 6.0f;  // Metres per second.
constexpr float kCornerSpeed = 8.0f;
constexpr float kMainRoadSpeed = 13.0f;

// Main-road traffic from this far behind to this far ahead of a waiting car keeps it at the halt line.
constexpr float kTrafficBehind = -16.0f;
constexpr float kTrafficAhead = 4.0f;
constexpr float kHaltDamping = 0.98f;

constexpr float kSteerPerUnitOff = 8.0f;  // Degrees of correction per unit the front axle is off its line.
constexpr float kMaxCorrection = 20.0f;
constexpr float kFullLockDegrees = 25.0f;
constexpr float kThrottleGain = 0.3f;
constexpr float kWaitBehindCar = 3.0f;  // Seconds a car queues behind another before pushing on.

constexpr float kStalledBelow = 0.2f;  // Metres per second.
constexpr float kPushCycle = 4.0f;     // Seconds: 2 of waiting, then 2 of pushing.
constexpr float kPushForce = 100.0f;

constexpr float kCapsizedUpY = 0.7f;
constexpr float kRumbleRate = 5.0f;
constexpr float kRumbleImpulse = 250.0f;
constexpr float kRumbleVariance = 1.5f;

constexpr float kReleaseBeyondCamera = 20.0f;
constexpr float kReleaseBelow = -1.0f;
constexpr float kReleaseCapsizedAfter = 5.0f;
constexpr float kReleaseStalledAfter = 10.0f;
constexpr float kLevelAwayAmount = 0.9f;

float Degrees(const engine::Vec3& v) { return std::atan2(v.z, v.x) * 57.2957795f; }

float Wrap(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a > 180.0f ? a - 360.0f : a;
}

// Without a world to ask (or with a nonsense length) the roads keep the street's usual chunk, so a crossing is
// never divided by nothing.
constexpr int32_t kUsualChunkLength = 15;
float ChunkLength() {
    int32_t length = Game::LengthPerChunk();
    return static_cast<float>(length > 0 ? length : kUsualChunkLength);
}
}  // namespace

void Car::Describe(engine::Type<Car>& type) {
    type.Field("stopAtCrossingForPlayerForTime", &Car::stopAtCrossingForPlayerForTime);
}

void Car::RemoveAllCars() {
    Game* game = Game::Instance();
    if (!game || !game->carsRoot) return;
    engine::SceneObject& root = *game->carsRoot;
    for (size_t i = root.ChildCount(); i-- > 0;)
        if (i < root.ChildCount()) Utils::DestroyObject(&root.Child(i), true);
}

void Car::OnCreate() {
    body = GetComponent<engine::RigidBody>();
    m_controller = GetComponent<CarController>();
    if (body) body->SetMaxDepenetrationVelocity(0.005f);
}

void Car::OnEnable() {
    stuckBehindCar = nullptr;
    m_hasDecidedToCrossCrossing = false;
    hasStoppedAtCrossingForPlayerForTime = 0.0f;
    capsizedTime = 0.0f;
    timeStuckAtLowSpeed = 0.0f;
    isOnMainRoad = Owner().Position().x > kStartsOnMainRoadX;
    if (body) {
        body->SetPosition(Owner().Position());
        body->SetRotation(Owner().Rotation());
        body->SetVelocity(engine::Vec3(0.0f));
        body->SetAngularVelocity(engine::Vec3(0.0f));
    }
    if (m_controller) m_controller->ResetCar();
}

void Car::OnDisable() { stuckBehindCar = nullptr; }

void Car::OnPhysicsStep() {
    if (!body || !m_controller) return;
    float dt = engine::Time::deltaTime;
    body->SetMaxDepenetrationVelocity(0.1f);
    body->SetMaxAngularVelocity(3.5f);
    TrackTrouble(dt);
    Rumble(dt);
    engine::Vec3 front = m_controller->FrontAxisCenter();
    Stretch stretch = ChooseStretch(front, dt);
    Drive(stretch, front, dt);
    if (ShouldRelease()) {
        Utils::DestroyObject(&Owner(), true);
        return;
    }
    // The sensor sets these again in the contacts of the coming step.
    stuckBehindCar = nullptr;
    isBehindPlayerCorpse = false;
}

void Car::TrackTrouble(float dt) {
    engine::Vec3 up = body->Rotation() * engine::math::kUp;
    capsizedTime = up.y < kCapsizedUpY ? capsizedTime + dt : 0.0f;
    // Of two cars blocking each other, the one stepped second drives on.
    if (Car* ahead = stuckBehindCar.Get(); ahead && ahead->stuckBehindCar.Get() == this)
        ahead->stuckBehindCar = nullptr;
    timeStuckBehindCar = stuckBehindCar ? timeStuckBehindCar + dt : 0.0f;
}

void Car::Rumble(float dt) {
    // The engine shakes the car now and then, so it bobs on its springs as it idles.
    nextRumbleTime += dt * kRumbleRate;
    if (nextRumbleTime <= 1.0f) return;
    nextRumbleTime = engine::Random::Range(0.0f, 0.25f);
    body->AddForceAtPosition(engine::Vec3(0.0f, -kRumbleImpulse, 0.0f) * Utils::RandomScalar(kRumbleVariance),
                             m_controller->FrontAxisCenter(), engine::ForceMode::Impulse);
}

Car::Stretch Car::ChooseStretch(const engine::Vec3& front, float dt) {
    auto mainRoad = [&] { return Stretch{{MainRoadXPos, 0.0f, front.z}, engine::math::kForward, kMainRoadSpeed}; };
    if (isOnMainRoad) return mainRoad();
    float length = ChunkLength();
    float e = std::floor(front.z / length) * length + kCrossingFromChunkStart;
    float m = e + kCornerBeyondCrossing;
    auto corner = [&](float cx) {
        engine::Vec3 off(front.x - cx, 0.0f, front.z - m);
        float l = glm::length(off);
        engine::Vec3 n = l > 0.00001f ? off / l : engine::Vec3(0.0f);
        return Stretch{engine::Vec3(cx, 0.0f, m) + n * TurningCircle, {-n.z, 0.0f, n.x}, kCornerSpeed};
    };
    if (front.x < kFeederCornerX) {
        if (front.z >= m) return Stretch{{kFeederRoadX, 0.0f, front.z}, -engine::math::kForward, kFeederSpeed};
        return corner(kFeederCornerX);
    }
    Stretch crossRoad{{front.x, 0.0f, e}, engine::math::kRight, kCornerSpeed};
    if (front.x < crossingHaltPosition) return crossRoad;
    if (!m_hasDecidedToCrossCrossing) {
        DecideToCross(e, m, dt);
        crossRoad.speed = 0.0f;
        return crossRoad;
    }
    if (front.x <= kCrossingEndX) return crossRoad;
    if (front.z > m) {
        isOnMainRoad = true;
        return mainRoad();
    }
    return corner(kCrossingEndX);
}

void Car::DecideToCross(float crossingLine, float cornerLine, float dt) {
    body->SetVelocity(body->Velocity() * std::pow(kHaltDamping, engine::Time::kPhysicsStep * 120.0f));
    bool blocked = false;
    if (engine::SceneObject* parent = Owner().Parent()) {
        float z = Owner().Position().z;
        for (size_t i = 0; i < parent->ChildCount() && !blocked; ++i) {
            engine::SceneObject& other = parent->Child(i);
            if (&other == &Owner() || !other.ActiveInHierarchy()) continue;
            engine::Vec3 p = other.Position();
            float ahead = p.z - z;
            blocked = p.x > kStartsOnMainRoadX && ahead > kTrafficBehind && ahead < kTrafficAhead;
        }
    }
    gameplay::BiPed* player = gameplay::BiPed::Instance();
    if (player && player->AreFeetWithinRegion(crossingLine - kCornerBeyondCrossing, cornerLine)) {
        hasStoppedAtCrossingForPlayerForTime += dt;
        blocked = blocked || hasStoppedAtCrossingForPlayerForTime < stopAtCrossingForPlayerForTime;
    }
    Game* game = Game::Instance();
    if (game && game->menuState() == MenuState::Gameplay && !blocked) m_hasDecidedToCrossCrossing = true;
}

void Car::Drive(const Stretch& stretch, const engine::Vec3& front, float dt) {
    float heading = Degrees(Owner().Forward());
    float path = Degrees(stretch.direction);
    engine::Vec3 normal = glm::cross(stretch.direction, engine::Vec3(0.0f, -1.0f, 0.0f));
    float off = glm::dot(engine::Vec3(front.x, 0.0f, front.z) - stretch.point, normal);
    float correction = std::clamp(kSteerPerUnitOff * off, -kMaxCorrection, kMaxCorrection);
    float steer = std::clamp(Wrap(heading - (path + correction)) / kFullLockDegrees, -1.0f, 1.0f);

    float target = 0.0f, drive = 0.0f, handbrake = 0.0f;
    bool queueing = stuckBehindCar && timeStuckBehindCar < kWaitBehindCar;
    if (isBehindPlayerCorpse || stretch.speed <= 0.0f || queueing) {
        handbrake = 1.0f;
    } else {
        // Full speed when lined up with the road, slower through a turn.
        float k = std::clamp((50.0f - std::abs(Wrap(heading - path))) / 45.0f, 0.0f, 1.0f);
        target = stretch.speed * (0.6f + 0.4f * k);
        drive = 0.5f + 0.5f * k;
    }
    float u = glm::length(m_controller->LateralVelocity());
    float throttle = drive * (target - u) * kThrottleGain;
    if (target > 2.0f && u < kStalledBelow) {
        timeStuckAtLowSpeed += dt;
        if (std::fmod(timeStuckAtLowSpeed, kPushCycle) > kPushCycle * 0.5f) {
            body->AddRelativeForce(engine::Vec3(0.0f, 0.0f, kPushForce));
            throttle = 1.0f;
        }
    } else {
        timeStuckAtLowSpeed = 0.0f;
    }
    m_controller->Move(steer, throttle, throttle, handbrake);
}

bool Car::ShouldRelease() const {
    Game* game = Game::Instance();
    if (game && game->levelBackAmount() >= kLevelAwayAmount) return true;
    engine::Vec3 p = Owner().Position();
    // A car below the ground has fallen off the roads, wherever it was: kept, it would fall for ever and never go
    // back to its pool, and every one left behind would cost its physics for the rest of the game.
    if (p.y < kReleaseBelow) return true;
    if (!isOnMainRoad) return false;
    return p.z > MainCamera::InstancePos().z + kReleaseBeyondCamera || capsizedTime > kReleaseCapsizedAfter ||
           timeStuckAtLowSpeed > kReleaseStalledAfter;
}

void Car::RunOverPlayer(const engine::Contact& contact) {
    if (contact.isTrigger) return;
    gameplay::BiPed* biped = gameplay::BiPed::Instance();
    if (!biped) return;
    // The player's figure, standing or fallen, whatever layer it is on: its own bodies say whose they are.
    const engine::Collider* touched = contact.otherCollider.Get();
    const auto* part = touched ? touched->Owner().GetComponentInParent<gameplay::CharacterRigidbody>() : nullptr;
    if (!part || part->biPed() != biped) return;
    if (touched && biped->ShouldCharacterDieIfColliderIsHitByCar(*touched) &&
        biped->FallOver(gameplay::BiPed::DeathType::HitByCar, nullptr)) {
        engine::Vec3 sum(0.0f);
        for (const engine::ContactPoint& p : contact.Points()) sum += p.point;
        if (contact.pointCount > 0) biped->wasHitByCarAtPoint = sum / static_cast<float>(contact.pointCount);
    }
    if (!biped->hasFallenOver()) return;
    // The car's blow, not the scripted fall, throws the figure.
    biped->ForAllBodies([](gameplay::CharacterRigidbody& b) { b.SetKinematic(false); });
    biped->accelerateForNextNumberOfFrames = 0;
}

void Car::OnContactStay(const engine::Contact& contact) {
    const engine::Collider* mine = contact.collider.Get();
    if (!mine || !mine->IsTrigger()) return;
    if (contact.otherTag == "Car" && contact.otherObject) {
        Car* other = contact.otherObject->GetComponentInParent<Car>();
        if (other && other != this) stuckBehindCar = other;
    } else if (contact.otherLayer == Layers::PlayerCorpse) {
        isBehindPlayerCorpse = true;
    }
}
