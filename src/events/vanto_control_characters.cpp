/*
 * Keeps the edition's special character names in fixed lists and tells whether a name is on one of
 * them. The one-name tests each hand their own list to the two-argument search, which compares
 * whole names and needs no order in the list.
 */
#include <algorithm>

#include "events/vanto_control.h"

const std::array<std::string_view, 5> VantoControl::exclusionCharacterName{"ChristmasTree", "PerfectTurkey", "Chimney",
                                                                           "Gingerbread", "ChristmasSock"};
const std::array<std::string_view, 2> VantoControl::exclusionHolidayCharacterName{"TrickOrTreat", "JackOLantern"};
const std::array<std::string_view, 3> VantoControl::sortCharacterName{"HalfDragon", "TrickOrTreat", "JackOLantern"};
const std::array<std::string_view, 3> VantoControl::dontShowCharacterName{"HalfDragon", "TrickOrTreat", "JackOLantern"};
// The five names of exclusionCharacterName plus the three of sortCharacterName; nothing links the
// lists, so a name added there does not reach this one.
const std::array<std::string_view, 8> VantoControl::dontGachaCharacterName{
    "ChristmasTree", "PerfectTurkey", "Chimney",      "Gingerbread",
    "ChristmasSock", "HalfDragon",    "TrickOrTreat", "JackOLantern"};

bool VantoControl::isExclusionCharacterName(std::span<const std::string_view> list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool VantoControl::isExclusionCharacterName(std::string_view name) {
    return isExclusionCharacterName(exclusionCharacterName, name);
}

bool VantoControl::isDontGachaAndUpsellCharacter(std::string_view name) {
    return isExclusionCharacterName(dontGachaCharacterName, name);
}
