/*
 * Keeps the playing state of a source: one main voice with a play head, any number of one-shots,
 * and a paused flag. The methods here only change that state and release device voices;
 * AudioSystem reads it in its Update, starts and moves the device voices, and advances the play
 * heads. The system pointer is set between OnEnable and OnDisable, and nothing can be started
 * outside that span.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/platform/log.h"

namespace engine {

void AudioSource::Describe(Type<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("mixerGroup", &AudioSource::mixerGroup)
        .Field("playOnEnable", &AudioSource::playOnEnable)
        .Method("Play", &AudioSource::Play)
        .Method("PlayDelayed", &AudioSource::PlayDelayed)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("Stop", &AudioSource::Stop);
}

AudioSource::~AudioSource() {
    // A scene torn down as a whole runs no disable hooks.
    if (system) {
        Stop();
        // The system lists sources by raw pointer, so this one must leave the list before its
        // memory goes.
        system->Remove(*this);
    }
}

void AudioSource::OnEnable() {
    // Without an engine the source stays not live, and the Play methods then warn and do nothing.
    if (!Engine::Exists()) return;
    system = &Engine::Instance().Audio();
    system->Add(*this);
    if (playOnEnable && clip) Play();
}

void AudioSource::OnDisable() {
    if (!system) return;
    // Stop gives the device voices back through system, so it has to run before the pointer is
    // cleared.
    Stop();
    system->Remove(*this);
    system = nullptr;
}

void AudioSource::SetClip(AudioClip* value) {
    if (value == clip) return;
    Stop();
    clip = value;
}

bool AudioSource::CanStart(const char* what) const {
    if (system) return true;
    Log::Warning("{} on '{}': the audio source is not live", what, Owner().PathName());
    return false;
}

double AudioSource::ClipFrames() const { return main.clip ? double(main.clip->Frames()) : 0.0; }

// Callers check CanStart first, because system is used here without a test.
void AudioSource::StartMain(double delaySeconds) {
    bool restart = main.active || paused;
    // A head set while stopped is kept only if it was set on this same clip.
    if (main.clip.Get() != clip) main.frame = 0.0;
    if (restart) main.frame = 0.0;
    system->Release(main);
    main.clip = clip;
    main.active = clip != nullptr;
    main.delay = std::max(delaySeconds, 0.0);
    // Also catches a null or empty clip, whose length counts as 0.
    if (main.frame >= ClipFrames()) main.frame = 0.0;
    paused = false;
}

void AudioSource::Play() {
    if (CanStart("Play")) StartMain(0.0);
}

void AudioSource::PlayDelayed(float seconds) {
    if (CanStart("PlayDelayed")) StartMain(seconds);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!CanStart("PlayOneShot")) return;
    if (!oneShot) {
        Log::Warning("PlayOneShot on '{}' was given no clip", Owner().PathName());
        return;
    }
    // The defaults give the one-shot no delay and a head at frame 0. Added while the source is
    // paused, it waits with the rest until UnPause.
    AudioVoice& v = oneShots.emplace_back();
    v.clip = oneShot;
    v.volumeScale = volumeScale;
    v.active = true;
}

// Only the flag changes here. The next Update pauses the device voices and stops advancing the
// heads, and a delay from PlayDelayed stands still too.
void AudioSource::Pause() { paused = true; }

void AudioSource::UnPause() { paused = false; }

void AudioSource::Stop() {
    if (system) {
        system->Release(main);
        // Released before the list is cleared, since the entries hold the only record of which
        // device voices they use.
        for (AudioVoice& v : oneShots) system->Release(v);
    }
    main.active = false;
    main.frame = 0.0;
    oneShots.clear();
    paused = false;
}

bool AudioSource::IsPlaying() const { return !paused && (main.active || !oneShots.empty()); }

bool AudioSource::IsPlayingClip(const AudioClip* sound) const {
    if (paused || !sound) return false;
    if (main.active && (main.clip ? main.clip.Get() : clip) == sound) return true;
    return std::any_of(oneShots.begin(), oneShots.end(),
                       [sound](const AudioVoice& v) { return v.active && v.clip.Get() == sound; });
}

float AudioSource::PlayTime() const {
    AudioClip* c = main.clip ? main.clip.Get() : clip;
    if (!c || c->Frequency() <= 0) return 0.0f;
    return float(main.frame / c->Frequency());
}

void AudioSource::SetPlayTime(float seconds) {
    AudioClip* c = main.clip ? main.clip.Get() : clip;
    if (!c || c->Frequency() <= 0) return;
    // Rounded down to a whole frame: 0.5 s at 44100 Hz is frame 22050. Range checks are left to
    // SetTimeSamples.
    SetTimeSamples(int64_t(std::floor(double(seconds) * c->Frequency())));
}

int64_t AudioSource::TimeSamples() const { return int64_t(std::floor(main.frame)); }

void AudioSource::SetTimeSamples(int64_t frames) {
    AudioClip* c = main.clip ? main.clip.Get() : clip;
    if (!c) return;
    main.clip = c;
    // Past the end wraps for a loop and clamps to the last frame otherwise, so the sound still plays out.
    int64_t length = c->Frames();
    if (length <= 0) return;
    if (frames < 0) frames = 0;
    // With 1000 frames, a request for 2500 becomes 500 in a loop and 999 otherwise. Negative
    // requests have already become 0, looping or not.
    if (frames >= length) frames = loop ? frames % length : length - 1;
    main.frame = double(frames);
    // Makes the next SyncVoice start the device voice again at the new head.
    main.deviceStale = true;
}

AudioListener::~AudioListener() {
    if (system) system->Remove(*this);
}

void AudioListener::OnEnable() {
    if (!Engine::Exists()) return;
    system = &Engine::Instance().Audio();
    system->Add(*this);
}

void AudioListener::OnDisable() {
    if (!system) return;
    system->Remove(*this);
    system = nullptr;
}

}  // namespace engine
