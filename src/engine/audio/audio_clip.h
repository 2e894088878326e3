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

/// A sound to play. A short one is decoded in full when loaded; a long one (music) is kept as its Ogg file and
/// decoded a piece at a time while it plays, by an `AudioClipReader`. Loaded from `.ogg` files under its resource
/// path.
class AudioClip final : public Asset {
public:
    static void Describe(Type<AudioClip>&) {}

    /// Clips longer than this are streamed rather than decoded whole: a minute of stereo is ten megabytes.
    static constexpr double kStreamAboveSeconds = 10.0;

    /// A clip made in code, such as a test tone.
    static std::unique_ptr<AudioClip> FromPcm(std::string clipName, PcmSound sound);
    /// The loader for `.ogg` files. Throws an `AssetError` naming the file when it is not a sound that plays.
    static std::unique_ptr<Asset> Load(const AssetSource& source);

    AudioLoadState LoadState() const { return sound.frequency > 0 ? AudioLoadState::Loaded : AudioLoadState::Unloaded; }
    /// Kept as its file and decoded while it plays; `Samples` is then empty.
    bool IsStreamed() const { return !encoded.empty(); }
    int Channels() const { return sound.channels; }
    int Frequency() const { return sound.frequency; }
    /// Sample frames: one sample of every channel.
    int64_t Frames() const { return frames; }
    /// Seconds.
    float Length() const { return sound.frequency > 0 ? float(double(Frames()) / sound.frequency) : 0.0f; }
    /// The decoded sound, interleaved by channel; empty for a streamed clip.
    const std::vector<int16_t>& Samples() const { return sound.samples; }

private:
    friend class AudioClipReader;

    PcmSound sound;
    int64_t frames = 0;
    std::string encoded;  ///< The Ogg file of a streamed clip.
};

/// Decodes a clip a piece at a time, from any frame: how a streamed clip is played. A decoded clip is read from
/// its samples. The clip must outlive the reader.
class AudioClipReader {
public:
    explicit AudioClipReader(const AudioClip& clip);
    ~AudioClipReader();
    AudioClipReader(const AudioClipReader&) = delete;
    AudioClipReader& operator=(const AudioClipReader&) = delete;

    /// The next read starts at this sample frame, clamped to the clip.
    void Seek(int64_t frame);
    /// Decodes up to `count` sample frames into `out`, interleaved by channel; at the clip's end it goes on from
    /// the start when `loop`. Returns the frames written: fewer than `count` only at the end of a clip that does
    /// not loop. Damaged data reads as silence.
    int Read(int16_t* out, int count, bool loop);

private:
    int ReadOnce(int16_t* out, int count);

    const AudioClip& clip;
    struct Decoder;
    std::unique_ptr<Decoder> decoder;  ///< Open for a streamed clip.
    int64_t at = 0;                    ///< The frame the next read starts at.
};

}  // namespace engine
