/*
 * Plays clips through OpenAL, to the speakers or to a loopback device that renders into memory,
 * and writes mixed sound to a WAV file. Start gives a voice (an OpenAL source) either one buffer
 * holding a whole clip, cached per clip by BufferFor, or a queue of small buffers for a streamed
 * clip. PumpStreams must be called regularly while streams play, to refill the buffers already
 * heard. Stop returns a voice to freeVoices for reuse. A voice or buffer id of 0 means there is
 * none. OpenAL calls act on the current context, so most entry points make this device's context
 * current first.
 */
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/audio/audio_device_internal.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

ALCdevice* AsDevice(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* AsContext(void* c) { return static_cast<ALCcontext*>(c); }

/// Makes `context` current and the distance rule ours: full volume inside the minimum distance, falling off as
/// one over distance out to the maximum. Moving sounds are not pitched: the street is not a racetrack.
bool SetUpContext(ALCcontext* context) {
    // The context must be current before the al calls below, which have nothing to act on
    // otherwise.
    if (!context || !alcMakeContextCurrent(context)) return false;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0.0f);
    return alGetError() == AL_NO_ERROR;
}

}  // namespace

// Reached only with a context that SetUpContext accepted, so openCount does not count failed
// attempts to open.
AudioDevice::AudioDevice(void* device, void* context, bool loopback)
    : device(device), context(context), loopback(loopback) {
    ++openCount;
}

// The order matters: OpenAL refuses to delete a buffer still attached to a source, so the sources
// go first. The context is then made not current before it is destroyed, and the device is closed
// last, since it cannot close while it has a context.
AudioDevice::~AudioDevice() {
    --openCount;
    alcMakeContextCurrent(AsContext(context));
    if (!allVoices.empty()) {
        for (uint32_t v : allVoices) alSourceStop(v);
        alDeleteSources(ALsizei(allVoices.size()), allVoices.data());
    }
    for (auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer.id);
    for (auto& [voice, stream] : streams) alDeleteBuffers(Stream::kBuffers, stream->buffers);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(AsContext(context));
    alcCloseDevice(AsDevice(device));
}

std::unique_ptr<AudioDevice> AudioDevice::OpenSpeakers() {
    // The sound library and the system's own sound layers say a lot while they look for speakers.
    QuietLibraries quiet;
    ALCdevice* d = alcOpenDevice(nullptr);
    if (!d) return nullptr;
    ALCcontext* c = alcCreateContext(d, nullptr);
    if (!SetUpContext(c)) {
        if (c) alcDestroyContext(c);
        alcCloseDevice(d);
        return nullptr;
    }
    return std::unique_ptr<AudioDevice>(new AudioDevice(d, c, false));
}

// The loopback calls belong to an extension, so they are looked up at run time; null is returned
// when one is absent. The render function is kept as a plain pointer and cast back to its type in
// Render.
std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int frequency) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    void* render = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
    if (!open || !supported || !render) return nullptr;
    ALCdevice* d = open(nullptr);
    if (!d) return nullptr;
    // Floats, so the library adds no dither of its own and silence stays exactly zero in the file.
    bool floats = supported(d, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT);
    // Pairs of name and value, ended by a zero. Where floats are not supported the mix is asked
    // for in 16-bit samples, and Render converts it.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 floats ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* c = alcCreateContext(d, attributes);
    if (!SetUpContext(c)) {
        if (c) alcDestroyContext(c);
        alcCloseDevice(d);
        return nullptr;
    }
    auto result = std::unique_ptr<AudioDevice>(new AudioDevice(d, c, true));
    result->renderSamples = render;
    result->mixesFloats = floats;
    return result;
}

