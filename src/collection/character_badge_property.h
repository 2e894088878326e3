#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/scene/type.h"
#include "foundation/media_types.h"
#include "game/world/world_type.h"
#include "ui/text/translations.h"

namespace engine {
class Template;
}

/// A badge has been bought with coins: the services that follow the player's spending hear of it.
struct BadgeBought {
    std::string name;
    int32_t cost = 0;      ///< Coins paid.
    int32_t coinsNow = 0;  ///< Coins left afterwards.
};

/// The badges a figure can wear on its chest, with their prices, in "Badges\BadgeProperty". A badge's index is its
/// place in the list, and that index is what a character's saved selection holds, so the list only ever grows at
/// its end. Badge 0 is "no badge".
class CharacterBadgeProperty final : public engine::Asset {
public:
    enum class BadgeType : int32_t { NORMAL = 0, EMPTY = 1, RANDOM = 2 };
    enum class PricePoint : int32_t { NONE = 0, BASE = 1, UNCOMMON = 2, RARE = 3, EPIC = 4 };

    struct PricePointInfo {
        static void Describe(engine::Type<PricePointInfo>& type);
        int32_t cost = 0;  ///< Coins.
        MeshAsset* icon = nullptr;
    };

    struct BadgeInfo {
        static void Describe(engine::Type<BadgeInfo>& type);

        /// An achievement that names no achievement locks nothing.
        bool IsLocked() const;
        /// Free badges are owned once they are unlocked; the rest once bought or given.
        bool IsPurchased() const;
        int32_t Cost() const;
        MeshAsset* CostIcon() const;
        bool CanAfford() const;
        int32_t RemainingToUnlock() const;
        bool WorldIsUnlocked() const;
        /// Takes the coins and owns the badge; the caller has made sure the coins suffice.
        void PurchaseBadge() const;
        /// The save key of its ownership: "badge." and the name.
        std::string ItemKey() const { return "badge." + name; }

        std::string name;
        engine::Template* prefab = nullptr;
        BadgeType badgeType = BadgeType::NORMAL;
        TranslationReference title;
        TranslationReference description;
        TranslationReference locked;
        TranslationReference remainDesc;  ///< "{0} to go" while locked.
        std::string achievementId;
        PricePoint price = PricePoint::NONE;
        WorldType requiresWorld = WorldType::AllWorlds;
    };

    static void Describe(engine::Type<CharacterBadgeProperty>& type);

    /// The catalogue, loaded on first use; nullptr while the file is missing, and then the next call looks again.
    static CharacterBadgeProperty* Instance();
    static constexpr std::string_view kResourcePath = "Badges\\BadgeProperty";
    /// Puts a catalogue of a test's own in the file's place; nullptr goes back to the file.
    static void UseForTests(CharacterBadgeProperty* catalogue);

    /// The first badge whose achievement unlocked during this run, else one given during it; -1 when none.
    int32_t UnlockedBadgeThisGame() const;
    /// Some badge is unlocked, not owned, and costs no more than the coins.
    bool CanAffordBadge() const;
    /// How many price points from the first are within the coins, minus one: -1 when not even the first is.
    int32_t HighestPricePoint() const;
    /// The badge at `index`, or nullptr past either end.
    const BadgeInfo* Badge(int32_t index) const;
    int32_t Count() const { return static_cast<int32_t>(badges.size()); }
    /// The price point's entry, or a free one without icon when the table lacks it.
    const PricePointInfo& PriceOf(PricePoint price) const;

    std::vector<BadgeInfo> badges;
    std::vector<PricePointInfo> pricePointCosts;  ///< One per price point, NONE first.

private:
    static inline CharacterBadgeProperty* instance = nullptr;
};

/// The catalogue's enum names, for the asset files.
void RegisterBadgeEnums();
