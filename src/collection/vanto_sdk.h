#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Gives slices and badges outside the prize machine and the shop: the live events' prizes, the activity's present
/// exchange, the services' rewards. A slice given here is saved as -1 (owned, and never drawn by the machine); a
/// badge is owned as if bought.
///
/// Slice sets are named "character.<asset name in lower case>" and one suffix: ".legs", ".body", ".legsbody",
/// ".head", ".legshead", ".bodyhead", or none for all three. Names are compared exactly, so callers pass the
/// lower-case form. A name that gives nothing says why in one log line.
class VantoSDK {
public:
    /// The one instance, made on first use.
    static VantoSDK& Instance();

    /// Gives the slice set `purchasedProduct` names, for every character whose stem begins it; true when any slice
    /// was written, even one already owned.
    bool AddCharacter(std::string_view purchasedProduct);
    /// Gives the catalogue's badge of that name; true when it was not owned before. "No badge" cannot be given.
    bool AddBadge(std::string_view badgeName);

    /// The grant name of the slices `mask` holds (legs 1, body 2, head 4) of the character with stem
    /// `baseProductName`; all three for 0 or 7.
    static std::string GrantName(std::string_view baseProductName, int32_t mask);

    /// The last badge given during the current run, for the end-of-run menu to show; -1 when none.
    int32_t BadgeGivenThisRun() const;

private:
    VantoSDK() = default;

    int32_t lastBadgeGiven = -1;
    int32_t lastBadgeGivenInRun = -1;  ///< The game's run count when it was given.
};