// Gives the buffer holding the clip's whole sound, filling it on first use, or 0 when there is
// nothing to play or the device refuses. The map is keyed by address, so a hit counts only while
// the stored reference still leads to this same clip.
uint32_t AudioDevice::BufferFor(const AudioClip& clip) {
    auto it = buffers.find(&clip);
    if (it != buffers.end()) {
        if (it->second.clip.Get() == &clip) return it->second.id;
        // Another clip was made where a destroyed one lived.
        alDeleteBuffers(1, &it->second.id);
        buffers.erase(it);
    }
    if (clip.LoadState() != AudioLoadState::Loaded || clip.Frames() == 0) return 0;
    ALuint id = 0;
    // Clears an error left by an earlier call, so that the check below speaks for alGenBuffers
    // alone.
    alGetError();
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // Let go of by the clip when there was no device to play it, or when another device had it before this one.
    PcmSound decoded;
    if (!clip.HoldsSamples()) {
        Resources::CountLoadWork("decoding " + clip.Path());
        decoded = clip.DecodeAll();
    }
    const auto& samples = clip.HoldsSamples() ? clip.Samples() : decoded.samples;
    if (samples.empty()) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    // The size is in bytes: one second of stereo at 48000 Hz is 96000 samples, or 192000 bytes.
    // OpenAL copies them, so `decoded` may go when this method returns.
    alBufferData(id, format, samples.data(), ALsizei(samples.size() * sizeof(int16_t)), clip.Frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("the sound device refused the clip '{}'", clip.Name());
        alDeleteBuffers(1, &id);
        return 0;
    }
    // The clip is const to callers, but letting go of its samples changes it. A clip made in code
    // cannot decode again, so ReleaseSamples leaves its samples in place.
    auto* owner = const_cast<AudioClip*>(&clip);
    buffers[&clip] = {Ref<AudioClip>(owner), id};
    // The device holds its own copy now; the clip need not keep a second.
    owner->ReleaseSamples();
    return id;
}

void AudioDevice::DropDeadBuffers() {
    alcMakeContextCurrent(AsContext(context));
    // The key may point to a destroyed clip, so it is only compared, never followed.
    std::erase_if(buffers, [](auto& entry) {
        if (entry.second.clip.Get() == entry.first) return false;
        alDeleteBuffers(1, &entry.second.id);
        return true;
    });
}

// A reused voice still has the settings of its last sound, so Start and StartStream set it up
// again before it plays.
uint32_t AudioDevice::TakeVoice() {
    if (!freeVoices.empty()) {
        uint32_t voice = freeVoices.back();
        freeVoices.pop_back();
        return voice;
    }
    ALuint voice = 0;
    alGetError();
    alGenSources(1, &voice);
    // Out of device voices: this sound plays silently, its play head still kept.
    if (alGetError() != AL_NO_ERROR) return 0;
    allVoices.push_back(voice);
    return voice;
}

uint32_t AudioDevice::Start(const AudioClip& clip, int64_t frame, const DeviceVoiceParams& params) {
    alcMakeContextCurrent(AsContext(context));
    if (clip.IsStreamed()) return StartStream(clip, frame, params);
    // The buffer comes before the voice, so that a clip that cannot play does not use one up.
    ALuint buffer = BufferFor(clip);
    if (!buffer) return 0;
    ALuint voice = TakeVoice();
    if (!voice) return 0;
    alSourcei(voice, AL_BUFFER, ALint(buffer));
    // The position in params.place is therefore taken as relative to the listener.
    alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
    Apply(voice, params);
    alSourcei(voice, AL_SAMPLE_OFFSET, ALint(frame));
    alSourcePlay(voice);
    return voice;
}

uint32_t AudioDevice::StartStream(const AudioClip& clip, int64_t frame, const DeviceVoiceParams& params) {
    auto stream = std::make_unique<Stream>(clip);
    alGetError();
    alGenBuffers(Stream::kBuffers, stream->buffers);
    if (alGetError() != AL_NO_ERROR) return 0;
    ALuint voice = TakeVoice();
    if (!voice) {
        alDeleteBuffers(Stream::kBuffers, stream->buffers);
        return 0;
    }
    alSourcei(voice, AL_BUFFER, 0);
    alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
    // The stream must be in the map before Apply, which finds it there to set its loop flag.
    // Restream then fills the queue using that flag.
    Stream& s = *streams.emplace(voice, std::move(stream)).first->second;
    Apply(voice, params);
    Restream(voice, s, frame);
    return voice;
}

// Used both to start a stream and to seek in one: empties the queue, moves the reader, then fills
// as many buffers as the clip can supply. The voice plays afterwards, even if it was paused.
void AudioDevice::Restream(uint32_t voice, Stream& stream, int64_t frame) {
    alSourceStop(voice);
    // Detaching the buffer unqueues everything, played or not.
    alSourcei(voice, AL_BUFFER, 0);
    stream.queued = 0;
    stream.ended = false;
    stream.reader.Seek(frame);
    stream.next = std::clamp<int64_t>(frame, 0, stream.clip->Frames());
    for (uint32_t buffer : stream.buffers)
        if (!Queue(voice, stream, buffer)) break;
    if (stream.queued > 0) alSourcePlay(voice);
}

