#pragma once

// JSON as we author it: comments allowed, a key written twice in one object refused, and a syntax error named by
// file and line. For every loader of authored files.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// The parsed text; throws `AssetError` as "file: line N: what is wrong" for broken text, and as
/// "file: path.to.key: written twice in one object" for a repeated key.
nlohmann::json ParseAuthoredJson(std::string_view text, const std::string& fileName);

/// JSON as people edit it by hand, such as the settings file: comments allowed, and a key written twice in one
/// object handed to `repeated` by its path ("keys.loyaltyKey") while the later value stands. Broken text throws the
/// parser's own exceptions, whose messages may quote the text.
nlohmann::json ParseJsonNotingRepeats(std::string_view text,
                                      const std::function<void(const std::string& path)>& repeated);

}  // namespace engine
