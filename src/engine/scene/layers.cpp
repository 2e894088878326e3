/*
 * Keeps one process-wide table of layer names and turns names into indices and bit masks by a
 * linear search over it.
 */
#include "engine/scene/layers.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine {

std::array<std::string, Layers::kCount>& Layers::Names() {
    static std::array<std::string, kCount> names{"Default"};
    return names;
}

void Layers::SetName(int index, std::string name) {
    if (index < 0 || index >= kCount) throw std::invalid_argument(fmt::format("no layer {}", index));
    // Any number of layers may be unnamed, so an empty name skips the duplicate check.
    int holder = name.empty() ? -1 : IndexOf(name);
    if (holder >= 0 && holder != index)
        throw std::invalid_argument(fmt::format("layer {} is already called '{}'", holder, name));
    Names()[static_cast<size_t>(index)] = std::move(name);
}

const std::string& Layers::Name(int index) {
    static const std::string none;
    return index < 0 || index >= kCount ? none : Names()[static_cast<size_t>(index)];
}

int Layers::IndexOf(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        int index = IndexOf(n);
        if (index < 0) throw std::invalid_argument(fmt::format("no layer is called '{}'", n));
        // Layers 0 and 3 give 1 | 8 = 9; a name listed twice sets the same bit again.
        mask |= 1u << index;
    }
    return mask;
}

}  // namespace engine
