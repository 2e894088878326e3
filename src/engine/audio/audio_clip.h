#pragma once

#include <cstdint>
#include <filesystem>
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
///
/// A short clip's decoded samples are held once, where they are played from: the sound device takes its own copy
/// the first time the clip plays there, and the clip then lets go of its own. With no device open, nothing can play
/// them: they are decoded at load, to check the file, and let go at once. A short clip keeps only where its file is,
/// not the file's bytes: a device opens when the game starts, not in play, so reading the file again for one that
/// opens later is a load's work. A clip whose bytes did not come from the file it names keeps them instead.
class AudioClip final : public Asset {
public:
    static void Describe(Type<AudioClip>&) {}

    /// Clips longer than this are streamed rather than decoded whole: a minute of stereo is ten megabytes.
    static constexpr double kStreamAboveSeconds = 10.0;

    /// A clip made in code, such as a test tone.
    static std::unique_ptr<AudioClip> FromPcm(std::string clipName, PcmSound sound);
    /// The loader for `.ogg` files. Throws an `AssetError` naming the file when it is not a sound that plays.
    static std::unique_ptr<Asset> Load(const AssetSource& source);
    /// Decodes again the samples of every clip that let go of them, for a sound device that has just opened: so
    /// that nothing is decoded once play is under way.
    static void DecodeReleasedAgain();

    AudioClip() = default;
    ~AudioClip() override;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    AudioLoadState LoadState() const { return sound.frequency > 0 ? AudioLoadState::Loaded : AudioLoadState::Unloaded; }
    /// Kept as its file and decoded while it plays; `Samples` is then empty.
    bool IsStreamed() const { return streamed; }
    int Channels() const { return sound.channels; }
    int Frequency() const { return sound.frequency; }
    /// Sample frames: one sample of every channel.
    int64_t Frames() const { return frames; }
    /// Seconds.
    float Length() const { return sound.frequency > 0 ? float(double(Frames()) / sound.frequency) : 0.0f; }
    /// The decoded sound, interleaved by channel; empty for a streamed clip and once the samples were let go.
    const std::vector<int16_t>& Samples() const { return sound.samples; }
    /// Whether `Samples` holds the whole sound.
    bool HoldsSamples() const { return !streamed && Frames() > 0 && !sound.samples.empty(); }
    /// The whole sound, decoded: a copy of the samples while held, else decoded again from the clip's file, read
    /// from the disk for a short clip (empty for a clip that has neither, or whose file can no longer be read or
    /// decoded). A load's work, never a frame's.
    PcmSound DecodeAll() const;
    /// Lets go of the decoded samples when the clip can decode them again from its file; false, keeping them,
    /// for a clip made in code or one that is streamed.
    bool ReleaseSamples();
    /// Whether the clip holds its Ogg file's bytes: a streamed clip, which plays from them, or a short one whose
    /// file on the disk is not the one it was loaded from.
    bool HoldsFileBytes() const { return !encoded.empty(); }

private:
    friend class AudioClipReader;

    PcmSound sound;
    int64_t frames = 0;
    bool streamed = false;
    /// The Ogg file's bytes: what a streamed clip plays from. Empty for a short clip read from `file`.
    std::string encoded;
    /// Where a short clip decodes its samples again from, once it has let go of them.
    std::filesystem::path file;
    /// Keeps the file's place, or its bytes when they did not come from that file.
    static void KeepWhereToDecodeAgain(AudioClip& clip, const AssetSource& source);
    /// The Ogg bytes to decode from: the ones held, else the file read again into `outRead` (empty when it
    /// cannot be read).
    std::string_view Encoded(std::string& outRead) const;
};

/// Decodes a clip a piece at a time, from any frame: how a streamed clip is played. A decoded clip is read from
/// its samples while it holds them, else from its file, which the reader then reads from the disk when it opens.
/// The clip must outlive the reader.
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
    std::unique_ptr<Decoder> decoder;  ///< Open for a clip read from its file.
    int64_t at = 0;                    ///< The frame the next read starts at.
};

}  // namespace engine
