#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.h"

namespace engine {

class AudioSource;
class AudioListener;
class AudioDevice;
class WavWriter;
struct AudioVoice;

/// Where the mix goes.
enum class AudioOutput {
    Speakers,  ///< The sound device; silent, with every play head still right, when there is none.
    Silent,    ///< No device at all.
    Loopback,  ///< Mixed in step with the frames, for capturing to a file.
};

/// Mixing and playback. The play heads of all sources are kept here, advanced by each frame's unscaled time; the
/// device only follows them. So the game reads the same positions with speakers, without any device, and in a
/// capture.
class AudioSystem {
public:
    static constexpr int kLoopbackFrequency = 44100;  ///< Sample frames a second of a capture.

    /// Speakers, unless SDL_AUDIODRIVER is "dummy", which asks for no sound device, as it does of SDL.
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Closes the current device and opens another; playing sounds carry on from their play heads.
    void SetOutput(AudioOutput output);
    /// What is in use: Speakers falls back to Silent when no device opens.
    AudioOutput Output() const { return output; }

    AudioMixer& Mixer() { return mixer; }

    /// Starts writing the mix to a 16-bit stereo PCM WAV file, switching to the loopback device if needed.
    /// False, with a warning, when the file cannot be written.
    bool StartWavCapture(const std::filesystem::path& file);
    /// Finishes the file; also done on destruction.
    void StopWavCapture();

    /// Hands this frame's changes to the device, mixes `unscaledSeconds` of sound when looping back, then moves
    /// every play head on.
    void Update(float unscaledSeconds);

    // Used by AudioSource and AudioListener.
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);
    /// Silences a voice's device sound at once.
    void Release(AudioVoice& voice);

private:
    void SyncToDevice(AudioSource& source, const AudioListener* listener);
    void SyncVoice(AudioSource& source, AudioVoice& voice, float gain, const float (&place)[3]);
    void Mix(float unscaledSeconds);
    void Advance(AudioSource& source, double seconds);
    void ForgetDeviceVoices();

    AudioOutput output = AudioOutput::Silent;
    std::unique_ptr<AudioDevice> device;
    std::unique_ptr<WavWriter> capture;
    AudioMixer mixer;
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    std::vector<float> mixBuffer;
    double framesOwed = 0.0;  ///< Fraction of a sample frame not yet mixed.
};

}  // namespace engine
