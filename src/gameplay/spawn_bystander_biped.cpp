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

namespace gameplay {

namespace {
const collection::CharacterProperties* CharacterNamed(const std::string& name) {
    const int32_t count = collection::CharacterProperties::NumCharacters();
    for (int32_t i = 0; i < count; ++i) {
        const collection::CharacterProperties* c = collection::CharacterProperties::GetCharacterProperties(i);
        if (c && c->name == name) return c;
    }
    return nullptr;
}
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

BiPed* SpawnBystanderBiPed::GetBiPed() const { return shown ? &shown->legs() : nullptr; }

void SpawnBystanderBiPed::LoadModels() const {
    const collection::CharacterProperties* c = characterName.empty() ? nullptr : CharacterNamed(characterName);
    if (!c) return;
    const collection::CharacterSliceProperties* slices[] = {&c->legs, &c->body, &c->head};
    try {
        for (const collection::CharacterSliceProperties* s : slices) FigureModel::Load(s->GetPathToModelFile(beFemale));
    } catch (const engine::AssetError&) {
        // Left out when it is built; it says so then.
    }
}

void SpawnBystanderBiPed::ResolveName() {
    if (characterName.empty()) {
        characterToCreate = nullptr;
        return;
    }
    if (characterToCreate && characterToCreate->name == characterName) return;
    characterToCreate = CharacterNamed(characterName);
}

bool SpawnBystanderBiPed::NeedsRebuild(const collection::CharacterProperties* wanted) const {
    if (!shown) return wanted && (wanted != failedCharacter || beFemale != failedFemale);
    return shown->headProperties().characterProperties != wanted || shown->isFemale() != beFemale;
}

void SpawnBystanderBiPed::OnFrame() {
    ResolveName();
    const collection::CharacterProperties* wanted = characterToCreate;
    if (NeedsRebuild(wanted)) {
        // Building a figure is the dearest thing a frame of the walk does: a chunk's onlookers take a frame each.
        if (wanted && s_lastBuildFrame == engine::Time::frameCount) return;
        DestoryCharacter();
        if (wanted) Build(*wanted);
    }
    if (!shown) return;
    shown->head().lookAtCamera = lookAtCamera;
    BiPed& legs = shown->legs();
    legs.dancingTimerOffset = dancingTimerOffset;
    legs.danceScale = danceScale;
    FollowObject();
    shown->FrameUpdate();
}

void SpawnBystanderBiPed::OnPhysicsStep() {
    // An onlooker walks by no button.
    if (shown) shown->PhysicsStep(false);
}

void SpawnBystanderBiPed::OnDisable() { DestoryCharacter(); }
void SpawnBystanderBiPed::OnDestroy() { DestoryCharacter(); }

void SpawnBystanderBiPed::Build(const collection::CharacterProperties& character) {
    engine::Scene* scene = GetScene();
    if (!scene) return;
    s_lastBuildFrame = engine::Time::frameCount;
    shown =
        std::make_unique<Figure>(character.legs, character.body, character.head, beFemale, CharacterType::Bystander);
    if (useCustomLayer) {
        CharacterSlice* slices[] = {&shown->legs(), &shown->body(), &shown->head()};
        for (CharacterSlice* s : slices) s->overrideLayer = Owner().Layer();
    }
    builtAt = Owner().Position();
    builtFacing = Owner().Rotation();
    try {
        shown->Create(*scene, builtAt, builtFacing);
    } catch (const engine::AssetError& e) {
        // A character without all three of its slices stands nowhere; the street goes on without it.
        engine::Log::Warning("An onlooker of '{}' is left out: {}", character.name, e.what());
        shown.reset();
        failedCharacter = &character;
        failedFemale = beFemale;
    }
}

void SpawnBystanderBiPed::FollowObject() {
    const engine::Vec3 at = Owner().Position();
    const engine::Quat facing = Owner().Rotation();
    if (at == builtAt && facing == builtFacing) return;
    builtAt = at;
    builtFacing = facing;
    shown->legs().RebaseWholeBody(at, facing);
}

void SpawnBystanderBiPed::DestoryCharacter() {
    shown.reset();
    failedCharacter = nullptr;
}

}  // namespace gameplay
