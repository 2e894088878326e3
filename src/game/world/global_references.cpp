/*
 * Holds the table of shared prefabs, sounds, meshes, materials, colours and tuning values, and
 * derives further assets from it. `Describe` binds the table's fields to names, and `Instance`
 * loads the table on first need, sorts the characters by rarity and falls back on an empty table
 * if there is none to load. Tinted materials, colour textures and cutout copies are made on first
 * request, then kept by the table and shared by later callers. The mixer code combines the saved
 * settings, the pause and the callers' wishes into two volumes, and remembers the music level so
 * that it survives a mute.
 */
#include "game/world/global_references.h"

#include <cmath>

#include "collection/catalogue/character_slice_properties.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "foundation/debug_options.h"
#include "foundation/inventory.h"
#include "foundation/layers.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "presentation/sound/sound_collection.h"
#include "ui/text/pcf_font.h"

namespace {

// Also serves as a threshold: `UpdateMixerVolumes` takes a music level for a real one only if it
// lies above this.
constexpr float kSilent = -80.0f;  // Decibels: the mixer's floor.
constexpr const char* kResourcePath = "GlobalReferences";

// The two tables are held in different ways: `loaded` refers to what the resource loader returned,
// while `empty` is owned here.
struct Held {
    engine::Ref<GlobalReferences> loaded;
    std::unique_ptr<GlobalReferences> empty;  ///< Stands in when the table is missing, so callers never get none.
};

Held& TheHeld() {
    // Built on the first call, so it is ready even if another static object asks for the table
    // during start-up.
    static Held held;
    return held;
}

// Tells the layers drawn with world materials from the rest. Negative numbers are refused first,
// so they cannot match a layer constant that is itself negative.
bool IsWorldLayer(int32_t layer) {
    return layer >= 0 && (layer == Layers::World || layer == Layers::Ground || layer == Layers::UI_World3D);
}

/// A copy of `source` (or a plain material without one) under its own name, to be tinted or masked on its own.
std::unique_ptr<engine::Material> MakeNamedCopy(const engine::Material* source, const std::string& name) {
    // The source stays as it is; tinting the result does not change other users of the source.
    std::unique_ptr<engine::Material> copy = source ? source->Copy() : engine::MakeAsset<engine::Material>();
    copy->SetName(name);
    return copy;
}

/// A single pixel of one colour, for materials that read their colour from a texture.
std::unique_ptr<engine::Texture> MakeColorTexture(const engine::Color& color, const std::string& name) {
    engine::Image pixel(1, 1);
    uint8_t* rgba = pixel.Pixel(0, 0);
    const float channels[] = {color.r, color.g, color.b, color.a};
    // Clamping comes before the cast, which would otherwise wrap: a channel of 2.0 would give 510
    // and end up as 254 instead of 255. A channel of 0.2 becomes 51.
    for (int i = 0; i < 4; ++i) rgba[i] = static_cast<uint8_t>(Utils::RoundToInt(Utils::Clamp01(channels[i]) * 255.0f));
    auto texture = engine::MakeAsset<engine::Texture>(std::move(pixel));
    texture->SetName(name);
    return texture;
}

engine::AudioMixer& Mixer() { return engine::Engine::Instance().Audio().Mixer(); }
// A mixer without this parameter reads as 0 decibels, which is full level and not silence.
float MixerMusicVolume() { return Mixer().GetFloat("MusicVol").value_or(0.0f); }
void SetMixerVolumes(float musicDecibels, float sfxDecibels) {
    Mixer().SetFloat("MusicVol", musicDecibels);
    Mixer().SetFloat("SFXVol", sfxDecibels);
}
// A missing material is passed over, but a null mask is handed on as it is.
void SetCuttoutMask(engine::Material* material, engine::Texture* mask) {
    if (material) material->SetTexture("_CuttoutMask", mask);
}

}  // namespace

