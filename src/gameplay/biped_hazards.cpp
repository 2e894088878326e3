// What the street's hazards ask of the figure: flames, and cars.

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "game/game.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"

namespace gameplay {

void BiPed::HitByFlames() { m_lastBurnedAtTime = Game::unscaledTime(); }

bool BiPed::ShouldCharacterDieIfColliderIsHitByCar(const engine::Collider& collider) const {
    const CharacterRigidbody* body = collider.Owner().GetComponentInParent<CharacterRigidbody>();
    return body && body->parentSlice == this;
}

bool BiPed::AreFeetWithinRegion(float min, float max) const {
    const Foot* front = inFrontFoot();
    const Foot* back = backFoot();
    if (!front || !back) return false;
    return front->tippyToePos().z > min && back->heelPos().z <= max;
}

}  // namespace gameplay
