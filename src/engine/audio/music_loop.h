#pragma once

#include "engine/audio/audio_clip.h"

namespace engine {

/// A piece of music cut to loop on a whole number of bars, with the beat it keeps: a change of music can wait for
/// the end of a bar, and dancers can keep time. Written by the sound baker beside the clip it describes.
class MusicLoop final : public Asset {
public:
    static void Describe(Type<MusicLoop>& type);

    AudioClip* Clip() const { return clip; }
    float Bpm() const { return bpm; }
    int BeatsPerBar() const { return beatsPerBar; }
    int Bars() const { return bars; }
    /// Seconds the bars last at the loop's tempo; the clip is cut to this length.
    double Length() const { return double(bars) * beatsPerBar * 60.0 / bpm; }

private:
    AudioClip* clip = nullptr;
    float bpm = 120.0f;   ///< Beats a minute.
    int beatsPerBar = 4;  ///< The bar the game changes music on, which may be a phrase of several measures.
    int bars = 1;         ///< Bars in one pass of the loop.
};

}  // namespace engine