// Binds the members to the names under which the type system knows them. The name is a separate
// string, so renaming a member does not rename the field, and a new member stays unknown to the
// type system until it is added here. State built while the game runs, such as the colour caches,
// the cutout pairs and the rarity groups, is left out on purpose of that split: it is filled by
// the methods below.
void GlobalReferences::Describe(engine::Type<GlobalReferences>& type) {
    type.Field("vantoHolidayEntrancePrefab", &GlobalReferences::vantoHolidayEntrancePrefab)
        .Field("VantoNewWorldEntrancePrefab", &GlobalReferences::VantoNewWorldEntrancePrefab)
        .Field("missionStandPrefab", &GlobalReferences::missionStandPrefab)
        .Field("presentCollectParticle", &GlobalReferences::presentCollectParticle)
        .Field("lavaBurnedPlayerPfx", &GlobalReferences::lavaBurnedPlayerPfx)
        .Field("CoffeeCollectParticle", &GlobalReferences::CoffeeCollectParticle)
        .Field("ExplosionParticle", &GlobalReferences::ExplosionParticle)
        .Field("stretchFootFeedback", &GlobalReferences::stretchFootFeedback)
        .Field("crackStepRingEffect", &GlobalReferences::crackStepRingEffect)
        .Field("defaultBiPedPrefab", &GlobalReferences::defaultBiPedPrefab)
        .Field("maleCharacter", &GlobalReferences::maleCharacter)
        .Field("femaleCharacter", &GlobalReferences::femaleCharacter)
        .Field("monsterDeathPrefab", &GlobalReferences::monsterDeathPrefab)
        .Field("timedPavementObject", &GlobalReferences::timedPavementObject)
        .Field("tabletFovScale", &GlobalReferences::tabletFovScale)
        .Field("tabletUIScale", &GlobalReferences::tabletUIScale)
        .Field("tvFovScale", &GlobalReferences::tvFovScale)
        .Field("tvUIScale", &GlobalReferences::tvUIScale)
        .Field("buttonDownSound", &GlobalReferences::buttonDownSound)
        .Field("buttonUpSound", &GlobalReferences::buttonUpSound)
        .Field("buttonPressedSound", &GlobalReferences::buttonPressedSound)
        .Field("tntBuzz", &GlobalReferences::tntBuzz)
        .Field("rewindSound", &GlobalReferences::rewindSound)
        .Field("reviveCountDownSound", &GlobalReferences::reviveCountDownSound)
        .Field("uiCameraWooshLeft", &GlobalReferences::uiCameraWooshLeft)
        .Field("uiCameraWooshRight", &GlobalReferences::uiCameraWooshRight)
        .Field("VantoMoxbellow_victory", &GlobalReferences::VantoMoxbellow_victory)
        .Field("VantoMoxbellow_collect", &GlobalReferences::VantoMoxbellow_collect)
        .Field("VantoMoxbellow_exchange", &GlobalReferences::VantoMoxbellow_exchange)
        .Field("presentCollectSounds", &GlobalReferences::presentCollectSounds)
        .Field("presentDepositSounds", &GlobalReferences::presentDepositSounds)
        .Field("lavaSinkSounds", &GlobalReferences::lavaSinkSounds)
        .Field("webStuckSounds", &GlobalReferences::webStuckSounds)
        .Field("webUnstuckSounds", &GlobalReferences::webUnstuckSounds)
        .Field("UIStateReleased", &GlobalReferences::UIStateReleased)
        .Field("UIStatePressed", &GlobalReferences::UIStatePressed)
        .Field("UIStateDisabled", &GlobalReferences::UIStateDisabled)
        .Field("DefaultLocalPlayerIcon", &GlobalReferences::DefaultLocalPlayerIcon)
        .Field("DefaultOpponentPlayerIcon", &GlobalReferences::DefaultOpponentPlayerIcon)
        .Field("UIButtonLeft", &GlobalReferences::UIButtonLeft)
        .Field("UIButtonMiddle", &GlobalReferences::UIButtonMiddle)
        .Field("UIButtonRight", &GlobalReferences::UIButtonRight)
        .Field("UIButtonBorderLeft", &GlobalReferences::UIButtonBorderLeft)
        .Field("UIButtonBorderMiddle", &GlobalReferences::UIButtonBorderMiddle)
        .Field("UIButtonBorderRight", &GlobalReferences::UIButtonBorderRight)
        .Field("UIButtonPlayIcon", &GlobalReferences::UIButtonPlayIcon)
        .Field("UIButtonShopIcon", &GlobalReferences::UIButtonShopIcon)
        .Field("UIButtonAchievementIcon", &GlobalReferences::UIButtonAchievementIcon)
        .Field("UIButtonUploadIcon", &GlobalReferences::UIButtonUploadIcon)
        .Field("UIButtonLockedIcon", &GlobalReferences::UIButtonLockedIcon)
        .Field("UIButtonSettingsIcon", &GlobalReferences::UIButtonSettingsIcon)
        .Field("UIButtonTVOSPlay", &GlobalReferences::UIButtonTVOSPlay)
        .Field("UIButtonTVOSMenu", &GlobalReferences::UIButtonTVOSMenu)
        .Field("UIButtonTickIcon", &GlobalReferences::UIButtonTickIcon)
        .Field("UIButtonPickMalesIcon", &GlobalReferences::UIButtonPickMalesIcon)
        .Field("UIButtonPickFemalesIcon", &GlobalReferences::UIButtonPickFemalesIcon)
        .Field("UIButtonToggleOffMark", &GlobalReferences::UIButtonToggleOffMark)
        .Field("VantoUIButtonIconAdForGacha", &GlobalReferences::VantoUIButtonIconAdForGacha)
        .Field("VantoUIButtonIconCoinForCharacter", &GlobalReferences::VantoUIButtonIconCoinForCharacter)
        .Field("VantoUIButtonIconAdForDoubleCoins", &GlobalReferences::VantoUIButtonIconAdForDoubleCoins)
        .Field("VantoUIButtonIconAdForCoins", &GlobalReferences::VantoUIButtonIconAdForCoins)
        .Field("VantoZanmoorLogo_en", &GlobalReferences::VantoZanmoorLogo_en)
        .Field("VantoZanmoorLogo_cn", &GlobalReferences::VantoZanmoorLogo_cn)
        .Field("VantoZanmoorLogo_tw", &GlobalReferences::VantoZanmoorLogo_tw)
        .Field("VantoUIButtonIconPresent", &GlobalReferences::VantoUIButtonIconPresent)
        .Field("VantoReplayKitOn", &GlobalReferences::VantoReplayKitOn)
        .Field("VantoReplayKitOff", &GlobalReferences::VantoReplayKitOff)
        .Field("VantoActivityCharacterSelect", &GlobalReferences::VantoActivityCharacterSelect)
        .Field("VantoActivityPresentSingle", &GlobalReferences::VantoActivityPresentSingle)
        .Field("VantoUIButtonIconAdForRevive", &GlobalReferences::VantoUIButtonIconAdForRevive)
        .Field("VantoUIButtonIconAdForPresent", &GlobalReferences::VantoUIButtonIconAdForPresent)
        .Field("VantoUIButtonIconWinAPrize", &GlobalReferences::VantoUIButtonIconWinAPrize)
        .Field("VantoUIButtonIconBackRight", &GlobalReferences::VantoUIButtonIconBackRight)
        .Field("CoinMesh", &GlobalReferences::CoinMesh)
        .Field("CoinBagMesh", &GlobalReferences::CoinBagMesh)
        .Field("CoffeeMesh", &GlobalReferences::CoffeeMesh)
        .Field("PresentMesh", &GlobalReferences::PresentMesh)
        .Field("VantoMissionMesh", &GlobalReferences::VantoMissionMesh)
        .Field("CubeMesh", &GlobalReferences::CubeMesh)
        .Field("FootStepEffectMesh", &GlobalReferences::FootStepEffectMesh)
        .Field("headIconMesh", &GlobalReferences::headIconMesh)
        .Field("bodyIconMesh", &GlobalReferences::bodyIconMesh)
        .Field("legsIconMesh", &GlobalReferences::legsIconMesh)
        .Field("SnowMesh", &GlobalReferences::SnowMesh)
        .Field("PavementMesh", &GlobalReferences::PavementMesh)
        .Field("subtractColourMaterial", &GlobalReferences::subtractColourMaterial)
        .Field("footEffectMaterial", &GlobalReferences::footEffectMaterial)
        .Field("CoinMaterial", &GlobalReferences::CoinMaterial)
        .Field("CoinFlybackMaterial", &GlobalReferences::CoinFlybackMaterial)
        .Field("tvOSPlayButtonMaterial", &GlobalReferences::tvOSPlayButtonMaterial)
        .Field("defaultMaterial", &GlobalReferences::defaultMaterial)
        .Field("defaultWorldMaterial", &GlobalReferences::defaultWorldMaterial)
        .Field("defaultWorldMaterialVertexColoured", &GlobalReferences::defaultWorldMaterialVertexColoured)
        .Field("centerCutoutShader", &GlobalReferences::centerCutoutShader)
        .Field("levelMaterial", &GlobalReferences::levelMaterial)
        .Field("levelMaterial_WindowReflection", &GlobalReferences::levelMaterial_WindowReflection)
        .Field("characterMaterial", &GlobalReferences::characterMaterial)
        .Field("lockedCharacterMaterial", &GlobalReferences::lockedCharacterMaterial)
        .Field("flybackCharacterMaterial", &GlobalReferences::flybackCharacterMaterial)
        .Field("headTilingIconMaterial", &GlobalReferences::headTilingIconMaterial)
        .Field("bodyTilingIconMaterial", &GlobalReferences::bodyTilingIconMaterial)
        .Field("legsTilingIconMaterial", &GlobalReferences::legsTilingIconMaterial)
        .Field("webMaterial", &GlobalReferences::webMaterial)
        .Field("skyboxMaterial", &GlobalReferences::skyboxMaterial)
        .Field("cuttoutCircleMaskMaterial", &GlobalReferences::cuttoutCircleMaskMaterial)
        .Field("carPhysicsMaterial", &GlobalReferences::carPhysicsMaterial)
        .Field("cuttoutCircleMask", &GlobalReferences::cuttoutCircleMask)
        .Field("blankTexture", &GlobalReferences::blankTexture)
        .Field("ditherTexture", &GlobalReferences::ditherTexture)
        .Field("PresentShadowColors", &GlobalReferences::PresentShadowColors)
        .Field("FootStepEffectColour", &GlobalReferences::FootStepEffectColour)
        .Field("VantoActivityMissionMeshShadow", &GlobalReferences::VantoActivityMissionMeshShadow)
        .Field("VantoActivityCrackColor", &GlobalReferences::VantoActivityCrackColor)
        .Field("VantoActivityCrackLightColor", &GlobalReferences::VantoActivityCrackLightColor)
        .Field("VantoActivityCrack", &GlobalReferences::VantoActivityCrack)
        .Field("VantoActivityCostumeColor", &GlobalReferences::VantoActivityCostumeColor)
        .Field("defaultButtonColour", &GlobalReferences::defaultButtonColour)
        .Field("defaultButtonBorderColour", &GlobalReferences::defaultButtonBorderColour)
        .Field("disabledButtonColour", &GlobalReferences::disabledButtonColour)
        .Field("disabledButtonBorderColour", &GlobalReferences::disabledButtonBorderColour)
        .Field("flashingButtonBorderColor", &GlobalReferences::flashingButtonBorderColor)
        .Field("coinCounterTextInsideColor", &GlobalReferences::coinCounterTextInsideColor)
        .Field("coinCounterTextOutsideColor", &GlobalReferences::coinCounterTextOutsideColor)
        .Field("defaultTextOutline", &GlobalReferences::defaultTextOutline)
        .Field("localPlayerTextColor", &GlobalReferences::localPlayerTextColor)
        .Field("opponentPlayerTextColor", &GlobalReferences::opponentPlayerTextColor)
        .Field("VantoHolidayMainColor", &GlobalReferences::VantoHolidayMainColor)
        .Field("VantoHolidayBorderColor", &GlobalReferences::VantoHolidayBorderColor)
        .Field("VantoWatchAdButtonMainColor", &GlobalReferences::VantoWatchAdButtonMainColor)
        .Field("VantoActivityButtonMainColor", &GlobalReferences::VantoActivityButtonMainColor)
        .Field("VantoHolidayButtonMainColor", &GlobalReferences::VantoHolidayButtonMainColor)
        .Field("sfxMixerGroup", &GlobalReferences::sfxMixerGroup)
        .Field("musicMixer", &GlobalReferences::musicMixer)
        .Field("maleCostumes", &GlobalReferences::maleCostumes)
        .Field("femaleCostumes", &GlobalReferences::femaleCostumes)
        .Field("femaleNamePrefixes", &GlobalReferences::femaleNamePrefixes)
        .Field("maleNamePrefixes", &GlobalReferences::maleNamePrefixes)
        .Field("nameSuffixes", &GlobalReferences::nameSuffixes)
        .Field("timedPaverShakeCurve", &GlobalReferences::timedPaverShakeCurve)
        .Field("timedPaverTimeToCollapse", &GlobalReferences::timedPaverTimeToCollapse)
        .Field("timedPaverShakeAmount", &GlobalReferences::timedPaverShakeAmount)
        .Field("timedPaverFallSpeed", &GlobalReferences::timedPaverFallSpeed)
        .Field("timedPaverTimeToOffsetSound", &GlobalReferences::timedPaverTimeToOffsetSound)
        .Field("deathForce", &GlobalReferences::deathForce)
        .Field("playerFactor", &GlobalReferences::playerFactor)
        .Field("monsterFactor", &GlobalReferences::monsterFactor)
        .Field("webStickWobble", &GlobalReferences::webStickWobble);
}

