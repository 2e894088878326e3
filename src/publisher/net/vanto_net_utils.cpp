/*
 * Stateless helpers that hash text through the engine, turn the engine's UTC clock ticks into
 * rounded seconds or milliseconds, and tell from one character whether text looks like JSON.
 */
#include "publisher/net/vanto_net_utils.h"

#include <cctype>

#include "engine/platform/clock.h"
#include "engine/platform/http_digest.h"

namespace Vanto::Net {

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMillisecond = 10'000;

/// n / d rounded to the nearest whole number, halves to even; d > 0.
int64_t DivideRoundingHalfToEven(int64_t n, int64_t d) {
    int64_t q = n / d, r = n % d;
    // Division truncates toward zero, so a negative n is moved to the floor first: -7 / 2 gives q
    // = -3, r = -1, which becomes q = -4, r = 1.
    if (r < 0) {
        r += d;
        --q;
    }
    // Ties go to the even q: 25 / 10 stays 2, 35 / 10 becomes 4.
    if (2 * r > d || (2 * r == d && q % 2 != 0)) ++q;
    return q;
}

}  // namespace

std::string VantoNetUtils::MD5(std::string_view text) { return engine::Md5Hex(text); }

int64_t VantoNetUtils::GetTimeStamp(bool bflag) {
    int64_t ticks = engine::Clocks::Utc().Now().time_since_epoch().count();
    return DivideRoundingHalfToEven(ticks, bflag ? kTicksPerSecond : kTicksPerMillisecond);
}

bool VantoNetUtils::IsJson(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // Nothing past this character is checked, so "{oops" passes; empty or blank text does not.
    return i < text.size() && (text[i] == '{' || text[i] == '[');
}

}  // namespace Vanto::Net
