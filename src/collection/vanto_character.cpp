#include "collection/vanto_character.h"

#include "collection/catalogue/character_slice_properties.h"
#include "engine/platform/log.h"
#include "engine/scene/asset_value.h"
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

void VantoCharacter::ResolveName() {
    if (characterName.empty() || (characterToCreate && characterToCreate->name == characterName)) return;
    characterToCreate = nullptr;
    const int32_t count = collection::CharacterProperties::NumCharacters();
    for (int32_t i = 0; i < count && !characterToCreate; ++i) {
        const collection::CharacterProperties* c = collection::CharacterProperties::GetCharacterProperties(i);
        if (c && c->name == characterName) characterToCreate = c;
    }
}

bool VantoCharacter::NeedsRebuild(const collection::CharacterProperties* wanted) const {
    if (!shown) return wanted && (wanted != failedCharacter || beFemale != failedFemale);
    return shown->headProperties().characterProperties != wanted || shown->isFemale() != beFemale;
}

void VantoCharacter::OnFrame() {
    ResolveName();
    const collection::CharacterProperties* wanted = characterToCreate;
    if (NeedsRebuild(wanted)) {
        DestoryCharacter();
        if (!wanted) return;
        Build(*wanted);
        if (!shown) return;
    }
    if (!shown) return;
    shown->head().lookAtCamera = lookAtCamera;
    shown->legs().dancingTimerOffset = dancingTimerOffset;
    FollowObject();
    shown->FrameUpdate();
}

void VantoCharacter::OnPhysicsStep() {
    // A figure on show walks by no button.
    if (shown) shown->PhysicsStep(false);
}

void VantoCharacter::OnDisable() { DestoryCharacter(); }
void VantoCharacter::OnDestroy() { DestoryCharacter(); }

void VantoCharacter::Build(const collection::CharacterProperties& character) {
    engine::Scene* scene = GetScene();
    if (!scene) return;
    shown = std::make_unique<gameplay::Figure>(character.legs, character.body, character.head, beFemale,
                                               gameplay::CharacterType::Chaser);
    gameplay::CharacterSlice* slices[] = {&shown->legs(), &shown->body(), &shown->head()};
    for (gameplay::CharacterSlice* s : slices) {
        if (useCustomLayer) s->overrideLayer = Layers::Default;
        s->zoomedInAmount = 1.0f;
    }
    builtAt = Owner().Position();
    builtFacing = Owner().Rotation();
    try {
        shown->Create(*scene, builtAt, builtFacing);
    } catch (const engine::AssetError& e) {
        // A character without all three of its slices is not shown at all, and not tried again until it changes.
        engine::Log::Warning("The showcase shows nothing of '{}': {}", character.name, e.what());
        shown.reset();
        failedCharacter = &character;
        failedFemale = beFemale;
    }
}

void VantoCharacter::FollowObject() {
    const engine::Vec3 at = Owner().Position();
    const engine::Quat facing = Owner().Rotation();
    if (shown->legs().HasStartedStepping() || (at == builtAt && facing == builtFacing)) return;
    builtAt = at;
    builtFacing = facing;
    shown->legs().RebaseWholeBody(at, facing);
}

void VantoCharacter::DestoryCharacter() {
    shown.reset();
    failedCharacter = nullptr;
}
