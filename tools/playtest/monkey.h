#pragma once

#include <cstdint>
#include <functional>

#include "hands.h"

namespace playtest {

/// A random player for finding what breaks: presses of every length, clicks anywhere, drags, Escapes, resizes and
/// application pauses. The same seed plays the same way.
class Monkey {
public:
    /// A spell of careful walking for about `frames` frames.
    using Walker = std::function<void(Hands& hands, int64_t frames)>;

    explicit Monkey(uint64_t seed);

    /// The careful player for the spells of walking. Without one the monkey idles where it would walk.
    void SetWalker(Walker w) { walker = std::move(w); }

    /// Plays for `frames` frames, leaving nothing held and the screen at the size it found.
    void Play(Hands& hands, int64_t frames);

private:
    uint64_t Next();
    /// lo to hi, both included.
    int64_t Between(int64_t lo, int64_t hi);
    float Fraction();
    ScreenPoint AnyPoint();
    void PlayOne(Hands& hands, int64_t framesLeft);

    uint64_t state;
    Walker walker;
};

}  // namespace playtest
