#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "collection/catalogue/character_properties.h"
#include "engine/scene/type.h"

class InventoryItem;
class RandomSoundCollection;

namespace collection {

struct CharacterProperties;

/// A third of a character: its model and the tuning of each of its body parts. The legs, the body and the head of
/// a figure may each come from a different character.
struct CharacterSliceProperties {
    enum class Type { Legs = 0, Body = 1, Head = 2 };

    static void Describe(engine::Type<CharacterSliceProperties>& type);

    explicit CharacterSliceProperties(Type t = Type::Legs) : sliceType(t) {}

    std::vector<NamedBodyProperties> bodies;
    std::vector<NamedBodyProperties> femaleBodies;
    bool HasFemaleVersion = true;
    /// The owning character, set when it is loaded.
    const CharacterProperties* characterProperties = nullptr;
    /// Where the select screen's sorted list holds this slice.
    int32_t unlockedIndex = 0;
    /// The save key of `unlockedValue`, made on first use.
    mutable std::string unlockedKey;

    /// "Legs", "Body" or "Head".
    const char* TypeName() const;
    /// The model's root part: "Pelvis", "Belly" or "Head".
    const char* BaseBodyName() const;
    int32_t TypeIndex() const { return static_cast<int32_t>(sliceType); }
    /// The owning character's place in the catalogue; -1 without one.
    int32_t characterIndex() const;

    /// The saved unlock value: 0 locked, n > 0 won by the n-th unlock, -1 given outside the prize machine.
    InventoryItem* unlockedValue() const;
    bool isUnlocked() const;
    bool wasPurchased() const;
    /// Records a win of this slice in the prize machine; a repeat win moves its value forward too.
    void Unlock() const;

    /// "Characters/<name>/<root part>", with "Female" after it for a female figure when the slice has one. Made
    /// once for its character, since the select screen asks for it for every slot it draws.
    const std::string& GetPathToModelFile(bool female) const;
    RandomSoundCollection* impactSounds = nullptr;  ///< What its fallen parts sound like hitting the world.

    /// The tuning of the part called `name`: the entry with the longest name that starts it, letter case aside;
    /// the earlier entry on equal lengths. nullptr when none does.
    const BodyProperties* GetPropertiesForBody(std::string_view name, bool female) const;
    const std::vector<NamedBodyProperties>& GetBodiesList(bool female) const;

private:
    Type sliceType;
    mutable std::array<std::string, 2> modelPaths;              ///< Male and female, made on first use...
    mutable const CharacterProperties* modelPathsOf = nullptr;  ///< ...for this character.
};

struct LegsSliceProperties : CharacterSliceProperties {
    static void Describe(engine::Type<LegsSliceProperties>& type);
    LegsSliceProperties() : CharacterSliceProperties(Type::Legs) {}
    bool danceWhileWalking = false;
    // What the legs sound like: the heel and toe striking, the right foot's own when it has them, and the stings
    // of a fall.
    RandomSoundCollection* heelStepSounds = nullptr;
    RandomSoundCollection* toeStepSounds = nullptr;
    RandomSoundCollection* specificRightHeelStepSounds = nullptr;
    RandomSoundCollection* specificRightToeStepSounds = nullptr;
    RandomSoundCollection* crackDeathSounds = nullptr;
    RandomSoundCollection* overStepDeathSound = nullptr;
    RandomSoundCollection* caughtPlayerDeathSound = nullptr;
};

/// The torso's posture values: how it leans, sways and swings its hands.
struct BodySliceProperties : CharacterSliceProperties {
    static void Describe(engine::Type<BodySliceProperties>& type);
    BodySliceProperties() : CharacterSliceProperties(Type::Body) {}

