#pragma once

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {
class RigidBody;
}
class CarController;

/// The driver of a traffic car. Cars come down the feeder road beside the street against the walking direction,
/// turn onto the cross road, wait at the halt line until the main road is clear and the player is off the
/// crossing (or has stood on it too long), cross, turn up the main road with the walker and are released once
/// they have left the play area. A car that hits the player's legs runs the player over.
///
/// The road system, in world units, with L the chunk length: for a front axle at z the crossing is the line
/// e = floor(z / L) * L + 8, and the corners turn about points 2 beyond it (m = e + 2).
class Car final : public engine::Component {
public:
    static constexpr float crossingHaltPosition = -4.0f;
    static constexpr float MainRoadXPos = 3.0f;
    static constexpr float TurningCircle = 2.0f;
    static constexpr float kFeederRoadX = -25.5f;

    static void Describe(engine::Type<Car>& type);

    /// Releases every car at once, last first.
    static void RemoveAllCars();

    bool hasDecidedToCrossCrossing() const { return m_hasDecidedToCrossCrossing; }
    bool isOnMainRoad = false;
    float stopAtCrossingForPlayerForTime = 5.0f;  ///< Longest wait, seconds, for a player standing on the crossing.
    float hasStoppedAtCrossingForPlayerForTime = 0.0f;
    engine::Ref<Car> stuckBehindCar;
    bool isBehindPlayerCorpse = false;
    float timeStuckAtLowSpeed = 0.0f;
    float timeStuckBehindCar = 0.0f;
    float capsizedTime = 0.0f;
    float nextRumbleTime = 0.0f;

    /// Where the car is heading this step: a point on the line it follows, the line's direction and its speed.
    struct Stretch {
        engine::Vec3 point{0.0f};
        engine::Vec3 direction{0.0f, 0.0f, 1.0f};
        float speed = 0.0f;
    };

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    void OnContactBegin(const engine::Contact& contact) override { RunOverPlayer(contact); }
    void OnContactStay(const engine::Contact& contact) override;

    void TrackTrouble(float dt);
    void Rumble(float dt);
    Stretch ChooseStretch(const engine::Vec3& front, float dt);
    void DecideToCross(float crossingLine, float cornerLine, float dt);
    void Drive(const Stretch& stretch, const engine::Vec3& front, float dt);
    bool ShouldRelease() const;
    void RunOverPlayer(const engine::Contact& contact);

    engine::Ref<engine::RigidBody> body;
    engine::Ref<CarController> m_controller;
    bool m_hasDecidedToCrossCrossing = false;
};
