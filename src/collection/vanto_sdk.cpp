/*
 * Turns grant names into saved inventory values and remembers the latest badge. GrantName and
 * AddCharacter read one suffix table, so a name built by the first from a character's stem is
 * understood by the second. Slices and badges are written straight to their inventory items, while
 * the last badge is held only in the single instance, stamped with the run count so that
 * BadgeGivenThisRun can tell when it belongs to an earlier run.
 */
#include "collection/vanto_sdk.h"

#include <array>
#include <string>

#include "collection/catalogue/character_slice_properties.h"
#include "collection/character_badge_property.h"
#include "engine/platform/log.h"
#include "foundation/inventory.h"
#include "game/game.h"

namespace {

constexpr std::string_view kGrantPrefix = "character.";

// The suffix of each slice set, by its mask of legs 1, body 2 and head 4.
constexpr std::array<std::string_view, 8> kSetSuffixes = {"",      ".legs",     ".body",     ".legsbody",
                                                          ".head", ".legshead", ".bodyhead", ""};

int32_t RunCount() {
    const Game* game = Game::Instance();
    return game ? game->numGamesSinceStartup() : 0;
}

}  // namespace

VantoSDK& VantoSDK::Instance() {
    static VantoSDK instance;
    return instance;
}

std::string VantoSDK::GrantName(std::string_view baseProductName, int32_t mask) {
    std::string name(baseProductName);
    // The range test keeps the index inside the table. A mask outside it, such as 9, yields the
    // bare stem, which AddCharacter reads as all three slices.
    if (mask > 0 && mask < 8) name += kSetSuffixes[static_cast<size_t>(mask)];
    return name;
}

bool VantoSDK::AddCharacter(std::string_view purchasedProduct) {
    if (!purchasedProduct.starts_with(kGrantPrefix)) {
        engine::Log::Warning("Grant '{}' gives nothing: it names no character", purchasedProduct);
        return false;
    }
    bool anyCharacter = false;
    bool written = false;
    const int32_t count = collection::CharacterProperties::NumCharacters();
    for (int32_t i = 0; i < count; ++i) {
        const collection::CharacterProperties* character = collection::CharacterProperties::GetCharacterProperties(i);
        if (!character || !purchasedProduct.starts_with(character->baseProductName())) continue;
        anyCharacter = true;
        // One stem may begin another character's name: "character.ann" also begins
        // "character.anna.legs", but leaves "a.legs", which is no suffix, so that character gets
        // nothing.
        const std::string_view rest = purchasedProduct.substr(character->baseProductName().size());
        // Starting at 1 passes over the empty suffix of mask 0, so a bare stem matches mask 7. For
        // ".legsbody" the mask is 3, whose bits pick types 0 and 1.
        for (int32_t mask = 1; mask < 8; ++mask) {
            if (rest != kSetSuffixes[static_cast<size_t>(mask)]) continue;
            for (int32_t type = 0; type < 3; ++type) {
                if (!(mask & (1 << type))) continue;
                const collection::CharacterSliceProperties* slice = character->GetPropertiesForSliceType(type);
                InventoryItem* value = slice ? slice->unlockedValue() : nullptr;
                if (!value) continue;
                value->SetValue(-1);
                written = true;
            }
            break;
        }
    }
    if (!written)
        engine::Log::Warning("Grant '{}' gives nothing: {}", purchasedProduct,
                             anyCharacter ? "no such set of slices" : "no such character");
    return written;
}

bool VantoSDK::AddBadge(std::string_view badgeName) {
    const CharacterBadgeProperty* catalogue = CharacterBadgeProperty::Instance();
    int32_t index = -1;
    for (int32_t i = 1; catalogue && i < catalogue->Count(); ++i)
        if (catalogue->Badge(i)->name == badgeName) {
            index = i;
            break;
        }
    if (index < 0) {
        engine::Log::Warning("Badge grant '{}' gives nothing: no such badge", badgeName);
        return false;
    }
    Inventory& inventory = Inventory::Instance();
    InventoryItem* owned = inventory.GetItem(catalogue->Badge(index)->ItemKey(), 0);
    // Any value but 0 counts as owned, so a repeated grant returns here before the badge count can
    // rise twice.
    if (!owned || owned->Value() != 0) return false;
    owned->SetValue(1);
    if (inventory.BadgeCount) inventory.BadgeCount->SetValue(inventory.BadgeCount->Value() + 1);
    lastBadgeGiven = index;
    lastBadgeGivenInRun = RunCount();
    return true;
}

int32_t VantoSDK::BadgeGivenThisRun() const { return lastBadgeGivenInRun == RunCount() ? lastBadgeGiven : -1; }
