/*
 * Turns the style name a crack carries into a place in the world's list of step sounds, then loads
 * or plays the heel or toe collection named there. Preloading, playing and the custom-sound test
 * share one lookup, which gives nullptr for a slab without sounds of its own, and the callers then
 * do nothing. Collections are requested by path at each use, so no pointer to them is kept here.
 */
#include "game/world/paver_sound_collection.h"

#include <iterator>

#include "engine/assets/resources.h"
#include "presentation/sound/sound_collection.h"

namespace {
// The order must follow the values of PaverStyle, because both conversions treat the position as
// the enum value: "WOOD" sits at position 3.
constexpr const char* kStyleNames[] = {"PAVEMENT", "CLOTH", "METAL", "WOOD", "DIRT"};

RandomSoundCollection* LoadCollection(const std::string& path) {
    return path.empty() ? nullptr : engine::Resources::Load<RandomSoundCollection>(path);
}
}  // namespace

std::string PaverStyleName(PaverStyle style) {
    // A negative style becomes a huge unsigned number, so the one upper bound turns it away
    // together with COUNT.
    auto i = static_cast<size_t>(style);
    return i < std::size(kStyleNames) ? kStyleNames[i] : "";
}

PaverStyle PaverStyleNamed(const std::string& name) {
    for (size_t i = 0; i < std::size(kStyleNames); ++i)
        if (name == kStyleNames[i]) return static_cast<PaverStyle>(i);
    return PaverStyle::COUNT;
}

void PaverSoundCollection::PaverSound::Describe(engine::Type<PaverSound>& type) {
    type.Field("heelStepSounds", &PaverSound::heelStepSounds).Field("toeStepSounds", &PaverSound::toeStepSounds);
}

void PaverSoundCollection::Describe(engine::Type<PaverSoundCollection>& type) {
    type.Field("sounds", &PaverSoundCollection::sounds);
}

RandomSoundCollection* PaverSoundCollection::PaverSound::Heel() const { return LoadCollection(heelStepSounds); }
RandomSoundCollection* PaverSoundCollection::PaverSound::Toe() const { return LoadCollection(toeStepSounds); }

const PaverSoundCollection::PaverSound* PaverSoundCollection::EntryFor(const std::string& sfxTag) const {
    // A tag that names no style gives 5, past the end of the default five entries; a shorter list
    // of two likewise has nothing for "METAL" at 2.
    auto index = static_cast<size_t>(PaverStyleNamed(sfxTag));
    return index < sounds.size() && sounds[index].Exists() ? &sounds[index] : nullptr;
}

bool PaverSoundCollection::HasCustom(const std::string& sfxTag) const { return EntryFor(sfxTag) != nullptr; }

void PaverSoundCollection::Preload(const std::string& sfxTag) const {
    const PaverSound* entry = EntryFor(sfxTag);
    if (!entry) return;
    if (RandomSoundCollection* heel = entry->Heel()) RandomSoundCollectionHelper::PreloadNextClip(heel);
    if (RandomSoundCollection* toe = entry->Toe()) RandomSoundCollectionHelper::PreloadNextClip(toe);
}

void PaverSoundCollection::PlayHeel(const std::string& sfxTag) const {
    if (const PaverSound* entry = EntryFor(sfxTag))
        if (RandomSoundCollection* heel = entry->Heel())
            RandomSoundCollectionHelper::PlayNextSound(heel, AudioMixerType::Foley, 1.0f);
}

void PaverSoundCollection::PlayToe(const std::string& sfxTag) const {
    if (const PaverSound* entry = EntryFor(sfxTag))
        if (RandomSoundCollection* toe = entry->Toe())
            RandomSoundCollectionHelper::PlayNextSound(toe, AudioMixerType::Foley, 1.0f);
}
