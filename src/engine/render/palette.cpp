/*
 * Turns a JSON object of named hex colours into a lookup table and answers requests for colours by
 * name. Shared loads the one palette file on first use, Parse passes each entry through
 * ParseHexColor, and Get looks up the name held in an asset value, failing at that value when the
 * palette lacks it.
 */
#include "engine/render/palette.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/assets/authored_json.h"

#include "engine/assets/resources.h"

namespace engine {

namespace {
constexpr const char* kPaletteFile = "Palette.palette";
}

bool ParseHexColor(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts at 1, so a colour of six digits comes out opaque.
    float channels[4] = {0, 0, 0, 1};
    // Seven characters give i = 0 to 2 and nine give 0 to 3, one pass for each pair of digits.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int value = 0;
        for (char c : text.substr(1 + i * 2, 2)) {
            int digit = (c >= '0' && c <= '9')   ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : -1;
            if (digit < 0) return false;
            // "cc" becomes 12 * 16 + 12 = 204, which is stored as 0.8.
            value = value * 16 + digit;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

Palette Palette::Parse(std::string_view text, const std::string& file) {
    nlohmann::json json = ParseAuthoredJson(text, file);
    AssetValue root(json, file, "");
    if (!root.IsObject()) root.Fail("expected an object of named colours");
    Palette palette;
    for (const std::string& name : root.Keys()) {
        AssetValue entry = root.Get(name);
        Color c;
        if (!ParseHexColor(entry.AsString(), c)) entry.Fail("expected a colour such as \"#ffcc00\"");
        palette.colors[name] = c;
    }
    return palette;
}

const Palette& Palette::Shared() {
    // If the load throws, the static stays uninitialised and the next call tries again.
    static const Palette shared = [] {
        std::filesystem::path file = Resources::Root() / kPaletteFile;
        std::optional<std::string> text = ReadWholeFile(file);
        if (!text) throw AssetError(fmt::format("{}: the palette is missing", file.string()));
        return Parse(*text, file.string());
    }();
    return shared;
}

const Color* Palette::Find(std::string_view name) const {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    auto it = colors.find(name);
    return it == colors.end() ? nullptr : &it->second;
}

Color Palette::Get(const AssetValue& value) const {
    std::string name = value.AsString();
    if (const Color* c = Find(name)) return *c;
    value.Fail(fmt::format("no colour '{}' in the palette", name));
}

}  // namespace engine
