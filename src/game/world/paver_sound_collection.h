#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/type.h"

class RandomSoundCollection;

/// The materials a decorated slab can sound of underfoot. COUNT is the number of styles.
enum class PaverStyle : int32_t { PAVEMENT = 0, CLOTH = 1, METAL = 2, WOOD = 3, DIRT = 4, COUNT = 5 };

/// The name a crack keeps in its `sfxTag`, "METAL" for METAL; the crack's tag names its slab's style.
std::string PaverStyleName(PaverStyle style);
/// COUNT for a name that is no style (an empty tag included).
PaverStyle PaverStyleNamed(const std::string& name);

/// A world's step sounds per slab style: one collection for heel strikes and one for toe strikes. A slab without
/// a tag, or with a style the world has no sounds for, leaves the foot to its own sounds. Each operation takes the
/// `sfxTag` of the crack being stepped on.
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
    PaverSoundCollection() : sounds(static_cast<size_t>(PaverStyle::COUNT)) {}

    bool HasCustom(const std::string& sfxTag) const;
    /// Starts loading the clips the next heel and toe strikes will play.
    void Preload(const std::string& sfxTag) const;
    void PlayHeel(const std::string& sfxTag) const;
    void PlayToe(const std::string& sfxTag) const;

    /// Indexed by style; authored lists may be shorter.
    std::vector<PaverSound> sounds;

private:
    const PaverSound* EntryFor(const std::string& sfxTag) const;
};
