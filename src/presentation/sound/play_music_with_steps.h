#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "foundation/media_types.h"

class RandomSoundCollection;
class PlayMusicWithSteps;

/// The music director: three loops (menu, intro, solo) that never stop, only fade, so each keeps its place and
/// comes back in step with whichever is loudest. Every change of music waits for a beat or the end of a bar, and
/// the walking figure reads the beat to dance to it.
class PlayMusicWithSteps final : public engine::Component {
public:
    /// One loop, with its beat. Beats count from the end of the lead-in; a bar may be a phrase of several
    /// measures, which is where the music is allowed to change.
    class Track {
    public:
        static void Describe(engine::Type<Track>& type);

        /// Makes the loop's source (and the licks' one) on `onObject`, waiting at the start.
        void Init(engine::SceneObject& onObject, PlayMusicWithSteps& director);

        float secondsPerBeat() const { return 60.0f / bpm; }
        float fadeSpeed() const { return 1.0f / (secondsPerBeat() * fadeToInBeats); }
        float TimeToBeat(float seconds) const { return seconds / secondsPerBeat() - introOffsetInBeats; }
        float BeatToTime(float beatPosition) const { return (introOffsetInBeats + beatPosition) * secondsPerBeat(); }
        float numBeatsInTrack() const;
        float numBarsInTrack() const { return numBeatsInTrack() / static_cast<float>(BeatsPerBar()); }
        float beat() const;
        /// Moves the loop's play head; a beat past the end wraps into the first bar.
        void SetBeat(float value);
        float bar() const { return beat() / static_cast<float>(BeatsPerBar()); }
        void SetBar(float value) { SetBeat(value * static_cast<float>(BeatsPerBar())); }

        bool isPlaying() const;
        /// Starting resumes the loop in step with the loudest track; stopping pauses it where it is.
        void SetIsPlaying(bool playing);
        float currentVolumeAmount() const { return m_currentVolumeAmount; }
        void SetCurrentVolumeAmount(float amount);
        /// True when the music may leave this track this frame: it is silent, or it just crossed an allowed beat.
        bool canChangeThisFrame() const;
        /// Starts at the same place within a bar as the leader, in this track's own bar, never the same bar more
        /// than three times running.
        void MatchBarPercentage(float barPos);
        void UpdateBeatCounter(float pitch);

        /// Counts are at least 1 however they are authored.
        int32_t BeatsPerBar() const { return beatsPerBar > 0 ? beatsPerBar : 1; }
        int32_t AllowChangeOnBeats() const { return allowChangeOnBeats > 0 ? allowChangeOnBeats : 1; }
        engine::AudioSource* source() const { return m_source.Get(); }
        engine::AudioSource* introSource() const { return m_introSource.Get(); }

        SoundClip* clip = nullptr;
        RandomSoundCollection* introLicks = nullptr;
        float bpm = 96.0f;
        int32_t beatsPerBar = 4;
        float introOffsetInBeats = 0.0f;
        float fadeToInBeats = 1.0f;
        float volume = 1.0f;
        float introVolume = 1.0f;
        int32_t allowChangeOnBeats = 1;
        float beatOffsetForBarChange = 0.0f;

        bool shouldContinue = false;
        bool playIntro = false;
        int32_t beatsPlayedSinceStartedPlaying = 0;
        float prevFrameBeat = 0.0f;
        int32_t lastStartedInBar = -1;
        int32_t timesRepeatedInSameBar = -1;

    private:
        float ClipLength() const;

        float m_currentVolumeAmount = 0.0f;
        PlayMusicWithSteps* parent = nullptr;
        engine::Ref<engine::AudioSource> m_source;
        engine::Ref<engine::AudioSource> m_introSource;
    };

    static void Describe(engine::Type<PlayMusicWithSteps>& type);
    static PlayMusicWithSteps* Instance();

    /// The game calls this once a frame; while `mutedForAd` (an advert plays) every track fades out.
    void UpdateMusic(bool mutedForAd);

    /// Where the loudest track is within its bar, in beats: what the figures dance to.
    float beatInSolo() const;
    /// How much the figures dance: more for the solo than the intro.
    float totalMusicGrooviness() const;
    /// The loudest; ties go to the earlier of menu, intro, solo.
    const Track* loudestTrack() const;
    const Track* currentlyMainTrack() const { return Main(); }
    bool playMenuTrack() const { return m_playMenuTrack; }

    /// Seconds of game time between two requests for an audio advert; a pause or an open advert holds the count.
    static constexpr float kAudioAdvertInterval = 180.0f;
    /// Asks the audio-advert service for an advert. The publisher's layer hands it in; none, and nothing is asked.
    static inline std::function<void()> requestAudioAdvert;

    float keepRockingForTimeAfterDeath = 5.0f;  ///< Seconds the walking music plays on after a fall.
    Track menu, intro, solo;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;

    engine::Routine AskForAudioAdverts();
    bool WantsMenuMusic() const;
    void ChooseMainTrack();
    void ChooseBetweenIntroAndSolo();
    void Fade();

    static constexpr int kNoTrack = -1;
    static constexpr int kMenu = 0, kIntro = 1, kSolo = 2;
    std::array<Track*, 3> tracks() { return {&menu, &intro, &solo}; }
    std::array<const Track*, 3> tracks() const { return {&menu, &intro, &solo}; }
    Track* Main() { return m_main == kNoTrack ? nullptr : tracks()[static_cast<size_t>(m_main)]; }
    const Track* Main() const { return m_main == kNoTrack ? nullptr : tracks()[static_cast<size_t>(m_main)]; }

    int m_main = kIntro;  ///< Which of menu, intro, solo the director fades in.
    bool m_playMenuTrack = true;
};