// Decodes the next piece into `buffer` and appends it to the voice's queue. False means that
// nothing was queued, because the stream has ended or the queue is full; the buffer is then left
// out of the queue. The caller must pass a buffer that is not queued.
bool AudioDevice::Queue(uint32_t voice, Stream& stream, uint32_t buffer) {
    const AudioClip& clip = *stream.clip;
    if (stream.ended || stream.queued >= Stream::kBuffers) return false;
    streamScratch.resize(size_t(Stream::kFrames) * size_t(clip.Channels()));
    int frames = stream.reader.Read(streamScratch.data(), Stream::kFrames, stream.loop);
    // A short read without looping is the last piece: it is still queued below, and the next call
    // stops at `ended`.
    if (frames < Stream::kFrames) stream.ended = !stream.loop || frames == 0;
    if (frames == 0) return false;
    ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, streamScratch.data(), ALsizei(size_t(frames) * clip.Channels() * sizeof(int16_t)),
                 clip.Frequency());
    alSourceQueueBuffers(voice, 1, &buffer);
    // `starts` runs parallel to the queue and holds the clip frame where each queued buffer
    // begins; Position depends on it.
    stream.starts[stream.queued++] = stream.next;
    stream.next += frames;
    // A piece may run past the loop point: in a clip of 48000 frames, 4000 frames read from 47000
    // give 51000, which wraps to 3000.
    if (stream.loop && clip.Frames() > 0) stream.next %= clip.Frames();
    return true;
}

void AudioDevice::PumpStreams() {
    if (streams.empty()) return;
    alcMakeContextCurrent(AsContext(context));
    for (auto& [voice, stream] : streams) {
        ALint processed = 0;
        alGetSourcei(voice, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed && stream->queued > 0; ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(voice, 1, &buffer);
            // Drops the oldest start in step with the unqueued buffer: with three queued, 0, 4096,
            // 8192 becomes 4096, 8192, and Queue writes the next start behind them.
            std::copy(stream->starts + 1, stream->starts + stream->queued, stream->starts);
            --stream->queued;
            Queue(voice, *stream, buffer);
        }
        // A voice that ran dry, after a long frame, starts again where its queue now begins.
        ALint state = AL_STOPPED;
        alGetSourcei(voice, AL_SOURCE_STATE, &state);
        // A paused voice is not AL_STOPPED and so stays paused, and a finished stream has nothing
        // queued and stays stopped.
        if (state == AL_STOPPED && stream->queued > 0) alSourcePlay(voice);
    }
}

void AudioDevice::Apply(uint32_t voice, const DeviceVoiceParams& params) {
    alSourcef(voice, AL_GAIN, params.gain);
    // OpenAL rejects a negative pitch, so it is held at zero or above.
    alSourcef(voice, AL_PITCH, std::max(params.pitch, 0.0f));
    alSourcefv(voice, AL_POSITION, params.place);
    alSourcef(voice, AL_REFERENCE_DISTANCE, params.minDistance);
    alSourcef(voice, AL_MAX_DISTANCE, params.maxDistance);
    // A stream loops by decoding on from the start; its queue itself never loops.
    auto stream = streams.find(voice);
    if (stream != streams.end()) stream->second->loop = params.loop;
    alSourcei(voice, AL_LOOPING, params.loop && stream == streams.end() ? AL_TRUE : AL_FALSE);
}

void AudioDevice::Seek(uint32_t voice, int64_t frame) {
    alcMakeContextCurrent(AsContext(context));
    if (auto stream = streams.find(voice); stream != streams.end())
        Restream(voice, *stream->second, frame);
    else
        alSourcei(voice, AL_SAMPLE_OFFSET, ALint(frame));
}

// Gives the clip frame being heard, or -1 once the voice has stopped. A paused voice still reports
// its place.
int64_t AudioDevice::Position(uint32_t voice) const {
    alcMakeContextCurrent(AsContext(context));
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) return -1;
    ALint offset = 0;
    alGetSourcei(voice, AL_SAMPLE_OFFSET, &offset);
    auto stream = streams.find(voice);
    if (stream == streams.end()) return offset;
    // A queue's offset counts from its oldest buffer still queued.
    const Stream& s = *stream->second;
    if (s.queued == 0) return s.next;
    int64_t frame = s.starts[0] + offset;
    int64_t length = s.clip->Frames();
    // The oldest buffer may cross the loop point: a start of 47000 plus an offset of 2000 in a
    // clip of 48000 frames is frame 1000.
    return s.loop && length > 0 ? frame % length : frame;
}

// Acts only on the matching state, because alSourcePlay on a playing source starts it over, and on
// a finished one would play it again.
void AudioDevice::SetPaused(uint32_t voice, bool paused) {
    alcMakeContextCurrent(AsContext(context));
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(voice);
    if (!paused && state == AL_PAUSED) alSourcePlay(voice);
}