// Returns a table in every case, so callers need no null test for the table itself, though its
// members may still be null. While loading fails each call tries again, and a table that loads
// later replaces the empty one; a pointer kept from before would still lead to the empty one.
GlobalReferences* GlobalReferences::Instance() {
    Held& held = TheHeld();
    if (GlobalReferences* refs = held.loaded.Get()) return refs;
    if (GlobalReferences* refs = engine::Resources::Load<GlobalReferences>(kResourcePath)) {
        // Stored before the rarities are sorted, so that a call to `Instance` made during that
        // work finds this table and does not load it again.
        held.loaded = refs;
        refs->RestoreCharactersRarities();
        return refs;
    }
    if (!held.empty) {
        engine::Log::Error("GlobalReferences -> Instance: no table at '{}'; playing with an empty one", kResourcePath);
        held.empty = engine::MakeAsset<GlobalReferences>();
    }
    return held.empty.get();
}

// Packs a colour into one number, red in the lowest byte and alpha in the highest: opaque red
// gives 0xFF0000FF, or 4278190335. Colours that round to the same four bytes share a key and
// therefore a cached asset. Channels outside 0 to 1 are clamped, so they cannot spill into a
// neighbouring byte.
uint32_t GlobalReferences::ColorKey(const engine::Color& color) {
    auto byte = [](float channel) {
        // The unsigned type matters for alpha: 255 shifted up by 24 bits does not fit a signed
        // 32-bit number.
        return static_cast<uint32_t>(Utils::RoundToInt(Utils::Clamp01(channel) * 255.0f));
    };
    return byte(color.r) | byte(color.g) << 8 | byte(color.b) << 16 | byte(color.a) << 24;
}

