#include "collection/vanto_character.h"

#include "collection/catalogue/character_slice_properties.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/layers.h"
#include "gameplay/biped.h"
#include "gameplay/figure.h"

void VantoCharacter::Describe(engine::Type<VantoCharacter>& type) {
    type.Field("characterToCreate", &VantoCharacter::characterName)
        .Field("lookAtCamera", &VantoCharacter::lookAtCamera)
        .Field("dancingTimerOffset", &VantoCharacter::dancingTimerOffset)
        .Field("beFemale", &VantoCharacter::beFemale)
        .Field("useCustomLayer", &VantoCharacter::useCustomLayer);
}

VantoCharacter::VantoCharacter() = default;
VantoCharacter::~VantoCharacter() = default;

void VantoCharacter::OnFrame() {
    // No name keeps the character a caller chose.
    if (!characterName.empty()) characterToCreate = gameplay::ShownCharacter::Resolve(characterName, characterToCreate);
    const collection::CharacterProperties* wanted = characterToCreate;
    if (shown.NeedsRebuild(wanted, beFemale)) {
        shown.Destroy();
        if (wanted) Build(*wanted);
    }
    gameplay::Figure* f = shown.figure();
    if (!f) return;
    f->head().lookAtCamera = lookAtCamera;
    f->legs().dancingTimerOffset = dancingTimerOffset;
    // Follows the object until the figure takes its first step.
    if (!f->legs().HasStartedStepping()) shown.Follow(Owner().Position(), Owner().Rotation());
    f->FrameUpdate();
}

void VantoCharacter::OnPhysicsStep() {
    // A figure on show walks by no button.
    if (gameplay::Figure* f = shown.figure()) f->PhysicsStep(false);
}

void VantoCharacter::OnDisable() { shown.Destroy(); }
void VantoCharacter::OnDestroy() { shown.Destroy(); }

void VantoCharacter::Build(const collection::CharacterProperties& character) {
    engine::Scene* scene = GetScene();
    if (!scene) return;
    // A character without all three of its slices is not shown at all, and not tried again until it changes.
    shown.Build(*scene, character, beFemale, gameplay::CharacterType::Chaser, Owner().Position(), Owner().Rotation(),
                "The showcase's figure of", [this](gameplay::CharacterSlice& s) {
                    if (useCustomLayer) s.overrideLayer = Layers::Default;
                    s.zoomedInAmount = 1.0f;
                });
}
