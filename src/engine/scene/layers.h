#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// The names of the 32 layers that objects sit on, for physics filters, cameras and authored templates. Layer 0 is
/// "Default"; the game names the rest it uses once at start, and a template may write a layer by name or number.
class Layers {
public:
    static constexpr int kCount = 32;

    /// Names layer `index`; throws `std::invalid_argument` for an index outside 0..31 or a name another layer has.
    /// An empty name leaves the layer unnamed.
    static void SetName(int index, std::string name);
    /// The name of a layer, or "" if it has none or the index is out of range.
    static const std::string& Name(int index);
    /// The layer with this name, or -1.
    static int IndexOf(std::string_view name);
    /// The bit of each named layer; throws `std::invalid_argument` for a name no layer has.
    static uint32_t Mask(std::initializer_list<std::string_view> names);

private:
    static std::array<std::string, kCount>& Names();
};

}  // namespace engine
