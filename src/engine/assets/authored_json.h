#pragma once

// JSON as we author it: comments allowed, and a syntax error named by file and line. For the engine's loaders.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

/// The parsed text; throws `AssetError` as "file: line N: what is wrong" for broken text.
nlohmann::json ParseAuthoredJson(std::string_view text, const std::string& fileName);

}  // namespace engine