    float defaultTorsoXRotation = 0.0f;  ///< Degrees of forward lean.
    float torsoZSway = 30.0f;            ///< Degrees of roll per unit of stride.
    float handSwayForwardPush = 0.0f;    ///< Accelerations, units per second squared.
    float handSwayBackwardPush = 0.0f;
    float handSwayOutwardPush = 0.0f;
    float handSwayUpwardPush = 0.0f;
    float pelvisRotationFixScale = 1.0f;
    float pelvisPositionFixScale = 1.0f;
    float shoulderPositionFixScale = 0.0f;
    float torsoFriction = 0.975f;  ///< Factor on the torso's velocity every physics step.
};

struct HeadSliceProperties : CharacterSliceProperties {
    static void Describe(engine::Type<HeadSliceProperties>& type);
    HeadSliceProperties() : CharacterSliceProperties(Type::Head) {}
    float headRotationFixScale = 1.0f;
    /// Degrees the prize machine's claw opens wider to hold this head.
    float clawArmAngleOffset = 0.0f;
    RandomSoundCollection* deathVO = nullptr;  ///< The yelp of a fall; the female one for a female head.
    RandomSoundCollection* femaleDeathVO = nullptr;
};

/// One character of the catalogue: its three slices, which the player collects one by one, and whether they are
/// owned. The catalogue's order is saved (selections, recordings), so characters are only ever appended to it.
struct CharacterProperties {
    static void Describe(engine::Type<CharacterProperties>& type);

    CharacterProperties() = default;
    CharacterProperties(const CharacterProperties& other);
    CharacterProperties& operator=(const CharacterProperties& other);

    std::string name;  ///< The folder under "Characters/" that holds its models.
    /// Never offered by the prize machine at rarity 0; offered at that rarity from 1 up.
    int32_t rarity = 1;
    /// The select screen lists the character only once one of its slices is owned.
    bool dontShowIfFullyLocked = false;
    /// When set, the key of a flag that owns all three slices at once.
    std::string premiumProductName;
    int32_t characterIndex = -1;  ///< Its place in the catalogue; -1 outside it.
    LegsSliceProperties legs;
    BodySliceProperties body;
    HeadSliceProperties head;

    /// Gives a slice with no authored body list one default entry per part it must have, and points the slices
    /// back at this character.
    void AfterLoad(bool legsAuthored, bool bodyAuthored, bool headAuthored);
    void LinkSlices();
    const CharacterSliceProperties* GetPropertiesForSliceType(int type) const;

    /// "character." and the name in lower case: the stem of its save keys.
    const std::string& baseProductName() const;
    bool canBeUnlockedInLauncher() const { return rarity > 0; }
    bool unlockedByDefault() const { return rarity == 0 && premiumProductName.empty(); }
    InventoryItem* premiumPurchaseInventoryItem() const;
    bool hasBeenPurchased() const;
    bool IsSliceUnlocked(int type) const;
    int32_t numSlicesUnlocked() const;
    /// Bits of the owned slices: legs 1, body 2, head 4.
    int32_t unlockedCombinationIndex() const;
    int32_t lockedCombinationIndex() const { return 7 & ~unlockedCombinationIndex(); }
    /// The first locked slice type, or -1.
    int32_t firstLockedSlice() const;
    bool isFullyUnlocked() const { return unlockedCombinationIndex() == 7; }
    bool isFullyLocked() const { return unlockedCombinationIndex() == 0; }

    /// The catalogue, loaded from "Characters/Catalogue.catalogue" on first use and kept.
    static int32_t NumCharacters();
    static const CharacterProperties* GetCharacterProperties(int32_t index);
    /// The first character whose `baseProductName` is exactly `productName`.
    static const CharacterProperties* GetCharacterProperties(std::string_view productName);
    static const CharacterSliceProperties* GetPropertiesForCharacterAndType(int32_t index, int32_t type);
    /// The character at "Characters/<name>/<name>.character", over the shared tuning of every figure.
    static CharacterProperties Load(const std::string& name);

private:
    mutable std::string m_baseProductName;
};

}  // namespace collection
