#include "level/obstacles/paver_sounds.h"

#include <iterator>

#include "gameplay/crack.h"
#include "presentation/sound/sound_collection.h"

namespace {
constexpr const char* kStyleNames[] = {"PAVEMENT", "CLOTH", "METAL", "WOOD", "DIRT"};
}  // namespace

void PaverSoundTag::Describe(engine::Type<PaverSoundTag>& type) { type.Field("style", &PaverSoundTag::style); }

std::string PaverSoundTag::StyleName(Style style) {
    auto i = static_cast<size_t>(style);
    return i < std::size(kStyleNames) ? kStyleNames[i] : "";
}

PaverSoundTag::Style PaverSoundTag::StyleNamed(const std::string& name) {
    for (size_t i = 0; i < std::size(kStyleNames); ++i)
        if (name == kStyleNames[i]) return static_cast<Style>(i);
    return Style::COUNT;
}

void PaverSoundCollection::PaverSound::Describe(engine::Type<PaverSound>& type) {
    type.Field("heelStepSounds", &PaverSound::heelStepSounds).Field("toeStepSounds", &PaverSound::toeStepSounds);
}

void PaverSoundCollection::Describe(engine::Type<PaverSoundCollection>& type) {
    type.Field("sounds", &PaverSoundCollection::sounds);
}

namespace {
RandomSoundCollection* LoadCollection(const std::string& path) {
    return path.empty() ? nullptr : engine::Resources::Load<RandomSoundCollection>(path);
}
}  // namespace

RandomSoundCollection* PaverSoundCollection::PaverSound::Heel() const { return LoadCollection(heelStepSounds); }
RandomSoundCollection* PaverSoundCollection::PaverSound::Toe() const { return LoadCollection(toeStepSounds); }

const PaverSoundCollection::PaverSound* PaverSoundCollection::EntryFor(const gameplay::Crack& c) const {
    auto index = static_cast<size_t>(PaverSoundTag::StyleNamed(c.sfxTag));
    return index < sounds.size() && sounds[index].Exists() ? &sounds[index] : nullptr;
}

bool PaverSoundCollection::HasCustom(const gameplay::Crack& c) const { return EntryFor(c) != nullptr; }

void PaverSoundCollection::Preload(const gameplay::Crack& c) const {
    const PaverSound* entry = EntryFor(c);
    if (!entry) return;
    if (RandomSoundCollection* heel = entry->Heel()) RandomSoundCollectionHelper::PreloadNextClip(heel);
    if (RandomSoundCollection* toe = entry->Toe()) RandomSoundCollectionHelper::PreloadNextClip(toe);
}

void PaverSoundCollection::PlayHeel(const gameplay::Crack& c) const {
    if (const PaverSound* entry = EntryFor(c))
        if (RandomSoundCollection* heel = entry->Heel())
            RandomSoundCollectionHelper::PlayNextSound(heel, AudioMixerType::Foley, 1.0f);
}

void PaverSoundCollection::PlayToe(const gameplay::Crack& c) const {
    if (const PaverSound* entry = EntryFor(c))
        if (RandomSoundCollection* toe = entry->Toe())
            RandomSoundCollectionHelper::PlayNextSound(toe, AudioMixerType::Foley, 1.0f);
}
