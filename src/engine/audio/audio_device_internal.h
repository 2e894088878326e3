#pragma once

// The sound device, wrapped once. Only the audio system's .cpp files include this.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

/// What a device voice should sound like this frame.
struct DeviceVoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    float place[3] = {0.0f, 0.0f, 0.0f};  ///< Relative to the listener, in the device's right-handed axes.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    bool loop = false;
};

/// An open device and context, its clip buffers and its voices.
class AudioDevice {
public:
    /// The default sound device, or nullptr when none opens.
    static std::unique_ptr<AudioDevice> OpenSpeakers();
    /// A device that mixes only when asked, into stereo floats; nullptr when the library cannot.
    static std::unique_ptr<AudioDevice> OpenLoopback(int frequency);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsLoopback() const { return loopback; }
    /// How many devices are open in the program: with none, nothing can play a clip's samples.
    static int OpenCount() { return openCount; }

    /// A voice playing `clip` from `frame`; 0 when the device has no voice or buffer left.
    uint32_t Start(const AudioClip& clip, int64_t frame, const DeviceVoiceParams& params);
    void Apply(uint32_t voice, const DeviceVoiceParams& params);
    void Seek(uint32_t voice, int64_t frame);
    /// Where the device's play head is, sample frames; -1 once it has stopped.
    int64_t Position(uint32_t voice) const;
    void SetPaused(uint32_t voice, bool paused);
    void Stop(uint32_t voice);

    /// Decodes the next pieces of the streamed clips that are playing, as far as their voices have played.
    void PumpStreams();
    /// Mixes `frames` stereo frames, interleaved left and right. Loopback only.
    void Render(float* out, int frames);
    /// Frees the buffers of clips that are gone; their voices must have been stopped first.
    void DropDeadBuffers();

private:
    struct Buffer {
        Ref<AudioClip> clip;
        uint32_t id = 0;
    };

    /// A streamed clip playing on a voice: a few buffers queued one after another, refilled as they are played.
    struct Stream {
        static constexpr int kBuffers = 4;
        static constexpr int kFrames = 4096;  ///< A buffer: about a tenth of a second.

        explicit Stream(const AudioClip& clip) : clip(const_cast<AudioClip*>(&clip)), reader(clip) {}
        Ref<AudioClip> clip;
        AudioClipReader reader;
        uint32_t buffers[kBuffers] = {};
        int64_t starts[kBuffers] = {};  ///< The clip frame each queued buffer starts at, oldest first.
        int queued = 0;
        int64_t next = 0;  ///< The clip frame the next buffer starts at.
        bool loop = false;
        bool ended = false;  ///< A clip that does not loop has been decoded to its end.
    };

    AudioDevice(void* device, void* context, bool loopback);
    uint32_t BufferFor(const AudioClip& clip);
    uint32_t TakeVoice();
    uint32_t StartStream(const AudioClip& clip, int64_t frame, const DeviceVoiceParams& params);
    /// Empties the voice's queue and fills it again from `frame`.
    void Restream(uint32_t voice, Stream& stream, int64_t frame);
    /// Decodes the next buffer and queues it; false at the end of a clip that does not loop.
    bool Queue(uint32_t voice, Stream& stream, uint32_t buffer);

    void* device;
    void* context;
    bool loopback;
    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::vector<uint32_t> allVoices;
    std::vector<uint32_t> freeVoices;
    std::unordered_map<uint32_t, std::unique_ptr<Stream>> streams;  ///< By voice.
    std::vector<int16_t> streamScratch;
    std::vector<int16_t> shortMix;  ///< For a library that cannot mix to floats.
    bool mixesFloats = true;
    void* renderSamples = nullptr;  ///< The loopback extension's mixing function.
    static inline std::atomic<int> openCount = 0;
};

/// A 16-bit stereo PCM WAV file that grows as the mix is written.
class WavWriter {
public:
    static std::unique_ptr<WavWriter> Open(const std::filesystem::path& file, int frequency);
    ~WavWriter();

    /// Appends the frames; the file is complete and playable after each call.
    void Write(const float* stereo, int frames);
    /// Writes the sizes into the header.
    void Finish();

private:
    explicit WavWriter(std::ofstream out) : out(std::move(out)) {}

    std::ofstream out;
    std::vector<int16_t> scratch;
    uint32_t dataBytes = 0;
};

}  // namespace engine
