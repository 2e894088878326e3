#pragma once

// JSON as we author it: comments allowed, a key written twice in one object refused, and a syntax error named by
// file and line. For every loader of authored files.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

/// The parsed text; throws `AssetError` as "file: line N: what is wrong" for broken text, and as
/// "file: path.to.key: written twice in one object" for a repeated key.
nlohmann::json ParseAuthoredJson(std::string_view text, const std::string& fileName);

}  // namespace engine
