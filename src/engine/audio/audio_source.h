#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSystem;

/// One sound being played by a source: its clip and where in it the play head is.
struct AudioVoice {
    Ref<AudioClip> clip;
    double frame = 0.0;        ///< Play head, in sample frames of the clip; fractional under pitch.
    double delay = 0.0;        ///< Unscaled seconds before a scheduled voice starts.
    float volumeScale = 1.0f;  ///< A one-shot's own volume, on top of the source's.
    bool active = false;
    uint32_t deviceSource = 0;  ///< The sound device's voice, 0 while silent.
    bool deviceStale = true;    ///< The device must start again from `frame`.
};

/// Plays clips from its object's place. The play head advances with unscaled time, whether or not a sound device
/// is there, so the game can read and set it the same way everywhere; time scale never touches it.
class AudioSource final : public Component {
public:
    static void Describe(Type<AudioSource>& type);

    ~AudioSource() override;

    AudioClip* Clip() const { return clip; }
    /// Changing the clip stops the source.
    void SetClip(AudioClip* value);

    /// Starts the clip from its play head, which is the start unless set while stopped; if already playing or
    /// paused, starts again from the start.
    void Play();
    /// Like Play, after `seconds` of unscaled time. The source counts as playing while it waits.
    void PlayDelayed(float seconds);
    /// Plays `oneShot` once over whatever else this source plays; several overlap. Pitch and place are the
    /// source's; the volume is the source's times `volumeScale`.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
    /// Holds every sound of this source where it is; the play head can still be read and set.
    void Pause();
    void UnPause();
    /// Stops every sound of this source and puts the play head back to the start.
    void Stop();
    /// True while anything of this source plays or waits to start; a paused source is not playing.
    bool IsPlaying() const;
    bool IsPaused() const { return paused; }
    /// True while `sound` plays here, as the main clip or as a one-shot.
    bool IsPlayingClip(const AudioClip* sound) const;

    /// The play head of the clip, seconds.
    float PlayTime() const;
    void SetPlayTime(float seconds);
    /// The play head of the clip, sample frames.
    int64_t TimeSamples() const;
    void SetTimeSamples(int64_t frames);

    float volume = 1.0f;         ///< 0..1.
    float pitch = 1.0f;          ///< Playback speed; 2 is an octave up and twice as fast. Not below 0.
    bool loop = false;           ///< The clip starts again at its end; one-shots never loop.
    float spatialBlend = 0.0f;   ///< 0 plays the same in both ears; 1 comes from the object's place.
    float minDistance = 1.0f;    ///< Metres within which a placed sound is at full volume.
    float maxDistance = 500.0f;  ///< Metres beyond which it grows no quieter.
    std::string mixerGroup;      ///< The mixer group it plays through; empty for Master.
    bool playOnEnable = false;   ///< Play the clip each time the source becomes live.

private:
    friend class AudioSystem;

    void OnEnable() override;
    void OnDisable() override;

    bool CanStart(const char* what) const;
    void StartMain(double delaySeconds);
    double ClipFrames() const;

    AudioClip* clip = nullptr;  ///< Assets live as long as the program; a clip made in code must outlive its sources.
    AudioVoice main;
    std::vector<AudioVoice> oneShots;
    bool paused = false;
    AudioSystem* system = nullptr;  ///< Set while live.
};

/// Where sounds are heard from. The first live listener wins; with none, sounds are heard from the origin.
class AudioListener final : public Component {
public:
    static void Describe(Type<AudioListener>&) {}
    ~AudioListener() override;

    /// The loudness of everything heard, 0 silent to 1 as mixed.
    static inline float volume = 1.0f;

private:
    friend class AudioSystem;

    void OnEnable() override;
    void OnDisable() override;

    AudioSystem* system = nullptr;
};

}  // namespace engine
