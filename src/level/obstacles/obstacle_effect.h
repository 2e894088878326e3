#pragma once

#include <cstdint>

#include "engine/scene/component.h"

/// One effect of an obstacle's visual (a flame column, a burst, a warm-up glow, a puff of web). Its children are
/// the shapes it shows: they are on while the effect emits and for `burstTime` after each `Play`, and off
/// otherwise. While on they flicker in size, so a flame never looks like a solid post. A particle system on the
/// same object emits while the effect does and throws out `burstCount` particles at each `Play`.
class ObstacleEffect final : public engine::Component {
public:
    static void Describe(engine::Type<ObstacleEffect>& type);

    /// Shows the effect once, for `burstTime`.
    void Play();
    /// Off at once, burst and emission both.
    void Stop();
    bool IsEmitting() const { return emitting; }
    void SetEmitting(bool value);
    /// Emitting, or still showing a burst.
    bool IsShowing() const { return emitting || burstLeft > 0.0f; }

    float burstTime = 0.3f;     ///< Seconds of scaled time one Play shows.
    float flicker = 0.15f;      ///< Share of its size that a shown shape flickers by.
    float flickerRate = 23.0f;  ///< Flickers a second.
    int32_t burstCount = 12;    ///< Particles a Play throws out.

private:
    void OnEnable() override;
    void OnFrame() override;
    void ShowChildren(bool shown);

    bool emitting = false;
    float burstLeft = 0.0f;
    bool shown = true;
};
