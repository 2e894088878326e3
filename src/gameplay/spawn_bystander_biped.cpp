#include "gameplay/spawn_bystander_biped.h"

#include "collection/catalogue/character_properties.h"
#include "collection/catalogue/character_slice_properties.h"
#include "engine/platform/log.h"
#include "engine/scene/asset_value.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "gameplay/biped.h"
#include "gameplay/figure.h"
#include "gameplay/figure_model.h"
#include "presentation/camera/main_camera.h"

namespace gameplay {

namespace {
// An onlooker dances only near the camera, which passes the nearest at about 8: a street holds a score of them, and
// a dancing figure costs the physics about as much as the player's own. Farther off it holds the pose it had, as it
// stood when built; the margin keeps one at the edge from waking and resting by turns.
constexpr float kWakeDistance = 16.0f;
constexpr float kRestMargin = 2.0f;
}  // namespace

void SpawnBystanderBiPed::Describe(engine::Type<SpawnBystanderBiPed>& type) {
    type.Field("characterToCreate", &SpawnBystanderBiPed::characterName)
        .Field("beFemale", &SpawnBystanderBiPed::beFemale)
        .Field("lookAtCamera", &SpawnBystanderBiPed::lookAtCamera)
        .Field("dancingTimerOffset", &SpawnBystanderBiPed::dancingTimerOffset)
        .Field("danceScale", &SpawnBystanderBiPed::danceScale)
        .Field("useCustomLayer", &SpawnBystanderBiPed::useCustomLayer);
}

SpawnBystanderBiPed::SpawnBystanderBiPed() = default;
SpawnBystanderBiPed::~SpawnBystanderBiPed() = default;

BiPed* SpawnBystanderBiPed::GetBiPed() const { return shown.figure() ? &shown.figure()->legs() : nullptr; }

void SpawnBystanderBiPed::LoadModels() const {
    const collection::CharacterProperties* c = ShownCharacter::Resolve(characterName, characterToCreate);
    if (!c) return;
    try {
        Figure::Load(c->legs, c->body, c->head, beFemale);
    } catch (const engine::AssetError&) {
        // Left out when it is built; it says so then.
    }
}

void SpawnBystanderBiPed::OnFrame() {
    characterToCreate = ShownCharacter::Resolve(characterName, characterToCreate);
    const collection::CharacterProperties* wanted = characterToCreate;
    if (shown.NeedsRebuild(wanted, beFemale)) {
        // Building a figure is the dearest thing a frame of the walk does: a chunk's onlookers take a frame each.
        if (wanted && s_lastBuildFrame == engine::Time::frameCount) return;
        DestoryCharacter();
        if (wanted) Build(*wanted);
    }
    Figure* f = shown.figure();
    if (!f) return;
    f->head().lookAtCamera = lookAtCamera;
    BiPed& legs = f->legs();
    legs.dancingTimerOffset = dancingTimerOffset;
    legs.danceScale = danceScale;
    // Moves with its object, as when the street is shifted back to the origin.
    shown.Follow(Owner().Position(), Owner().Rotation());
    float away = glm::length(MainCamera::InstancePos() - Owner().Position());
    if (away < kWakeDistance)
        f->SetResting(false);
    else if (away > kWakeDistance + kRestMargin)
        f->SetResting(true);
    f->FrameUpdate();
}

void SpawnBystanderBiPed::OnPhysicsStep() {
    // An onlooker walks by no button.
    if (Figure* f = shown.figure()) f->PhysicsStep(false);
}

void SpawnBystanderBiPed::OnDisable() { DestoryCharacter(); }
void SpawnBystanderBiPed::OnDestroy() { DestoryCharacter(); }

void SpawnBystanderBiPed::Build(const collection::CharacterProperties& character) {
    engine::Scene* scene = GetScene();
    if (!scene) return;
    s_lastBuildFrame = engine::Time::frameCount;
    // A character without all three of its slices stands nowhere; the street goes on without it.
    shown.Build(*scene, character, beFemale, CharacterType::Bystander, Owner().Position(), Owner().Rotation(),
                "An onlooker of", [this](CharacterSlice& s) {
                    if (useCustomLayer) s.overrideLayer = Owner().Layer();
                });
}

}  // namespace gameplay
