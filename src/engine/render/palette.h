#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "engine/scene/asset_value.h"

namespace engine {

/// The named colours that models are painted in, so that the whole town can be recoloured in one file.
class Palette {
public:
    /// Reads `{"Name": "#rrggbb" or "#rrggbbaa", ...}`; throws `AssetError` naming the file and entry.
    static Palette Parse(std::string_view text, const std::string& file);
    /// `Palette.json` under the resource root, read once.
    static const Palette& Shared();

    const Color* Find(std::string_view name) const;
    /// The colour that `value` names; fails naming its place when there is none.
    Color Get(const AssetValue& value) const;
    const std::map<std::string, Color, std::less<>>& All() const { return colors; }

private:
    std::map<std::string, Color, std::less<>> colors;
};

/// "#rrggbb" or "#rrggbbaa"; false for anything else.
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace engine
