#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/resources.h"

namespace engine {

/// Whether a clip's samples are in memory and can be played.
enum class AudioLoadState { Unloaded, Loaded };

/// Sound decoded to 16-bit samples, interleaved by channel.
struct PcmSound {
    int channels = 0;
    int frequency = 0;  ///< Sample frames a second.
    std::vector<int16_t> samples;
};

/// Decodes a whole Ogg Vorbis file. Throws an `AssetError` naming `where` when the bytes are not a mono or stereo
/// Vorbis stream.
PcmSound DecodeOgg(std::string_view bytes, const std::string& where);

/// A sound to play, decoded in full when loaded. Loaded from `.ogg` files under its resource path.
class AudioClip final : public Asset {
public:
    static void Describe(Type<AudioClip>&) {}

    /// A clip made in code, such as a test tone.
    static std::unique_ptr<AudioClip> FromPcm(std::string clipName, PcmSound sound);
    /// The loader for `.ogg` files. A clip decoded ahead is taken as it is, once its decoding has finished.
    static std::unique_ptr<Asset> Load(const AssetSource& source);
    /// Starts decoding every `.ogg` file under the resource folder `folder` ("Music") on threads of its own, so
    /// that long clips are ready, or nearly, when a scene asks for them. Nothing is decoded twice.
    static void DecodeAhead(std::string_view folder);

    AudioLoadState LoadState() const { return sound.frequency > 0 ? AudioLoadState::Loaded : AudioLoadState::Unloaded; }
    int Channels() const { return sound.channels; }
    int Frequency() const { return sound.frequency; }
    /// Sample frames: one sample of every channel.
    int64_t Frames() const { return sound.channels > 0 ? int64_t(sound.samples.size()) / sound.channels : 0; }
    /// Seconds.
    float Length() const { return sound.frequency > 0 ? float(double(Frames()) / sound.frequency) : 0.0f; }
    const std::vector<int16_t>& Samples() const { return sound.samples; }

private:
    PcmSound sound;
};

}  // namespace engine
