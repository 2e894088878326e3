/*
 * Places level props relative to the player's figure, or holds, throws or switches them off. The
 * followers look the figure up afresh through `BiPed::Instance()` and keep no pointer to it, so
 * they stay put while there is none. Two others act through a rigid body and leave the object to
 * the physics once their part is over.
 */
#include "level/obstacles/player_relative_props.h"

#include <algorithm>

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/game.h"
#include "gameplay/biped.h"

void KeepAboveInFrontFoot::Describe(engine::Type<KeepAboveInFrontFoot>& type) {
    type.Field("heightAboveFoot", &KeepAboveInFrontFoot::heightAboveFoot);
}

void KeepAboveInFrontFoot::Follow() {
    gameplay::BiPed* biped = gameplay::BiPed::Instance();
    gameplay::Foot* front = biped ? biped->inFrontFoot() : nullptr;
    if (front) Owner().SetPosition(front->currentBasePosition() + engine::Vec3(0.0f, heightAboveFoot, 0.0f));
}

void KeepAbovePlayersHead::Describe(engine::Type<KeepAbovePlayersHead>& type) {
    type.Field("heightAboveHead", &KeepAbovePlayersHead::heightAboveHead);
}

void KeepAbovePlayersHead::OnFrame() {
    if (gameplay::BiPed* biped = gameplay::BiPed::Instance())
        Owner().SetPosition(biped->headCenter() + engine::Vec3(0.0f, heightAboveHead, 0.0f));
}

void KeepAtHeight::Describe(engine::Type<KeepAtHeight>& type) {
    type.Field("y", &KeepAtHeight::y).Field("amount", &KeepAtHeight::amount);
}

void KeepAtHeight::OnPhysicsStep() { (void)Owner().Position(); }

void KeepKinematicUntilPlayerMoves::Describe(engine::Type<KeepKinematicUntilPlayerMoves>& type) {
    type.Field("moveDownAmount", &KeepKinematicUntilPlayerMoves::moveDownAmount)
        .Field("moveDownOverTime", &KeepKinematicUntilPlayerMoves::moveDownOverTime);
}

void KeepKinematicUntilPlayerMoves::OnStart() {
    body = GetComponent<engine::RigidBody>();
    if (body) body->SetIsKinematic(true);
    // Taken before the object is raised, as this is where the descent ends.
    startingPosition = Owner().Position();
    Owner().SetPosition(startingPosition + engine::Vec3(0.0f, moveDownAmount, 0.0f));
}

void KeepKinematicUntilPlayerMoves::OnPhysicsStep() {
    if (timeSinceStartedMoving < 0.0f) {
        Game* game = Game::Instance();
        if (game && game->HasPlayerStartedStepping()) timeSinceStartedMoving = 0.0f;
    }
    if (timeSinceStartedMoving >= 0.0f) timeSinceStartedMoving += engine::Time::deltaTime;
    // The clock waits at -1, below a descent time of 0 or more, so the body stays kinematic until
    // the first step.
    bool kinematic = timeSinceStartedMoving < moveDownOverTime;
    if (!body) return;
    body->SetIsKinematic(kinematic);
    if (!kinematic) return;
    // Runs from 1 (still raised) to 0 (down), and stays 1 while the player has not stepped.
    float t = moveDownOverTime != 0.0f
                  ? std::clamp((timeSinceStartedMoving - moveDownOverTime) / (0.0f - moveDownOverTime), 0.0f, 1.0f)
                  : 0.0f;
    // With a descent time of 2, one second in gives t = (1 - 2) / (0 - 2) = 0.5. The position is
    // worked out from `startingPosition` each step, so no error adds up.
    body->MovePosition(startingPosition + engine::Vec3(0.0f, Game::GetDistanceForTimeHalf(t) * moveDownAmount, 0.0f));
}

void LaunchAtPlayer::Describe(engine::Type<LaunchAtPlayer>& type) { type.Field("force", &LaunchAtPlayer::force); }

void LaunchAtPlayer::OnEnable() {
    if (!rb) rb = GetComponent<engine::RigidBody>();
    gameplay::BiPed* biped = gameplay::BiPed::Instance();
    // Without a figure this returns before gravity is switched off, so the body keeps the setting
    // it had.
    if (!rb || !biped) return;
    rb->SetUseGravity(false);
    engine::Vec3 toHead = biped->headCenter() - Owner().Position();
    float length = glm::length(toHead);
    // Unit length, so the throw is equally strong at any distance; an object already at the head
    // has no direction to go and gets a zero impulse.
    engine::Vec3 direction = length > 0.00001f ? toHead / length : engine::Vec3(0.0f);
    rb->AddForce(direction * force, engine::ForceMode::Impulse);
}

void LaunchAtPlayer::OnContactBegin(const engine::Contact&) {
    if (rb) rb->SetUseGravity(true);
}

void ChanceToDisable::Describe(engine::Type<ChanceToDisable>& type) { type.Field("chance", &ChanceToDisable::chance); }

void ChanceToDisable::OnStart() {
    float draw = engine::Random::Value();
    // The second test makes a chance of 1 certain even if the draw is exactly 1.
    if (draw < chance || chance >= 1.0f) Owner().SetActive(false);
}