// Call once for each voice that Start gave: a second call would list the voice twice in
// freeVoices, and two sounds would then share it.
void AudioDevice::Stop(uint32_t voice) {
    alcMakeContextCurrent(AsContext(context));
    alSourceStop(voice);
    // Detached, so that the clip's buffer can be freed once the clip is gone.
    alSourcei(voice, AL_BUFFER, 0);
    if (auto stream = streams.find(voice); stream != streams.end()) {
        alDeleteBuffers(Stream::kBuffers, stream->second->buffers);
        streams.erase(stream);
    }
    freeVoices.push_back(voice);
}

// Mixes the next `frames` stereo frames into `out`, which needs room for twice that many floats.
// On a device that is not loopback, `out` is left untouched.
void AudioDevice::Render(float* out, int frames) {
    if (!loopback || frames <= 0) return;
    alcMakeContextCurrent(AsContext(context));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples);
    if (mixesFloats) {
        render(AsDevice(device), out, frames);
        return;
    }
    shortMix.resize(size_t(frames) * 2);
    render(AsDevice(device), shortMix.data(), frames);
    // Maps -32768 to exactly -1 and 16384 to 0.5; the largest sample, 32767, lands just below 1.
    constexpr float kShortScale = 1.0f / 32768.0f;
    for (size_t i = 0; i < shortMix.size(); ++i) out[i] = float(shortMix[i]) * kShortScale;
}

namespace {

constexpr int kWavChannels = 2;
constexpr int kWavBytesPerSample = 2;
// The bytes Open writes before the first sample: 12 for the RIFF start, 24 for the format block
// and 8 for the data block's name and size.
constexpr uint32_t kWavHeaderBytes = 44;

// Writes the lowest byte first whatever the machine's own order: 44100 (0xAC44) in four bytes is
// 44 AC 00 00.
void PutLittle(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::unique_ptr<WavWriter> WavWriter::Open(const std::filesystem::path& file, int frequency) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return nullptr;
    const uint32_t blockAlign = kWavChannels * kWavBytesPerSample;
    out.write("RIFF", 4);
    PutLittle(out, kWavHeaderBytes - 8, 4);
    out.write("WAVEfmt ", 8);
    PutLittle(out, 16, 4);  // size of the format block
    PutLittle(out, 1, 2);   // integer PCM
    PutLittle(out, kWavChannels, 2);
    PutLittle(out, uint32_t(frequency), 4);
    PutLittle(out, uint32_t(frequency) * blockAlign, 4);
    PutLittle(out, blockAlign, 2);
    PutLittle(out, kWavBytesPerSample * 8, 2);
    out.write("data", 4);
    // No samples yet; Finish replaces this size and the one at the start as data arrives.
    PutLittle(out, 0, 4);
    if (!out) return nullptr;
    return std::unique_ptr<WavWriter>(new WavWriter(std::move(out)));
}

WavWriter::~WavWriter() { Finish(); }

void WavWriter::Write(const float* stereo, int frames) {
    scratch.resize(size_t(frames) * kWavChannels);
    for (size_t i = 0; i < scratch.size(); ++i) {
        // Clamped first, since a loud mix can pass 1 and would overflow 16 bits. Both ends scale
        // alike: 1 gives 32767 and -1 gives -32767.
        float v = std::clamp(stereo[i], -1.0f, 1.0f) * 32767.0f;
        scratch[i] = int16_t(std::lround(v));
    }
    // WAV samples are little-endian, so a big-endian machine swaps the two bytes of each.
    if constexpr (std::endian::native == std::endian::big)
        for (int16_t& s : scratch) s = int16_t(uint16_t(s) << 8 | uint16_t(s) >> 8);
    out.write(reinterpret_cast<const char*>(scratch.data()), std::streamsize(scratch.size() * sizeof(int16_t)));
    dataBytes += uint32_t(scratch.size() * sizeof(int16_t));
    // Kept whole after every frame, so that a run that ends abruptly still leaves a file that plays.
    Finish();
}

// Brings both sizes in the header up to date, at bytes 4 and 40, then returns to the end so that
// the next Write appends. After 480 stereo frames the data size is 1920 and the RIFF size 1956. It
// can run many times, and changes to Open's header layout must keep these offsets right.
void WavWriter::Finish() {
    if (!out.is_open()) return;
    auto end = out.tellp();
    out.seekp(4);
    PutLittle(out, kWavHeaderBytes - 8 + dataBytes, 4);
    out.seekp(40);
    PutLittle(out, dataBytes, 4);
    out.seekp(end);
    out.flush();
}

}  // namespace engine
