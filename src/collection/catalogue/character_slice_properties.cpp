/*
 * Loads the character catalogue once and answers which slices are owned, where their models lie
 * and how their parts are tuned. Each character is read over the shared figure tuning, then its
 * three slices are pointed back at it; ownership, save keys and model paths are all derived
 * through that pointer. Ownership itself lives in the inventory, where winning a slice writes the
 * running unlock count as its value. Keys and paths are cached in mutable members on first use, so
 * a character's name has to be final before they are asked for.
 */
#include "collection/catalogue/character_slice_properties.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/math/random.h"
#include "foundation/authored_values.h"
#include "foundation/inventory.h"
#include "presentation/sound/sound_collection.h"

namespace collection {

namespace {
// Has to agree with the slice `Type` values, the name tables, the switch in
// `GetPropertiesForSliceType` and the full mask 7 in the header.
constexpr int32_t kNumSliceTypes = 3;
// The prize machine's next draw lies in 0 .. 2^31 - 2.
constexpr int32_t kRandomUnlockValueEnd = 2147483647;
constexpr const char* kCataloguePath = "Characters/Catalogue.catalogue";
constexpr const char* kSharedTuningPath = "Characters/Figure.character";

/// The list of character folders, in catalogue order.
struct CatalogueFile {
    static void Describe(engine::Type<CatalogueFile>& type) { type.Field("characters", &CatalogueFile::characters); }
    std::vector<std::string> characters;
};

// The first call reads every character file and later calls return the same list. Characters are
// held by pointer so that their addresses stay put while the list grows; the slices' back pointers
// and the pointers handed to callers rely on that.
const std::vector<std::unique_ptr<CharacterProperties>>& Catalogue() {
    static const std::vector<std::unique_ptr<CharacterProperties>> catalogue = [] {
        std::vector<std::unique_ptr<CharacterProperties>> list;
        for (const std::string& name : LoadAuthored<CatalogueFile>(kCataloguePath).characters) {
            // The copy constructor runs here and links the slices to the heap object rather than
            // to the temporary that `Load` returned.
            list.push_back(std::make_unique<CharacterProperties>(CharacterProperties::Load(name)));
            // Taken after the push, so the first character sees a size of 1 and gets index 0.
            list.back()->characterIndex = static_cast<int32_t>(list.size()) - 1;
        }
        return list;
    }();
    return catalogue;
}

// An empty prefix matches any text. The casts matter because `std::tolower` is undefined for
// negative values, which a plain char may hold.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Appends to what the list already holds. Each entry carries default tuning rather than an empty
// optional, since the lookup skips entries without tuning.
void DefaultBodies(std::vector<NamedBodyProperties>& bodies, std::initializer_list<const char*> names) {
    for (const char* n : names) bodies.push_back({n, BodyProperties{}});
}
}  // namespace

// Every slice class lists the shared fields as its own, so that a slice reads as one flat object.
template <class T>
void DescribeSliceFields(engine::Type<T>& type) {
    using Bodies = std::vector<NamedBodyProperties>;
    // The address of an inherited member has the base class's pointer type, even when reached
    // through `T`; the casts turn it into a member pointer of `T`, which the description of `T`
    // takes.
    type.Field("bodies", static_cast<Bodies T::*>(&CharacterSliceProperties::bodies))
        .Field("femaleBodies", static_cast<Bodies T::*>(&CharacterSliceProperties::femaleBodies))
        .Field("HasFemaleVersion", static_cast<bool T::*>(&CharacterSliceProperties::HasFemaleVersion))
        .Field("impactSounds", static_cast<RandomSoundCollection * T::*>(&CharacterSliceProperties::impactSounds));
}

void CharacterSliceProperties::Describe(engine::Type<CharacterSliceProperties>& type) { DescribeSliceFields(type); }

// Indexed by `Type`, so the order must match the enum. The text also ends the slice's save key, so
// changing it would detach unlocks already saved.
const char* CharacterSliceProperties::TypeName() const {
    static const char* const names[] = {"Legs", "Body", "Head"};
    return names[TypeIndex()];
}

// Also the model's file name in `GetPathToModelFile`, so it must match the assets.
const char* CharacterSliceProperties::BaseBodyName() const {
    static const char* const names[] = {"Pelvis", "Belly", "Head"};
    return names[TypeIndex()];
}

int32_t CharacterSliceProperties::characterIndex() const {
    return characterProperties ? characterProperties->characterIndex : -1;
}

// Asked of the save store each time rather than kept: the store may be opened afresh while the catalogue lives on.
InventoryItem* CharacterSliceProperties::unlockedValue() const {
    // The two dots are what an empty character name would give. Slices of one type without an
    // owner share this key.
    if (!characterProperties) return Inventory::Instance().GetItem(std::string("character..") + TypeName(), 0);
    // The key is made once: the select screen asks every frame.
    if (unlockedKey.empty()) unlockedKey = characterProperties->baseProductName() + "." + TypeName();
    return Inventory::Instance().GetItem(unlockedKey, 0);
}

bool CharacterSliceProperties::isUnlocked() const {
    // Ownership of the whole character is settled first: rarity 0 with no premium product, or a
    // premium flag that is set, owns the slice whatever its own saved value says.
    if (characterProperties && (characterProperties->unlockedByDefault() || characterProperties->hasBeenPurchased()))
        return true;
    // Any non-zero value counts, so the -1 of a slice given outside the prize machine owns it just
    // as a win number does.
    return unlockedValue()->Value() != 0;
}

// Looks at this slice's own value only; a premium purchase of the whole character is reported by
// `hasBeenPurchased`.
bool CharacterSliceProperties::wasPurchased() const { return unlockedValue()->Value() == -1; }

void CharacterSliceProperties::Unlock() const {
    Inventory& inventory = Inventory::Instance();
    InventoryItem& count = *inventory.CharacterUnlockCount;
    count.SetMax(0);
    count.Add(1);
    inventory.RandomValueForNextCharacterUnlock->SetValue(engine::Random::Range(0, kRandomUnlockValueEnd));
    // Must run before the slice's value is written, or a first win would look like a repeat. If
    // the count goes from 4 to 5 and the slice was won at 2, the repeat is noted as 5 and the
    // slice's value moves from 2 to 5.
    if (isUnlocked()) inventory.LastGotRepeatAtUnlockCount->SetValue(count.Value());
    unlockedValue()->SetValue(count.Value());
}

const std::string& CharacterSliceProperties::GetPathToModelFile(bool female) const {
    // A copied slice brings along the paths and the owner they were made for. Once it is linked to
    // its new character the owners differ and the paths are rebuilt. The empty check covers a
    // slice without an owner, where both pointers are null from the start.
    if (modelPathsOf != characterProperties || modelPaths[0].empty()) {
        std::string name = characterProperties ? characterProperties->name : std::string();
        std::string base = "Characters/" + name + "/" + BaseBodyName();
        modelPaths[0] = base;
        modelPaths[1] = base + "Female";
        modelPathsOf = characterProperties;
    }
    // A female request on a slice without a female version gets the male path. For legs of a
    // character named Robot the two are "Characters/Robot/Pelvis" and
    // "Characters/Robot/PelvisFemale".
    return modelPaths[female && HasFemaleVersion ? 1 : 0];
}

// A female version may have its own model yet no body list of its own; it then shares the male
// tuning.
const std::vector<NamedBodyProperties>& CharacterSliceProperties::GetBodiesList(bool female) const {
    return female && HasFemaleVersion && !femaleBodies.empty() ? femaleBodies : bodies;
}

// With entries "Arm" and "ArmLeft", the part "armleft2" takes "ArmLeft". If that entry has no
// tuning it is passed over and "Arm" serves instead. The strict comparison lets the earlier of two
// equally long names win. The result points into the slice's list, so it lasts only while that
// list is unchanged.
const BodyProperties* CharacterSliceProperties::GetPropertiesForBody(std::string_view name, bool female) const {
    const NamedBodyProperties* best = nullptr;
    for (const NamedBodyProperties& entry : GetBodiesList(female))
        if (entry.properties && StartsWithIgnoringCase(name, entry.name) &&
            (!best || entry.name.size() > best->name.size()))
            best = &entry;
    return best ? &*best->properties : nullptr;
}

void LegsSliceProperties::Describe(engine::Type<LegsSliceProperties>& type) {
    DescribeSliceFields(type);
    type.Field("danceWhileWalking", &LegsSliceProperties::danceWhileWalking)
        .Field("heelStepSounds", &LegsSliceProperties::heelStepSounds)
        .Field("toeStepSounds", &LegsSliceProperties::toeStepSounds)
        .Field("specificRightHeelStepSounds", &LegsSliceProperties::specificRightHeelStepSounds)
        .Field("specificRightToeStepSounds", &LegsSliceProperties::specificRightToeStepSounds)
        .Field("crackDeathSounds", &LegsSliceProperties::crackDeathSounds)
        .Field("overStepDeathSound", &LegsSliceProperties::overStepDeathSound)
        .Field("caughtPlayerDeathSound", &LegsSliceProperties::caughtPlayerDeathSound);
}

void BodySliceProperties::Describe(engine::Type<BodySliceProperties>& type) {
    DescribeSliceFields(type);
    type.Field("defaultTorsoXRotation", &BodySliceProperties::defaultTorsoXRotation)
        .Field("torsoZSway", &BodySliceProperties::torsoZSway)
        .Field("handSwayForwardPush", &BodySliceProperties::handSwayForwardPush)
        .Field("handSwayBackwardPush", &BodySliceProperties::handSwayBackwardPush)
        .Field("handSwayOutwardPush", &BodySliceProperties::handSwayOutwardPush)
        .Field("handSwayUpwardPush", &BodySliceProperties::handSwayUpwardPush)
        .Field("pelvisRotationFixScale", &BodySliceProperties::pelvisRotationFixScale)
        .Field("pelvisPositionFixScale", &BodySliceProperties::pelvisPositionFixScale)
        .Field("shoulderPositionFixScale", &BodySliceProperties::shoulderPositionFixScale)
        .Field("torsoFriction", &BodySliceProperties::torsoFriction);
}

void HeadSliceProperties::Describe(engine::Type<HeadSliceProperties>& type) {
    DescribeSliceFields(type);
    type.Field("headRotationFixScale", &HeadSliceProperties::headRotationFixScale)
        .Field("deathVO", &HeadSliceProperties::deathVO)
        .Field("femaleDeathVO", &HeadSliceProperties::femaleDeathVO)
        .Field("clawArmAngleOffset", &HeadSliceProperties::clawArmAngleOffset);
}

void CharacterProperties::Describe(engine::Type<CharacterProperties>& type) {
    type.Field("name", &CharacterProperties::name)
        .Field("rarity", &CharacterProperties::rarity)
        .Field("dontShowIfFullyLocked", &CharacterProperties::dontShowIfFullyLocked)
        .Field("premiumProductName", &CharacterProperties::premiumProductName)
        .Field("legs", &CharacterProperties::legs)
        .Field("body", &CharacterProperties::body)
        .Field("head", &CharacterProperties::head);
}

// The slices point back at their character, so a copy must point at itself, not at the original.
CharacterProperties::CharacterProperties(const CharacterProperties& other)
    : name(other.name),
      rarity(other.rarity),
      dontShowIfFullyLocked(other.dontShowIfFullyLocked),
      premiumProductName(other.premiumProductName),
      characterIndex(other.characterIndex),
      legs(other.legs),
      body(other.body),
      head(other.head) {
    LinkSlices();
}

// Copies field by field, as the copy constructor does, so a field added to the struct has to be
// added in both places.
CharacterProperties& CharacterProperties::operator=(const CharacterProperties& other) {
    if (this == &other) return *this;
    name = other.name;
    rarity = other.rarity;
    dontShowIfFullyLocked = other.dontShowIfFullyLocked;
    premiumProductName = other.premiumProductName;
    characterIndex = other.characterIndex;
    legs = other.legs;
    body = other.body;
    head = other.head;
    // The cached stem was made from the old name; clearing it makes the next call build it from
    // the new one.
    m_baseProductName.clear();
    LinkSlices();
    return *this;
}

// A false flag adds the default entries for that slice; a true flag leaves its list as loaded,
// even when empty. The cached stem is dropped because loading may have changed the name.
void CharacterProperties::AfterLoad(bool legsAuthored, bool bodyAuthored, bool headAuthored) {
    m_baseProductName.clear();
    if (!headAuthored) DefaultBodies(head.bodies, {"Head"});
    if (!bodyAuthored) DefaultBodies(body.bodies, {"Belly", "Arm", "Forearm", "Shoulders"});
    if (!legsAuthored) DefaultBodies(legs.bodies, {"Pelvis", "Foot"});
    LinkSlices();
}

// The back pointers are raw addresses, so this has to run again whenever the slices end up in
// another character object.
void CharacterProperties::LinkSlices() {
    legs.characterProperties = this;
    body.characterProperties = this;
    head.characterProperties = this;
}

CharacterProperties CharacterProperties::Load(const std::string& name) {
    // Every character starts from the shared figure's tuning and lists only what it does differently.
    CharacterProperties c = LoadAuthored<CharacterProperties>(kSharedTuningPath);
    // Reads into the character already filled from the shared file, so this must come second for
    // its own values to win.
    LoadAuthoredValue("Characters/" + name + "/" + name + ".character", engine::DescriptionOf<CharacterProperties>(),
                      &c);
    // Set after both files are read, so the folder name overrides any authored `name`, and before
    // `AfterLoad`, which drops the cached stem.
    c.name = name;
    c.AfterLoad(true, true, true);
    return c;
}

// Robot becomes "character.robot", and its legs are saved under "character.robot.Legs", where the
// slice part keeps its capital. The result is cached, so a later direct change of `name` needs the
// cache cleared, as `AfterLoad` and assignment do.
const std::string& CharacterProperties::baseProductName() const {
    if (m_baseProductName.empty()) {
        m_baseProductName = "character." + name;
        std::transform(m_baseProductName.begin(), m_baseProductName.end(), m_baseProductName.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    }
    return m_baseProductName;
}

// Returns nullptr when the character has no premium product, which `hasBeenPurchased` reads as not
// purchased.
InventoryItem* CharacterProperties::premiumPurchaseInventoryItem() const {
    if (premiumProductName.empty()) return nullptr;
    return Inventory::Instance().GetItem(premiumProductName, 0);
}

bool CharacterProperties::hasBeenPurchased() const {
    InventoryItem* item = premiumPurchaseInventoryItem();
    return item && item->Value() != 0;
}

// A type outside 0 to 2 has no slice and counts as locked.
bool CharacterProperties::IsSliceUnlocked(int type) const {
    const CharacterSliceProperties* slice = GetPropertiesForSliceType(type);
    return slice && slice->isUnlocked();
}

int32_t CharacterProperties::numSlicesUnlocked() const {
    int32_t n = 0;
    for (int t = 0; t < kNumSliceTypes; ++t) n += IsSliceUnlocked(t) ? 1 : 0;
    return n;
}

int32_t CharacterProperties::unlockedCombinationIndex() const {
    int32_t mask = 0;
    // Each type sets the bit of its own number: legs and head owned give 1 + 4 = 5, which leaves
    // 2, the body, as the locked mask.
    for (int t = 0; t < kNumSliceTypes; ++t) mask |= IsSliceUnlocked(t) ? 1 << t : 0;
    return mask;
}

int32_t CharacterProperties::firstLockedSlice() const {
    for (int t = 0; t < kNumSliceTypes; ++t)
        if (!IsSliceUnlocked(t)) return t;
    return -1;
}

int32_t CharacterProperties::NumCharacters() { return static_cast<int32_t>(Catalogue().size()); }

const CharacterProperties* CharacterProperties::GetCharacterProperties(int32_t index) {
    // Checked before the cast to an unsigned index, so -1, the index of a character outside the
    // catalogue, yields nullptr.
    if (index < 0 || index >= NumCharacters()) return nullptr;
    return Catalogue()[static_cast<size_t>(index)].get();
}

// Compares with the lower-case stem exactly, so "character.robot" finds Robot and
// "character.Robot" finds nothing.
const CharacterProperties* CharacterProperties::GetCharacterProperties(std::string_view productName) {
    for (const auto& c : Catalogue())
        if (c->baseProductName() == productName) return c.get();
    return nullptr;
}

const CharacterSliceProperties* CharacterProperties::GetPropertiesForCharacterAndType(int32_t index, int32_t type) {
    const CharacterProperties* c = GetCharacterProperties(index);
    return c ? c->GetPropertiesForSliceType(type) : nullptr;
}

// The returned pointer refers to a member of this character and lives as long as it does. The case
// numbers are the `Type` values.
const CharacterSliceProperties* CharacterProperties::GetPropertiesForSliceType(int type) const {
    switch (type) {
        case 0: return &legs;
        case 1: return &body;
        case 2: return &head;
        default: return nullptr;
    }
}

}  // namespace collection