// The table owns the material and gives the same one to everybody who asks for that colour, so a
// change made by one caller shows for all of them.
MaterialAsset* GlobalReferences::GetMaterialForColor(const engine::Color& color) {
    uint32_t key = ColorKey(color);
    // The lookup creates an empty slot for a new key; filling it through this reference puts the
    // material straight into the cache.
    std::unique_ptr<MaterialAsset>& material = materialColors[key];
    if (!material) {
        // Without the vertex coloured material in the table a plain one is made and tinted
        // instead, so the result is not null.
        material = MakeNamedCopy(defaultWorldMaterialVertexColoured, "DefaultColor_" + std::to_string(key));
        material->SetColor("_Color", color);
    }
    return material.get();
}

// Works like `GetMaterialForColor`, with the same key but a cache of its own. The single pixel is
// owned by the table, so callers must not free it.
TextureAsset* GlobalReferences::GetTextureForColor(const engine::Color& color) {
    uint32_t key = ColorKey(color);
    std::unique_ptr<TextureAsset>& texture = textureColors[key];
    if (!texture) texture = MakeColorTexture(color, "ColorTexture_" + std::to_string(key));
    return texture.get();
}

MaterialAsset* GlobalReferences::GetDefaultMaterialForLayer(int32_t layer) {
    // Needs no null test, as `Instance` falls back on the empty table. The material itself can
    // still be null there.
    GlobalReferences* refs = Instance();
    return IsWorldLayer(layer) ? refs->defaultWorldMaterial : refs->defaultMaterial;
}

