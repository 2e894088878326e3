#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "foundation/date_time.h"

namespace Utils {

/// "01h 05m" from an hour on, else "03m 07s"; hours are whole hours, beyond a day too. A span already over shows
/// as "00m 00s".
std::string FormattedTimeString(TimeSpan span);
/// Whether `val` holds `startsWith` at `startingAtIndex`; false for a negative index, an empty prefix or one that
/// runs past the end.
bool StartsWithFromIndex(std::string_view val, int32_t startingAtIndex, std::string_view startsWith);
/// A text ending in `c1` ends in `c2` instead, and the other way round; anything else is returned unchanged.
std::string SwapEndChars(std::string str, char c1, char c2);
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
/// "#RRGGBB" of the colour's 8-bit channels; alpha dropped.
std::string ToRGBHex(const engine::Color& c);
/// The major version in an operating system's description ("Android OS 13 / API-33" gives 13): the digits from the
/// first one on. 0 when there is no digit or the number does not fit.
int32_t OperatingSystemMajorVersion(std::string_view operatingSystem);

}  // namespace Utils
