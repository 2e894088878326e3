#pragma once

// The sound device, wrapped once. Only the audio system's .cpp files include this.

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

    /// A voice playing `clip` from `frame`; 0 when the device has no voice or buffer left.
    uint32_t Start(const AudioClip& clip, int64_t frame, const DeviceVoiceParams& params);
    void Apply(uint32_t voice, const DeviceVoiceParams& params);
    void Seek(uint32_t voice, int64_t frame);
    /// Where the device's play head is, sample frames; -1 once it has stopped.
    int64_t Position(uint32_t voice) const;
    void SetPaused(uint32_t voice, bool paused);
    void Stop(uint32_t voice);

    /// Mixes `frames` stereo frames, interleaved left and right. Loopback only.
    void Render(float* out, int frames);
    /// Frees the buffers of clips that are gone; their voices must have been stopped first.
    void DropDeadBuffers();

private:
    struct Buffer {
        Ref<AudioClip> clip;
        uint32_t id = 0;
    };

    AudioDevice(void* device, void* context, bool loopback);
    uint32_t BufferFor(const AudioClip& clip);

    void* device;
    void* context;
    bool loopback;
    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::vector<uint32_t> allVoices;
    std::vector<uint32_t> freeVoices;
    std::vector<int16_t> shortMix;  ///< For a library that cannot mix to floats.
    bool mixesFloats = true;
    void* renderSamples = nullptr;  ///< The loopback extension's mixing function.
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
