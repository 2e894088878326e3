#pragma once

#include "engine/scene/component.h"

/// Releases its object a while after it was enabled: a sparkle or a pop-up that cleans up after itself. A pooled
/// object goes back to its pool and starts counting again when it is next enabled.
class DestroyAfterTime final : public engine::Component {
public:
    static void Describe(engine::Type<DestroyAfterTime>& type);

    float afterTime = 3.0f;  ///< Seconds of scaled time.

protected:
    void OnEnable() override { time = 0.0f; }
    void OnDisable() override { time = 0.0f; }
    void OnFrame() override;

private:
    float time = 0.0f;  ///< Scaled seconds since enabled.
};
