#pragma once

namespace engine {

/// Mixing and playback. Without a sound device it still advances every source's play position.
class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();

    /// Advances sources by `unscaledSeconds` and hands queued sound to the device.
    void Update(float unscaledSeconds);
};

}  // namespace engine