// Uses the same split of layers as `GetDefaultMaterialForLayer`, so text and shapes on one layer
// agree; world layers get the font's flyback material.
MaterialAsset* GlobalReferences::GetDefaultFontMaterialForLayer(int32_t layer) {
    PCFFont& font = PCFFont::Instance();
    return IsWorldLayer(layer) ? font.sharedMaterial_Flyback() : font.sharedMaterial();
}

// Leaves `source` untouched and gives the copy to the caller. Both steps are optional: without the
// cutout material the copy keeps its own shader, and without the dither texture that slot is not
// set.
std::unique_ptr<MaterialAsset> GlobalReferences::CopyOntoCenterCutoutShader(const MaterialAsset& source) const {
    std::unique_ptr<MaterialAsset> copy = source.Copy();
    if (centerCutoutShader) {
        copy->SetShader(centerCutoutShader->Shader());
        // The keywords are added to those the copy already has; none is switched off.
        for (const std::string& keyword : centerCutoutShader->Keywords()) copy->EnableKeyword(keyword);
    }
    if (ditherTexture) copy->SetTexture("_DitherTex", ditherTexture);
    return copy;
}

// Finds or makes the cutout twin of a material. The match is by pointer and on the original alone,
// so passing in a twin would produce a cutout of the cutout. Null in gives null out.
MaterialAsset* GlobalReferences::GetCuttoutVersionOfMaterial(MaterialAsset* material) {
    if (!material) return nullptr;
    for (const CuttoutMaterial& pair : cuttoutMaterials)
        if (pair.originalMaterial == material) return pair.newMaterial;
    // The copy goes into the owning list first, and the pair then notes its bare address. That
    // address stays good as the list grows, because growing moves the owning pointers and not the
    // materials.
    cuttoutCopies.push_back(CopyOntoCenterCutoutShader(*material));
    cuttoutCopies.back()->SetName(material->Name() + "_Cuttout");
    cuttoutMaterials.push_back({material, cuttoutCopies.back().get()});
    return cuttoutMaterials.back().newMaterial;
}

