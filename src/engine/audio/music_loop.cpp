/*
 * Lists a music loop's four stored values by name for the engine's type description.
 */
#include "engine/audio/music_loop.h"

namespace engine {

void MusicLoop::Describe(Type<MusicLoop>& type) {
    type.Field("clip", &MusicLoop::clip)
        .Field("bpm", &MusicLoop::bpm)
        .Field("beatsPerBar", &MusicLoop::beatsPerBar)
        .Field("bars", &MusicLoop::bars);
}

}  // namespace engine
