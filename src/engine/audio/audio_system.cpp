/*
 * Runs the sound once per frame: Update first brings the device's voices in line with the state of
 * the live sources, then mixes if the device is a loopback, then advances the play heads by
 * unscaled time. The play heads are the truth and device voices are disposable copies, which can
 * be released at any moment and started again from the head. This is why outputs can be switched
 * in mid-play and why everything still advances with no device. Sources and listeners are held by
 * raw pointer and take themselves off the lists.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/audio/audio_device_internal.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// A real device keeps its own time. When it has wandered this far from the frame clock, it is put back, so that
// what is heard matches what the game reads.
constexpr double kMaxDeviceDriftSeconds = 0.1;

bool NoDeviceWanted() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && std::string_view(driver) == "dummy";
}

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    // Order of arrival is kept, which makes the front listener the one that is used.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

/// Frames apart on a clip's timeline, the short way round for a loop.
double Drift(double a, double b, double length, bool loops) {
    double d = std::abs(a - b);
    if (!loops || length <= 0.0) return d;
    double m = std::fmod(d, length);
    // In a loop of 1000 frames, heads at 990 and 10 are 980 apart one way and 20 the other, so the
    // drift is 20.
    return std::min(m, length - m);
}

}  // namespace

AudioSystem::AudioSystem() { SetOutput(NoDeviceWanted() ? AudioOutput::Silent : AudioOutput::Speakers); }

AudioSystem::~AudioSystem() {
    StopWavCapture();
    // Voices are given back while the device is still open. Clearing the system pointers
    // afterwards keeps sources and listeners that outlive this object from calling into it.
    ForgetDeviceVoices();
    for (AudioSource* s : sources) s->system = nullptr;
    for (AudioListener* l : listeners) l->system = nullptr;
    device.reset();
}

void AudioSystem::SetOutput(AudioOutput wanted) {
    if (wanted != AudioOutput::Loopback) StopWavCapture();
    // Voice numbers belong to the device that gave them out, so they are dropped before it closes.
    // The heads are untouched, and the next Update starts the sounds on the new device where they
    // were.
    ForgetDeviceVoices();
    device.reset();
    framesOwed = 0.0;
    output = AudioOutput::Silent;
    if (wanted == AudioOutput::Speakers) {
        device = AudioDevice::OpenSpeakers();
        if (device)
            output = AudioOutput::Speakers;
        else
            Log::Info("no sound device: the game plays silently");
    } else if (wanted == AudioOutput::Loopback) {
        device = AudioDevice::OpenLoopback(kLoopbackFrequency);
        if (device)
            output = AudioOutput::Loopback;
        else
            Log::Warning("the sound library cannot mix in step with the frames; sound stays silent");
    }
    // The clips loaded with no device, or played on the one just closed, are ready for this one before they play.
    if (device) AudioClip::DecodeReleasedAgain();
}

bool AudioSystem::StartWavCapture(const std::filesystem::path& file) {
    StopWavCapture();
    if (output != AudioOutput::Loopback) SetOutput(AudioOutput::Loopback);
    // SetOutput falls back to Silent when no loopback device opens, so the result is checked
    // again.
    if (output != AudioOutput::Loopback) return false;
    capture = WavWriter::Open(file, kLoopbackFrequency);
    if (!capture) {
        Log::Warning("cannot write the sound to {}", file.string());
        return false;
    }
    return true;
}

void AudioSystem::StopWavCapture() { capture.reset(); }

void AudioSystem::Add(AudioSource& source) { AddOnce(sources, source); }
void AudioSystem::Remove(AudioSource& source) { std::erase(sources, &source); }
void AudioSystem::Add(AudioListener& listener) { AddOnce(listeners, listener); }
void AudioSystem::Remove(AudioListener& listener) { std::erase(listeners, &listener); }

// Can be called repeatedly, and on a voice that never sounded. The play head and the active flag
// stay as they are, so an active voice is started again by the next sync.
void AudioSystem::Release(AudioVoice& voice) {
    if (voice.deviceSource && device) device->Stop(voice.deviceSource);
    voice.deviceSource = 0;
    voice.deviceStale = true;
}

// Sources that are not live need no visit, because OnDisable has already released their voices.
void AudioSystem::ForgetDeviceVoices() {
    for (AudioSource* s : sources) {
        Release(s->main);
        for (AudioVoice& v : s->oneShots) Release(v);
    }
}

void AudioSystem::Update(float unscaledSeconds) {
    double seconds = std::max(double(unscaledSeconds), 0.0);
    if (device) {
        const AudioListener* listener = listeners.empty() ? nullptr : listeners.front();
        device->PumpStreams();
        // Syncing comes before DropDeadBuffers because SyncVoice releases voices whose clip is
        // gone, and a buffer may be freed only once its voices have stopped. It comes before Mix
        // so that this frame's starts and changes are heard in this frame's sound.
        for (AudioSource* s : sources) SyncToDevice(*s, listener);
        device->DropDeadBuffers();
        if (device->IsLoopback()) Mix(float(seconds));
    }
    // Advancing comes last, so a voice started above begins at the head as it stood before this
    // step.
    for (AudioSource* s : sources) Advance(*s, seconds);
}

void AudioSystem::SyncToDevice(AudioSource& source, const AudioListener* listener) {
    float place[3] = {0.0f, 0.0f, 0.0f};
    // At blend 0 the place stays at the listener. At 0.5 a sound 10 m away is placed 5 m away in
    // the same direction.
    float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    if (blend > 0.0f) {
        // Partly placed sounds are pulled towards the listener's head by the blend.
        Vec3 world = source.Owner().Position();
        // Undoing the listener's rotation turns the world offset into one relative to where the
        // listener faces.
        Vec3 heard =
            listener ? glm::inverse(listener->Owner().Rotation()) * (world - listener->Owner().Position()) : world;
        heard *= blend;
        // The device's axes are right-handed with -z ahead; ours have +z ahead.
        place[0] = heard.x;
        place[1] = heard.y;
        place[2] = -heard.z;
    }
    // The factors multiply: volume 0.5 through a group at 0.5 with the listener at 1 gives 0.25,
    // and a one-shot with volumeScale 0.5 then plays at 0.125.
    float gain = source.volume * mixer.Gain(source.mixerGroup) * AudioListener::volume;
    if (source.main.active) SyncVoice(source, source.main, gain, place);
    for (AudioVoice& v : source.oneShots) SyncVoice(source, v, gain * v.volumeScale, place);
}

void AudioSystem::SyncVoice(AudioSource& source, AudioVoice& voice, float gain, const float (&place)[3]) {
    const AudioClip* clip = voice.clip.Get();
    // A voice still waiting out its delay holds no device voice.
    if (!clip || voice.delay > 0.0) {
        Release(voice);
        return;
    }
    DeviceVoiceParams params;
    params.gain = std::max(gain, 0.0f);
    params.pitch = source.pitch;
    std::copy(std::begin(place), std::end(place), params.place);
    params.minDistance = source.minDistance;
    params.maxDistance = source.maxDistance;
    // The main voice is recognised by its address; one-shots never loop, whatever the source says.
    params.loop = &voice == &source.main && source.loop;

    int64_t frame = int64_t(std::floor(voice.frame));
    if (!voice.deviceSource || voice.deviceStale) {
        // Started, moved or brought back after a change of device: begin again at the play head.
        Release(voice);
        // Start gives 0 when the device has nothing left. The voice then stays silent while its
        // head moves on, and the next Update tries again from there.
        voice.deviceSource = device->Start(*clip, frame, params);
        voice.deviceStale = false;
    } else {
        device->Apply(voice.deviceSource, params);
        // A loopback device mixes just the frames that Mix asks for, so it is not checked for
        // drift.
        if (!device->IsLoopback()) {
            int64_t heard = device->Position(voice.deviceSource);
            // At 44100 Hz the limit is 4410 frames. A position of -1, from a voice that has
            // stopped, never causes a seek.
            double limit = kMaxDeviceDriftSeconds * clip->Frequency();
            if (heard >= 0 && Drift(double(heard), voice.frame, double(clip->Frames()), params.loop) > limit)
                device->Seek(voice.deviceSource, frame);
        }
    }
    // Applied after a fresh start as well, so a voice begun on a paused source is held.
    if (voice.deviceSource) device->SetPaused(voice.deviceSource, source.paused);
}

void AudioSystem::Mix(float unscaledSeconds) {
    framesOwed += double(unscaledSeconds) * kLoopbackFrequency;
    int frames = int(std::floor(framesOwed));
    // The fraction is carried over so that rounding does not add up: of 333.4 frames owed, 333 are
    // mixed now and 0.4 is left for the next call.
    framesOwed -= frames;
    if (frames <= 0) return;
    mixBuffer.resize(size_t(frames) * 2);
    device->Render(mixBuffer.data(), frames);
    if (capture) capture->Write(mixBuffer.data(), frames);
}

void AudioSystem::Advance(AudioSource& source, double seconds) {
    if (source.paused) return;
    // A negative pitch counts as 0, which holds the head still rather than running it backwards.
    double speed = std::max(double(source.pitch), 0.0);
    // Returns false once the voice has played out.
    auto advance = [&](AudioVoice& v, bool loops) {
        const AudioClip* clip = v.clip.Get();
        if (!clip || clip->Frames() <= 0) return false;
        double s = seconds;
        if (v.delay > 0.0) {
            if (s < v.delay) {
                v.delay -= s;
                return true;
            }
            // Only the time left after the delay moves the head: with 0.010 s to wait and a step
            // of 0.016 s, the clip plays for 0.006 s.
            s -= v.delay;
            v.delay = 0.0;
        }
        v.frame += s * clip->Frequency() * speed;
        double length = double(clip->Frames());
        if (v.frame < length) return true;
        if (!loops) return false;
        // The overshoot is kept so that a loop stays in time: with 1000 frames, a head at 2300
        // goes to 300.
        v.frame = std::fmod(v.frame, length);
        return true;
    };
    if (source.main.active && !advance(source.main, source.loop)) {
        Release(source.main);
        source.main.active = false;
        // The next Play then starts from the beginning, unless the head is set first.
        source.main.frame = 0.0;
    }
    std::erase_if(source.oneShots, [&](AudioVoice& v) {
        if (advance(v, false)) return false;
        // Released before the entry is erased, or the device voice would have no owner left to
        // stop it.
        Release(v);
        return true;
    });
}

}  // namespace engine
