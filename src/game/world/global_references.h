#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "foundation/media_types.h"

namespace engine {
class Template;
}
namespace collection {
struct CharacterProperties;
}
class RandomSoundCollection;

/// The characters of one rarity, in catalogue order.
struct CharacterRarityCollection {
    int32_t rarity = 0;
    std::vector<const collection::CharacterProperties*> list;
};

/// The one authored table of what the whole game shares: sounds, meshes, materials, colours, templates, name lists
/// and a few tuning values. Loaded from "GlobalReferences" on first use and kept. It also keeps small caches made at
/// run time (a material and a texture per colour, see-through copies of materials) and sets the mixer's volumes
/// every frame.
class GlobalReferences final : public engine::Asset {
public:
    static void Describe(engine::Type<GlobalReferences>& type);

    /// Loaded on first use, and again if the engine let it go. Never nullptr: a missing table is one logged error
    /// and an empty table in its place.
    static GlobalReferences* Instance();

    /// The colour's four bytes, red lowest: the key of both colour caches.
    static uint32_t ColorKey(const engine::Color& color);
    MaterialAsset* GetMaterialForColor(const engine::Color& color);
    TextureAsset* GetTextureForColor(const engine::Color& color);
    static MaterialAsset* GetDefaultMaterialForLayer(int32_t layer);
    static MaterialAsset* GetDefaultFontMaterialForLayer(int32_t layer);
    /// A copy of `source` on the centre cut-out shader (its shader and keywords are taken, the source's colours,
    /// textures and other keywords kept) with the shared dither: where every see-through copy starts. Without an
    /// authored cut-out shader it is a plain copy, which never cuts.
    std::unique_ptr<MaterialAsset> CopyOntoCenterCutoutShader(const MaterialAsset& source) const;
    MaterialAsset* GetCuttoutVersionOfMaterial(MaterialAsset* material);
    void SetCuttoutTexture(TextureAsset* texture);
    MaterialAsset* GetTilingMaterialForSliceType(int32_t type) const;
    MeshAsset* GetIconMeshForSliceType(int32_t type) const;
    /// Bit 0 picks the female list; the rest of the index is the place in it. Empty outside the lists.
    std::string GetFirstName(uint8_t firstNameIndex) const;
    std::string GetLastName(uint8_t lastNameIndex) const;

    /// The mixer's volumes, in decibels, that one frame asks for.
    struct MixerVolumes {
        float music = 0.0f;
        float sfx = 0.0f;
    };
    struct MixerInputs {
        bool forceNoSounds = false;
        bool forceNoMusic = false;
        int32_t savedMusicVolume = 100;  ///< A switch: 0 silences, anything else plays.
        int32_t savedSfxVolume = 100;
        bool allowMusic = true;
        bool paused = false;
        float originalMusicVol = 0.0f;  ///< The mixer's authored music level.
    };
    static MixerVolumes ChooseMixerVolumes(const MixerInputs& in);
    /// Sets "MusicVol" and "SFXVol" for this frame.
    void UpdateMixerVolumes(bool forceNoSounds, bool forceNoMusic);

    /// Sorts the catalogue's characters into one group per rarity, each in catalogue order.
    void RestoreCharactersRarities();
    CharacterRarityCollection& GetCharacterRarityCollection(int32_t rarity);
    /// One log line naming every character of the catalogue.
    void LogCharacterNames() const;

