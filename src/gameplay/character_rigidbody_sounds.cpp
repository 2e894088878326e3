// The knocks of a fallen figure: each part that hits the street or a wall near the camera makes a thump as loud
// as the blow.

#include <algorithm>
#include <cmath>

#include "engine/physics/contact.h"
#include "engine/scene/time.h"
#include "foundation/layers.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/character_slice.h"
#include "presentation/camera/main_camera.h"
#include "presentation/sound/sound_collection.h"

namespace gameplay {

namespace {
constexpr float kSilentBelow = 1.0f;         // Units/s of closing speed: a rolling corpse makes no noise.
constexpr float kFullAbove = 5.5f;           // Units/s beyond that at which the knock is at full volume.
constexpr float kQuietest = 0.1f;            // Knocks softer than this are left out.
constexpr float kHearingDistance = 5.0f;     // Units along the street from the camera.
constexpr float kLegsQuietAfterFall = 1.0f;  // Seconds: the feet hit the ground at once, under the death sting.
}  // namespace

float CharacterRigidbody::ImpactVolume(float speed) {
    float b = (speed - kSilentBelow) / kFullAbove;
    if (b < 0.0f) return 0.0f;
    float rest = 1.0f - std::min(b, 1.0f);
    return 1.0f - rest * rest;
}

void CharacterRigidbody::OnContactBegin(const engine::Contact& contact) {
    if (!Layers::IsWorldCollisionLayer(contact.otherLayer) && contact.otherLayer != Layers::Default) return;
    BiPed* figure = biPed();
    if (!figure || !figure->hasFallenOver() || figure->AreImpactSoundsMuted()) return;
    if (std::fabs(Position().z - MainCamera::InstancePos().z) >= kHearingDistance) return;
    if (parentSlice && parentSlice->type() == CharacterSlice::Type::Legs &&
        figure->unscaledTimeSinceDeath() <= kLegsQuietAfterFall)
        return;
    RandomSoundCollection* sounds = properties.impactSounds;
    if (!sounds && parentSlice) sounds = parentSlice->properties.impactSounds;
    float volume = ImpactVolume(glm::length(contact.relativeVelocity));
    if (volume > kQuietest) RandomSoundCollectionHelper::PlayNextSound(sounds, AudioMixerType::Foley, volume);
}

}  // namespace gameplay
