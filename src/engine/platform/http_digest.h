#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The MD5 digest of `bytes` in lower-case hexadecimal, 32 characters: what web services sign requests with.
std::string Md5Hex(std::string_view bytes);

}  // namespace engine
