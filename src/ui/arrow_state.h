#pragma once

#include "engine/math/math.h"

/// The pop-in "<" or ">" beside a row, drawn from the font's glyphs every frame. The turntable's rows and sets and
/// the world carousel each keep their own; the turntable knows it as `CharacterTurnTable::ArrowState`.
struct ArrowState {
    float newIndicatorOnAmount = 0.0f;  ///< 0..1: the "!" mark.
    float inAmount = 0.0f;              ///< 0..1: how far the arrow has popped in.
    float pressedAmount = 0.0f;         ///< 0..1: the press pulse.
    float pressedAtTime = -100.0f;      ///< Game time of the last press.
    engine::Vec3 uiOffset{0.0f};

    /// Animates the arrow and draws it at `arrowPos` unless it is hidden or disabled.
    void UpdateAndDrawArrow(const engine::Vec3& arrowPos, bool isPressed, bool left, bool showArrow, float scale,
                            bool forceDisable, bool showNewIndicator);
};