    // Templates.
    engine::Template *vantoHolidayEntrancePrefab = nullptr, *VantoNewWorldEntrancePrefab = nullptr,
                     *missionStandPrefab = nullptr, *presentCollectParticle = nullptr, *lavaBurnedPlayerPfx = nullptr,
                     *CoffeeCollectParticle = nullptr, *ExplosionParticle = nullptr, *stretchFootFeedback = nullptr,
                     *crackStepRingEffect = nullptr, *defaultBiPedPrefab = nullptr, *maleCharacter = nullptr,
                     *femaleCharacter = nullptr, *monsterDeathPrefab = nullptr;
    std::vector<engine::Template*> timedPavementObject;
    // Device scales.
    float tabletFovScale = 1.0f, tabletUIScale = 1.0f, tvFovScale = 1.0f, tvUIScale = 1.0f;
    // Sound clips.
    SoundClip *buttonDownSound = nullptr, *buttonUpSound = nullptr, *buttonPressedSound = nullptr, *tntBuzz = nullptr,
              *rewindSound = nullptr, *reviveCountDownSound = nullptr, *uiCameraWooshLeft = nullptr,
              *uiCameraWooshRight = nullptr, *VantoMoxbellow_victory = nullptr, *VantoMoxbellow_collect = nullptr,
              *VantoMoxbellow_exchange = nullptr;
    // Sound collections.
    RandomSoundCollection *presentCollectSounds = nullptr, *presentDepositSounds = nullptr, *lavaSinkSounds = nullptr,
                          *webStuckSounds = nullptr, *webUnstuckSounds = nullptr;
    // Sprites.
    TextureAsset *UIStateReleased = nullptr, *UIStatePressed = nullptr, *UIStateDisabled = nullptr,
                 *DefaultLocalPlayerIcon = nullptr, *DefaultOpponentPlayerIcon = nullptr;
    // Button and icon meshes.
    MeshAsset *UIButtonLeft = nullptr, *UIButtonMiddle = nullptr, *UIButtonRight = nullptr,
              *UIButtonBorderLeft = nullptr, *UIButtonBorderMiddle = nullptr, *UIButtonBorderRight = nullptr,
              *UIButtonPlayIcon = nullptr, *UIButtonShopIcon = nullptr, *UIButtonAchievementIcon = nullptr,
              *UIButtonUploadIcon = nullptr, *UIButtonLockedIcon = nullptr, *UIButtonSettingsIcon = nullptr,
              *UIButtonTVOSPlay = nullptr, *UIButtonTVOSMenu = nullptr, *UIButtonTickIcon = nullptr,
              *UIButtonPickMalesIcon = nullptr, *UIButtonPickFemalesIcon = nullptr,
              *UIButtonToggleOffMark = nullptr,  ///< Struck across the icon of a switch that is off.
                  *VantoUIButtonIconAdForGacha = nullptr, *VantoUIButtonIconCoinForCharacter = nullptr,
              *VantoUIButtonIconAdForDoubleCoins = nullptr, *VantoUIButtonIconAdForCoins = nullptr,
              *VantoZanmoorLogo_en = nullptr, *VantoZanmoorLogo_cn = nullptr, *VantoZanmoorLogo_tw = nullptr,
              *VantoUIButtonIconPresent = nullptr, *VantoReplayKitOn = nullptr, *VantoReplayKitOff = nullptr,
              *VantoActivityCharacterSelect = nullptr, *VantoActivityPresentSingle = nullptr,
              *VantoUIButtonIconAdForRevive = nullptr, *VantoUIButtonIconAdForPresent = nullptr,
              *VantoUIButtonIconWinAPrize = nullptr, *VantoUIButtonIconBackRight = nullptr;
    // Gameplay meshes.
    MeshAsset *CoinMesh = nullptr, *CoinBagMesh = nullptr, *CoffeeMesh = nullptr, *PresentMesh = nullptr,
              *VantoMissionMesh = nullptr, *CubeMesh = nullptr, *FootStepEffectMesh = nullptr, *headIconMesh = nullptr,
              *bodyIconMesh = nullptr, *legsIconMesh = nullptr;
    std::vector<MeshAsset*> SnowMesh, PavementMesh;
    // Materials and textures.
    MaterialAsset *subtractColourMaterial = nullptr, *footEffectMaterial = nullptr, *CoinMaterial = nullptr,
                  *CoinFlybackMaterial = nullptr, *tvOSPlayButtonMaterial = nullptr, *defaultMaterial = nullptr,
                  *defaultWorldMaterial = nullptr, *defaultWorldMaterialVertexColoured = nullptr,
                  *centerCutoutShader = nullptr, *levelMaterial = nullptr, *levelMaterial_WindowReflection = nullptr,
                  *characterMaterial = nullptr, *lockedCharacterMaterial = nullptr, *flybackCharacterMaterial = nullptr,
                  *headTilingIconMaterial = nullptr, *bodyTilingIconMaterial = nullptr,
                  *legsTilingIconMaterial = nullptr, *webMaterial = nullptr, *skyboxMaterial = nullptr,
                  *cuttoutCircleMaskMaterial = nullptr, *carPhysicsMaterial = nullptr;
    TextureAsset *cuttoutCircleMask = nullptr, *blankTexture = nullptr, *ditherTexture = nullptr;
    // Colours.
    std::vector<engine::Color> PresentShadowColors;
    engine::Color FootStepEffectColour{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color VantoActivityMissionMeshShadow, VantoActivityCrackColor, VantoActivityCrackLightColor,
        VantoActivityCrack, VantoActivityCostumeColor, defaultButtonColour, defaultButtonBorderColour,
        disabledButtonColour, disabledButtonBorderColour;
    engine::Color flashingButtonBorderColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    engine::Color coinCounterTextInsideColor, coinCounterTextOutsideColor, defaultTextOutline;
    engine::Color localPlayerTextColor{0.0f, 0.0f, 1.0f, 1.0f};
    engine::Color opponentPlayerTextColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color VantoHolidayMainColor, VantoHolidayBorderColor, VantoWatchAdButtonMainColor,
        VantoActivityButtonMainColor, VantoHolidayButtonMainColor;
    // Mixer groups, by name, of the engine's mixer.
    std::string sfxMixerGroup = "SFX";
    std::string musicMixer = "Music";
    // Names.
    std::vector<std::string> maleCostumes, femaleCostumes, femaleNamePrefixes, maleNamePrefixes, nameSuffixes;
    // Timed pavers.
    engine::Curve timedPaverShakeCurve{{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}};
    float timedPaverTimeToCollapse = 0.0f, timedPaverShakeAmount = 0.0f, timedPaverFallSpeed = 0.0f,
          timedPaverTimeToOffsetSound = 0.0f;
    // Deaths.
    engine::Vec3 deathForce{0.0f};
    float playerFactor = 0.0f, monsterFactor = 0.0f;
    engine::Curve webStickWobble{{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}};

private:
    struct CuttoutMaterial {
        MaterialAsset* originalMaterial = nullptr;
        MaterialAsset* newMaterial = nullptr;
    };

    std::map<uint32_t, std::unique_ptr<MaterialAsset>> materialColors;
    std::map<uint32_t, std::unique_ptr<TextureAsset>> textureColors;
    std::vector<CuttoutMaterial> cuttoutMaterials;
    std::vector<std::unique_ptr<MaterialAsset>> cuttoutCopies;
    std::vector<CharacterRarityCollection> characterRarityCollections;
    float originalMusicVol = 0.0f;
};