// Reaches the twins made so far. One made afterwards is not given this mask until the next call,
// so make the twins first.
void GlobalReferences::SetCuttoutTexture(TextureAsset* texture) {
    for (const CuttoutMaterial& pair : cuttoutMaterials) SetCuttoutMask(pair.newMaterial, texture);
}

// Slices are numbered from the ground up: 0 legs, 1 body, 2 head. Any other number gives null, as
// does a material missing from the table.
MaterialAsset* GlobalReferences::GetTilingMaterialForSliceType(int32_t type) const {
    const MaterialAsset* bySlice[] = {legsTilingIconMaterial, bodyTilingIconMaterial, headTilingIconMaterial};
    return type >= 0 && type < 3 ? const_cast<MaterialAsset*>(bySlice[type]) : nullptr;
}

// Must keep the same order of slices as `GetTilingMaterialForSliceType`, or an icon's mesh and
// material would belong to different parts.
MeshAsset* GlobalReferences::GetIconMeshForSliceType(int32_t type) const {
    const MeshAsset* bySlice[] = {legsIconMesh, bodyIconMesh, headIconMesh};
    return type >= 0 && type < 3 ? const_cast<MeshAsset*>(bySlice[type]) : nullptr;
}

// One byte holds two choices: the lowest bit picks the list, odd for female, and the rest is the
// place in it. So 7 is the female name at 3 and 6 the male name at 3. Each list can be reached up
// to place 127; a place past its end is left to `GetElementOrDefault`.
std::string GlobalReferences::GetFirstName(uint8_t firstNameIndex) const {
    const std::vector<std::string>& names = (firstNameIndex & 1) ? femaleNamePrefixes : maleNamePrefixes;
    return Utils::GetElementOrDefault(names, firstNameIndex / 2);
}

