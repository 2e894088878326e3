/*
 * Describes the slab tag's one field, its style, by name.
 */
#include "level/obstacles/paver_sounds.h"

void PaverSoundTag::Describe(engine::Type<PaverSoundTag>& type) { type.Field("style", &PaverSoundTag::style); }
