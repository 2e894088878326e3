#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/math/math.h"

namespace audio_testing {

/// A mono sine of `hz` at `amplitude` of full scale.
inline std::unique_ptr<engine::AudioClip> Tone(float hz, float seconds, float amplitude, int rate = 44100) {
    engine::PcmSound sound;
    sound.channels = 1;
    sound.frequency = rate;
    sound.samples.resize(size_t(std::lround(seconds * rate)));
    for (size_t i = 0; i < sound.samples.size(); ++i)
        sound.samples[i] =
            int16_t(std::lround(amplitude * 32767.0 * std::sin(2.0 * engine::math::kPi * hz * i / rate)));
    return engine::AudioClip::FromPcm("tone", std::move(sound));
}

/// A mono clip that holds one level throughout, so that overlapping copies add up plainly.
inline std::unique_ptr<engine::AudioClip> Level(float seconds, float amplitude, int rate = 44100) {
    engine::PcmSound sound;
    sound.channels = 1;
    sound.frequency = rate;
    sound.samples.assign(size_t(std::lround(seconds * rate)), int16_t(std::lround(amplitude * 32767.0)));
    return engine::AudioClip::FromPcm("level", std::move(sound));
}

/// A 16-bit PCM WAV file as written by a capture.
struct Wav {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t frequency = 0, riffSize = 0, dataBytes = 0;
    std::vector<int16_t> samples;  ///< Interleaved.
    size_t fileBytes = 0;

    size_t Frames() const { return channels ? samples.size() / channels : 0; }
    /// Mean absolute level of one channel over [from, to) frames, 0..32768.
    double Level(int channel, size_t from, size_t to) const {
        double sum = 0.0;
        for (size_t f = from; f < to; ++f) sum += std::abs(double(samples[f * channels + size_t(channel)]));
        return to > from ? sum / double(to - from) : 0.0;
    }
};

inline Wav ReadWav(const std::filesystem::path& file) {
    std::string bytes = engine::ReadWholeFile(file).value_or("");
    auto u16 = [&](size_t at) { return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
    Wav w;
    w.fileBytes = bytes.size();
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0) return w;
    w.riffSize = u32(4);
    w.format = u16(20);
    w.channels = u16(22);
    w.frequency = u32(24);
    w.bits = u16(34);
    w.dataBytes = u32(40);
    for (size_t at = 44; at + 1 < bytes.size(); at += 2) w.samples.push_back(int16_t(u16(at)));
    return w;
}

}  // namespace audio_testing
