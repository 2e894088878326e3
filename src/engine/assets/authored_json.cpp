#include "engine/assets/authored_json.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/scene/asset_value.h"

namespace engine {

namespace {

size_t LineOf(std::string_view text, size_t byte) {
    // The parser counts the bytes it read, the bad one included.
    size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

/// The parser's explanation without its own prefix and position, which the message gives in the file's terms.
std::string Explanation(const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    size_t column = what.find("column ");
    size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

nlohmann::json ParseAuthoredJson(std::string_view text, const std::string& fileName) {
    try {
        return nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        throw AssetError(fmt::format("{}: line {}: {}", fileName, LineOf(text, e.byte), Explanation(e)));
    }
}

}  // namespace engine
