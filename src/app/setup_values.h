#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The small values that the command lines of the game and its tools carry, parsed strictly: anything malformed
// is refused rather than read as something near it.

namespace app {

/// Pixels of the window or off-screen surface.
struct ScreenSize {
    int width = 540;
    int height = 960;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

/// "540x960"; each side 1 to kMaxScreenSide.
std::optional<ScreenSize> ParseScreenSize(std::string_view text);
inline constexpr int kMaxScreenSide = 16384;

/// How far in from each edge of the screen a phone's notch and rounded corners reach, in pixels.
struct ScreenInsets {
    int top = 0, bottom = 0, left = 0, right = 0;
    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

/// "TOP,BOTTOM,LEFT,RIGHT", such as "141,102,0,0"; each 0 to kMaxScreenSide.
std::optional<ScreenInsets> ParseScreenInsets(std::string_view text);

/// A decimal number 0 to 2^64 - 1.
std::optional<uint64_t> ParseSeed(std::string_view text);

/// A value for the key-value store: "3" is an integer, "3.0" a float, anything else text.
using StoreValue = std::variant<int64_t, double, std::string>;
StoreValue ParseStoreValue(std::string_view text);

/// KEY=VALUE with a non-empty key.
struct StorePreset {
    std::string key;
    StoreValue value;
    friend bool operator==(const StorePreset&, const StorePreset&) = default;
};
std::optional<StorePreset> ParseStorePreset(std::string_view text);

/// "2031-05-04T12:00:00" as seconds since 1970-01-01T00:00:00 on the same clock; nothing if any part is out of range.
std::optional<int64_t> ParseDateTime(std::string_view text);

}  // namespace app
