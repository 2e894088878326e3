/*
 * Turns a catalogue name into a character and keeps one whole figure of it in the scene. A caller
 * resolves the name, asks NeedsRebuild, then destroys and builds. Building runs in two halves, so
 * that the slices can be dressed after they exist but before they are created in the scene.
 */
#include "gameplay/shown_character.h"

#include "collection/catalogue/character_properties.h"
#include "collection/catalogue/character_slice_properties.h"
#include "engine/platform/log.h"
#include "engine/scene/asset_value.h"
#include "gameplay/biped.h"
#include "gameplay/figure.h"

namespace gameplay {

ShownCharacter::ShownCharacter() = default;
ShownCharacter::~ShownCharacter() = default;

const collection::CharacterProperties* ShownCharacter::Resolve(const std::string& name,
                                                               const collection::CharacterProperties* current) {
    if (name.empty()) return nullptr;
    if (current && current->name == name) return current;
    const int32_t count = collection::CharacterProperties::NumCharacters();
    for (int32_t i = 0; i < count; ++i) {
        const collection::CharacterProperties* c = collection::CharacterProperties::GetCharacterProperties(i);
        if (c && c->name == name) return c;
    }
    return nullptr;
}

// Characters are compared by pointer, so `wanted` must be the catalogue's own entry. A null
// `wanted` gives true while a figure is shown, so that it is taken down, and false once it is
// gone. A character that failed as male is still tried as female.
bool ShownCharacter::NeedsRebuild(const collection::CharacterProperties* wanted, bool female) const {
    if (!shown) return wanted && (wanted != failedCharacter || female != failedFemale);
    return shown->headProperties().characterProperties != wanted || shown->isFemale() != female;
}

std::array<CharacterSlice*, 3> ShownCharacter::Begin(const collection::CharacterProperties& character, bool female,
                                                     CharacterType type, const engine::Vec3& at,
                                                     const engine::Quat& facing) {
    shown = std::make_unique<Figure>(character.legs, character.body, character.head, female, type);
    builtAt = at;
    builtFacing = facing;
    return {&shown->legs(), &shown->body(), &shown->head()};
}

void ShownCharacter::Finish(engine::Scene& scene, const collection::CharacterProperties& character, bool female,
                            std::string_view who) {
    try {
        shown->Create(scene, builtAt, builtFacing);
    } catch (const engine::AssetError& e) {
        engine::Log::Warning("{} '{}' is left out: {}", who, character.name, e.what());
        // Remembering the failed pair keeps NeedsRebuild from asking for the same build, and the
        // same warning, on the next call.
        shown.reset();
        failedCharacter = &character;
        failedFemale = female;
    }
}

void ShownCharacter::Follow(const engine::Vec3& at, const engine::Quat& facing) {
    // These hold the last pose applied, so an object that stands still causes no rebase.
    if (!shown || (at == builtAt && facing == builtFacing)) return;
    builtAt = at;
    builtFacing = facing;
    shown->legs().RebaseWholeBody(at, facing);
}

void ShownCharacter::Destroy() {
    shown.reset();
    failedCharacter = nullptr;
}

}  // namespace gameplay
