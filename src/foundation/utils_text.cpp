/*
 * Formats times and colours as text and picks prefixes, end characters and version numbers out of
 * strings. The functions share no state, and input that does not fit gives a fixed answer instead
 * of an error.
 */
#include "foundation/utils_text.h"

#include <fmt/format.h>

#include <charconv>

namespace Utils {

namespace {
constexpr float kChannelMax = 255.0f;
}  // namespace

std::string FormattedTimeString(TimeSpan span) {
    using namespace std::chrono;
    if (span < TimeSpan::zero()) span = TimeSpan::zero();
    // The type is written in full because the variable hours already hides the chrono name here.
    // Casts drop fractions: 3725 seconds give 1 hour, 2 minutes and 5 seconds, shown as "01h 02m".
    auto hours = duration_cast<std::chrono::hours>(span).count();
    auto minutes = duration_cast<std::chrono::minutes>(span).count() % 60;
    auto seconds = duration_cast<std::chrono::seconds>(span).count() % 60;
    if (hours > 0) return fmt::format("{:02}h {:02}m", hours, minutes);
    return fmt::format("{:02}m {:02}s", minutes, seconds);
}

bool StartsWithFromIndex(std::string_view val, int32_t startingAtIndex, std::string_view startsWith) {
    if (startingAtIndex < 0 || startsWith.empty()) return false;
    auto start = static_cast<size_t>(startingAtIndex);
    // Testing start first keeps the unsigned subtraction from wrapping round to a huge length.
    if (start > val.size() || startsWith.size() > val.size() - start) return false;
    return val.substr(start, startsWith.size()) == startsWith;
}

std::string SwapEndChars(std::string str, char c1, char c2) {
    if (str.empty()) return str;
    char& last = str.back();
    if (last == c1)
        last = c2;
    else if (last == c2)
        last = c1;
    return str;
}

std::string ToRGBHex(const engine::Color& c) {
    // Clamping keeps each channel within two hex digits; 0.5 gives 127.5, which rounds to the even
    // 128, "80".
    auto byte = [](float v) { return engine::math::RoundToInt(engine::math::Clamp01(v) * kChannelMax); };
    return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

int32_t OperatingSystemMajorVersion(std::string_view operatingSystem) {
    size_t first = 0;
    while (first < operatingSystem.size() && !IsDigit(operatingSystem[first])) ++first;
    size_t end = first;
    while (end < operatingSystem.size() && IsDigit(operatingSystem[end])) ++end;
    int32_t version = 0;
    // An empty range or an overflowing number sets error, and both end as 0. The range starts at a
    // digit, so a minus sign before it is never read.
    auto [stop, error] = std::from_chars(operatingSystem.data() + first, operatingSystem.data() + end, version);
    return error == std::errc() ? version : 0;
}

}  // namespace Utils