// Here the whole byte is the place, so up to 256 suffixes can be reached.
std::string GlobalReferences::GetLastName(uint8_t lastNameIndex) const {
    return Utils::GetElementOrDefault(nameSuffixes, lastNameIndex);
}

// Works from its inputs alone and touches neither mixer nor settings. `forceNoSounds` silences
// both channels and `forceNoMusic` just the music; a pause silences the effects but lets the music
// play on. With nothing muted and an original level of -6, the result is -6 for music and 0 for
// effects.
GlobalReferences::MixerVolumes GlobalReferences::ChooseMixerVolumes(const MixerInputs& in) {
    MixerVolumes v;
    // The saved volumes are switches: any value but 0 plays at the mixer's authored level.
    if (in.forceNoSounds || in.forceNoMusic || in.savedMusicVolume == 0)
        v.music = kSilent;
    else
        v.music = in.allowMusic ? in.originalMusicVol : kSilent;
    if (in.forceNoSounds || in.savedSfxVolume == 0)
        v.sfx = kSilent;
    else
        v.sfx = in.paused ? kSilent : 0.0f;
    return v;
}

// Brings the mixer in line with the present state. It has to be called again after a change of
// settings or of the pause, as nothing here watches for one.
void GlobalReferences::UpdateMixerVolumes(bool forceNoSounds, bool forceNoMusic) {
    float music = MixerMusicVolume();
    // Keeps a mute from wiping out the level to return to. From -6 the level is remembered and a
    // mute writes -80; the next call reads -80, leaves -6 in place and can write it back when the
    // music returns.
    if (music > kSilent) originalMusicVol = music;
    Inventory& inventory = Inventory::Instance();
    // Without a game the state counts as not paused, so effects may sound before one exists.
    Game* game = Game::Instance();
    MixerInputs in{forceNoSounds,
                   forceNoMusic,
                   inventory.MusicVolume->Value(),
                   inventory.SFXVolume->Value(),
                   DebugOptions::AllowMusic,
                   game && game->IsPaused(),
                   originalMusicVol};
    MixerVolumes v = ChooseMixerVolumes(in);
    SetMixerVolumes(v.music, v.sfx);
}

// Clears the groups first, so sorting again does not list a character twice. Numbers without
// properties are skipped, and the groups hold bare pointers to properties they do not own.
void GlobalReferences::RestoreCharactersRarities() {
    characterRarityCollections.clear();
    for (int32_t i = 0; i < collection::CharacterProperties::NumCharacters(); ++i)
        if (const collection::CharacterProperties* c = collection::CharacterProperties::GetCharacterProperties(i))
            GetCharacterRarityCollection(c->rarity).list.push_back(c);
}

// Finds a group or adds an empty one, so merely asking for an unknown rarity lengthens the list.
// Groups stand in the order in which their rarity first came up, not sorted by number. Don't keep
// the reference across another call, since adding a group may move the others.
CharacterRarityCollection& GlobalReferences::GetCharacterRarityCollection(int32_t rarity) {
    for (CharacterRarityCollection& group : characterRarityCollections)
        if (group.rarity == rarity) return group;
    characterRarityCollections.push_back({rarity, {}});
    return characterRarityCollections.back();
}

// Goes through the characters by number and not by rarity group, so the list is complete even when
// the groups have not been filled.
void GlobalReferences::LogCharacterNames() const {
    std::string names;
    for (int32_t i = 0; i < collection::CharacterProperties::NumCharacters(); ++i)
        if (const collection::CharacterProperties* c = collection::CharacterProperties::GetCharacterProperties(i))
            names += (names.empty() ? "" : ", ") + c->name;
    engine::Log::Info("Characters: {}", names);
}
