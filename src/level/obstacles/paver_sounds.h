#pragma once

#include <string>

#include "engine/scene/component.h"
#include "game/world/paver_sound_collection.h"

/// Marks a decorated slab as sounding of its own material underfoot; the paving copies it onto the slab's crack.
/// The world's table (`PaverSoundCollection`) holds the sounds of each style.
class PaverSoundTag final : public engine::Component {
public:
    using Style = PaverStyle;

    static void Describe(engine::Type<PaverSoundTag>& type);

    /// The name a crack keeps in its `sfxTag`, "METAL" for METAL; the crack's tag names its slab's style.
    static std::string StyleName(Style style) { return PaverStyleName(style); }
    /// COUNT for a name that is no style (an empty tag included).
    static Style StyleNamed(const std::string& name) { return PaverStyleNamed(name); }

    Style style = Style::PAVEMENT;
};
