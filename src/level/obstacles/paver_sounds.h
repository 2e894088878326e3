#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"

class RandomSoundCollection;

namespace gameplay {
class Crack;
}

/// Marks a decorated slab as sounding of its own material underfoot; the paving copies it onto the slab's crack.
class PaverSoundTag final : public engine::Component {
public:
    enum class Style : int32_t { PAVEMENT = 0, CLOTH = 1, METAL = 2, WOOD = 3, DIRT = 4, COUNT = 5 };

    static void Describe(engine::Type<PaverSoundTag>& type);

    /// The name a crack keeps in its `sfxTag`, "METAL" for METAL; the crack's tag names its slab's style.
    static std::string StyleName(Style style);
    /// COUNT for a name that is no style (an empty tag included).
    static Style StyleNamed(const std::string& name);

    Style style = Style::PAVEMENT;
};

/// A world's step sounds per slab style: one collection for heel strikes and one for toe strikes. A slab without
/// a tag, or with a style the world has no sounds for, leaves the foot to its own sounds.
class PaverSoundCollection {
public:
    /// The world names its collections by resource path; they load on first use.
    struct PaverSound {
        static void Describe(engine::Type<PaverSound>& type);

        std::string heelStepSounds;
        std::string toeStepSounds;

        /// An entry with neither collection stands for no entry.
        bool Exists() const { return Heel() || Toe(); }
        RandomSoundCollection* Heel() const;
        RandomSoundCollection* Toe() const;
    };

    static void Describe(engine::Type<PaverSoundCollection>& type);
    PaverSoundCollection() : sounds(static_cast<size_t>(PaverSoundTag::Style::COUNT)) {}

    bool HasCustom(const gameplay::Crack& c) const;
    /// Starts loading the clips the next heel and toe strikes will play.
    void Preload(const gameplay::Crack& c) const;
    void PlayHeel(const gameplay::Crack& c) const;
    void PlayToe(const gameplay::Crack& c) const;

    /// Indexed by style; authored lists may be shorter.
    std::vector<PaverSound> sounds;

private:
    const PaverSound* EntryFor(const gameplay::Crack& c) const;
};
