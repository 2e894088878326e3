// What the street's hazards ask of the figure: flames, and cars.

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "foundation/game_clock.h"
#include "game/world/global_references.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"

namespace gameplay {

// The first flame leaves a few body parts smoking.
void BiPed::HitByFlames() {
    constexpr float kSmokingShare = 0.175f;
    // Refreshed on every hit, ahead of the early return, so timeSinceBurned() counts from the
    // latest flame although the smoke is attached only once.
    m_lastBurnedAtTime = GameClock::Now();
    if (hasAttachedBurnedFX) return;
    hasAttachedBurnedFX = true;
    GlobalReferences* refs = GlobalReferences::Instance();
    engine::Template* smoke = refs ? refs->lavaBurnedPlayerPfx : nullptr;
    ForAllBodies([&](CharacterRigidbody& body) {
        // Each body draws its own chance, so the number of smoking parts varies from fall to fall
        // and can be zero.
        if (engine::Random::Value() < kSmokingShare) SpawnDeathEffect(smoke, body.Position(), &body.Owner());
    });
}

float BiPed::timeSinceBurned() const { return GameClock::Now() - m_lastBurnedAtTime; }

float BiPed::TimeSinceMonsterCollision() const { return GameClock::Now() - lastMonsterCollision; }

bool BiPed::ShouldCharacterDieIfColliderIsHitByCar(const engine::Collider& collider) const {
    const CharacterRigidbody* body = collider.Owner().GetComponentInParent<CharacterRigidbody>();
    // A collider with no CharacterRigidbody at or above it, or one belonging to another figure,
    // gives false.
    return body && body->parentSlice == this;
}

bool BiPed::AreFeetWithinRegion(float min, float max) const {
    const Foot* front = inFrontFoot();
    const Foot* back = backFoot();
    if (!front || !back) return false;
    // This tests overlap along z, not containment: with min 2 and max 3, front toes at 5 and a
    // back heel at 1 still give true.
    return front->tippyToePos().z > min && back->heelPos().z <= max;
}

}  // namespace gameplay
