#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Vanto::Net {

/// Small helpers for signing and recognising what web services exchange.
class VantoNetUtils {
public:
    /// The MD5 of the text's UTF-8 bytes in lower-case hexadecimal, 32 characters.
    static std::string MD5(std::string_view text);
    /// The time on the UTC clock since 1970, in whole seconds when `bflag` is true and else in milliseconds,
    /// rounded to the nearest with halves to the even neighbour.
    static int64_t GetTimeStamp(bool bflag);
    /// Whether the text, after leading white space, begins an object or an array.
    static bool IsJson(std::string_view text);
};

}  // namespace Vanto::Net
