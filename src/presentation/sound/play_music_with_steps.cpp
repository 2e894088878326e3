/*
 * Crossfades looping menu, intro and solo tracks so that changes between them keep to the beat.
 * Each UpdateMusic call decides whether menu music is wanted, picks the main track, then fades
 * every track towards full or silent; a track's volume amount also starts and pauses its audio
 * sources. A starting track takes its place in the bar from the loudest one. Beat changes are
 * found by comparing the current beat with the one stored on the previous update, so the choice of
 * track has to come before the fade, which stores the new beat.
 */
#include "presentation/sound/play_music_with_steps.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/math/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/game.h"
#include "presentation/camera/main_camera.h"
#include "presentation/sound/sound_collection.h"

namespace {

engine::Ref<PlayMusicWithSteps> s_Instance;

constexpr float kStartBeforeBarEnd = 0.01f;    // Beats: the first music starts just before its first bar ends.
constexpr float kLickBeats = 4.0f;             // An opening lick leads into the bar over its last four beats.
constexpr float kLickHandOver = 3.875f;        // Beat of the lick at which the loop starts to come in.
constexpr float kLickHandOverSpeed = 4.0f;     // The loop is fully in a quarter of a beat later.
constexpr float kIntroSwapBars = 0.5f;         // Bars the intro plays at least before the solo may take over...
constexpr float kSoloSwapBars = 1.5f;          // ...and the solo before the intro comes back.
constexpr float kMenuOverlapFrom = 8.0f;       // Beats: the menu tune rings on under the intro from here...
constexpr float kMenuOverlapBeforeEnd = 0.5f;  // ...to half a beat before the end of its bar.
constexpr float kLateInBar = 0.75f;
constexpr float kOneBar = 0.001f;
constexpr int32_t kMostRepeatsInOneBar = 2;
constexpr float kGroovinessOfIntro = 0.5f;
constexpr float kGroovinessAtRest = 0.1f;

// Wraps into the range from 0 to b even for negative input: -1 with b = 4 gives 3, where fmod
// alone gives -1.
float PositiveFmod(float a, float b) {
    if (b <= 0.0f) return 0.0f;
    float r = std::fmod(a, b);
    return r < 0.0f ? r + b : r;
}

int32_t PositiveMod(int32_t a, int32_t b) { return b > 0 ? ((a % b) + b) % b : 0; }

void MoveTowards(float& value, float target, float step) {
    if (std::fabs(target - value) <= step)
        value = target;
    else
        value += target > value ? step : -step;
}

}  // namespace

void PlayMusicWithSteps::Track::Describe(engine::Type<Track>& type) {
    type.Field("clip", &Track::clip)
        .Field("introLicks", &Track::introLicks)
        .Field("bpm", &Track::bpm)
        .Field("beatsPerBar", &Track::beatsPerBar)
        .Field("introOffsetInBeats", &Track::introOffsetInBeats)
        .Field("fadeToInBeats", &Track::fadeToInBeats)
        .Field("volume", &Track::volume)
        .Field("introVolume", &Track::introVolume)
        .Field("allowChangeOnBeats", &Track::allowChangeOnBeats)
        .Field("beatOffsetForBarChange", &Track::beatOffsetForBarChange);
}

void PlayMusicWithSteps::Track::Init(engine::SceneObject& onObject, PlayMusicWithSteps& director) {
    parent = &director;
    const char* group = MixerGroupName(AudioMixerType::Music);
    engine::AudioSource& loop = onObject.AddComponent<engine::AudioSource>();
    // Silent until the first fade step sets a volume.
    loop.volume = 0.0f;
    loop.loop = true;
    loop.mixerGroup = group;
    loop.SetClip(clip);
    // Started and held at once: the loop waits at its start, so reading and setting its beat works from now on.
    if (clip) {
        loop.Play();
        loop.Pause();
    }
    m_source = &loop;
    // Tracks without licks get no second source, which is why the other methods test for it.
    if (introLicks) {
        engine::AudioSource& licks = onObject.AddComponent<engine::AudioSource>();
        licks.volume = 0.0f;
        licks.mixerGroup = group;
        m_introSource = &licks;
    }
}

float PlayMusicWithSteps::Track::ClipLength() const { return clip ? clip->Length() : 0.0f; }

float PlayMusicWithSteps::Track::numBeatsInTrack() const { return TimeToBeat(ClipLength()); }

// Reads the loop only, never the lick. A paused loop reports the beat at which it waits.
float PlayMusicWithSteps::Track::beat() const {
    engine::AudioSource* s = m_source.Get();
    return TimeToBeat(s ? s->PlayTime() : 0.0f);
}

void PlayMusicWithSteps::Track::SetBeat(float value) {
    float length = ClipLength();
    float t = BeatToTime(value);
    // A beat at or past the clip's end falls back to the same place in the first bar: with four
    // beats to the bar and an eight-beat clip, 9 becomes 1.
    if (t >= length) {
        value =
            std::min(PositiveFmod(value, static_cast<float>(BeatsPerBar())), engine::math::Round(numBeatsInTrack()));
        t = BeatToTime(value);
    }
    if (engine::AudioSource* s = m_source.Get(); s && clip) s->SetPlayTime(std::clamp(t, 0.0f, length));
}

bool PlayMusicWithSteps::Track::isPlaying() const {
    engine::AudioSource* loop = m_source.Get();
    engine::AudioSource* lick = m_introSource.Get();
    return (loop && loop->IsPlaying()) || (lick && lick->IsPlaying());
}

void PlayMusicWithSteps::Track::SetIsPlaying(bool playing) {
    // Called on every volume change, so only a real start or stop may get past here; otherwise the
    // beat count would be reset each time.
    if (playing == isPlaying()) return;
    beatsPlayedSinceStartedPlaying = 0;
    engine::AudioSource* loop = m_source.Get();
    engine::AudioSource* lick = m_introSource.Get();
    if (playing) {
        // The new volume amount is already stored at this point, so when nothing else sounds the
        // leader can be this very track, which then lines up with its own waiting beat.
        if (const Track* leader = parent ? parent->loudestTrack() : nullptr)
            MatchBarPercentage(leader->beat() / static_cast<float>(leader->BeatsPerBar()));
        if (loop && clip) loop->UnPause();
        // The request for a lick is used up by one start; later starts bring in the loop alone
        // until it is set again.
        if (playIntro && lick) {
            lick->SetClip(RandomSoundCollectionHelper::NextSound(introLicks));
            if (lick->Clip()) lick->Play();
            playIntro = false;
        }
    } else {
        if (loop) loop->Pause();
        if (lick) {
            // isPlaying() counts the lick too, so a lick left running would keep the paused track
            // marked as playing.
            lick->Stop();
            lick->SetClip(nullptr);
        }
    }
    // Takes the jump in position as the new baseline, so it is not counted as a beat played.
    prevFrameBeat = beat();
}

void PlayMusicWithSteps::Track::SetCurrentVolumeAmount(float amount) {
    m_currentVolumeAmount = amount;
    // Comes before the volumes, because a start may launch the lick that decides how loud the loop
    // is below.
    SetIsPlaying(amount > 0.0f);
    engine::AudioSource* loop = m_source.Get();
    engine::AudioSource* lick = m_introSource.Get();
    if (!loop) return;
    loop->volume = volume * amount;
    if (lick && lick->IsPlaying()) {
        lick->volume = introVolume * amount;
        // The lick leads in alone; the loop joins as the lick lands on the bar.
        float lickBeat = lick->PlayTime() / secondsPerBeat() - introOffsetInBeats;
        // At lick beat 3.875 the loop is silent, at 4 it is at half and from 4.125 at full. Once
        // the lick stops playing, this factor no longer applies.
        loop->volume *= engine::math::Clamp01(kLickHandOverSpeed * (lickBeat - kLickHandOver));
    }
}

bool PlayMusicWithSteps::Track::canChangeThisFrame() const {
    engine::AudioSource* loop = m_source.Get();
    // A track that is not sounding has no beat to wait for.
    if (!loop || !loop->IsPlaying()) return true;
    int32_t a = engine::math::FloorToInt(beat() + beatOffsetForBarChange);
    int32_t b = engine::math::FloorToInt(prevFrameBeat + beatOffsetForBarChange);
    // True only on the update where the shifted beat enters a new whole number. With an offset of
    // 0.5 and changes every 4 beats, going from beat 3.4 to 3.6 moves the floor from 3 to 4 and
    // allows the change half a beat before the bar.
    if (a == b) return false;
    return PositiveMod(a, AllowChangeOnBeats()) == 0;
}

// Chooses which bar of the clip to come in on, keeping the leader's position within the bar. In
// the second half of a bar the track enters at the tail of the bar before the chosen one, so the
// chosen bar starts on the next bar line: four bars, position 0.75 and chosen bar 0 give 3.75,
// which wraps to 0 a quarter of a bar later.
void PlayMusicWithSteps::Track::MatchBarPercentage(float barPos) {
    float bars = numBarsInTrack();
    float f = PositiveFmod(barPos, 1.0f);
    float own = bar();
    int32_t c = engine::math::FloorToInt(own);
    // A track paused late in a bar goes on with the next one instead of replaying that bar.
    if (own - std::floor(own) > kLateInBar) ++c;
    if (std::fabs(bars - 1.0f) < kOneBar)
        c = 0;
    else if (f > 0.5f)
        f += bars - 1.0f;
    // A clip shorter than a bar still counts as one bar.
    int32_t whole = std::max(1, engine::math::RoundToInt(bars));
    int32_t e = PositiveMod(c, whole);
    // The same bar may open three starts in a row, the first and two repeats; the next start moves
    // one bar on.
    if (e == lastStartedInBar && timesRepeatedInSameBar < kMostRepeatsInOneBar) {
        ++timesRepeatedInSameBar;
    } else {
        if (e == lastStartedInBar) e = PositiveMod(e + 1, whole);
        lastStartedInBar = e;
        timesRepeatedInSameBar = 0;
    }
    SetBeat(PositiveFmod(f + static_cast<float>(e), bars) * static_cast<float>(BeatsPerBar()));
    prevFrameBeat = beat();
}

void PlayMusicWithSteps::Track::UpdateBeatCounter(float pitch) {
    // Done for silent tracks as well, so that a clip is ready when the lick is called for.
    if (introLicks) RandomSoundCollectionHelper::PreloadNextClip(introLicks);
    float p = Game::debugTimeScale() * pitch;
    if (engine::AudioSource* loop = m_source.Get()) loop->pitch = p;
    if (engine::AudioSource* lick = m_introSource.Get()) lick->pitch = p;
    if (!isPlaying()) return;
    float now = beat();
    // Tests for a difference, not an increase, so the loop's jump back to its start counts too. A
    // frame that spans several beats adds only one.
    if (std::floor(prevFrameBeat) != std::floor(now)) ++beatsPlayedSinceStartedPlaying;
    prevFrameBeat = now;
}

void PlayMusicWithSteps::Describe(engine::Type<PlayMusicWithSteps>& type) {
    type.Field("keepRockingForTimeAfterDeath", &PlayMusicWithSteps::keepRockingForTimeAfterDeath)
        .Field("menu", &PlayMusicWithSteps::menu)
        .Field("intro", &PlayMusicWithSteps::intro)
        .Field("solo", &PlayMusicWithSteps::solo);
}

PlayMusicWithSteps* PlayMusicWithSteps::Instance() { return s_Instance.Get(); }

void PlayMusicWithSteps::OnCreate() { s_Instance = this; }

void PlayMusicWithSteps::OnDestroy() {
    // A newer instance may already have taken the place; it must not be cleared by the old one.
    if (s_Instance.Get() == this) s_Instance.Reset();
}

void PlayMusicWithSteps::OnStart() {
    menu.Init(Owner(), *this);
    solo.Init(Owner(), *this);
    intro.Init(Owner(), *this);
    m_main = kIntro;
    // Needs the sources made by Init, since SetBeat does nothing without one.
    intro.SetBeat(static_cast<float>(intro.BeatsPerBar()) - kStartBeforeBarEnd);
    StartRoutine(AskForAudioAdverts());
}

// The request is the same in menus and in play: the service itself decides whether it has an advert.
engine::Routine PlayMusicWithSteps::AskForAudioAdverts() {
    for (;;) {
        co_await engine::WaitSeconds(kAudioAdvertInterval);
        // Looked up on every round, so the callback may be set or removed at any time.
        if (requestAudioAdvert) requestAudioAdvert();
    }
}

// On a tie the earlier track wins, so a track comes back even when all are silent.
const PlayMusicWithSteps::Track* PlayMusicWithSteps::loudestTrack() const {
    const Track* loudest = nullptr;
    for (const Track* t : tracks())
        if (!loudest || t->currentVolumeAmount() > loudest->currentVolumeAmount()) loudest = t;
    return loudest;
}

// Follows whichever track is loudest, not just the solo, and gives the beat within its bar.
float PlayMusicWithSteps::beatInSolo() const {
    const Track* t = loudestTrack();
    return t ? PositiveFmod(t->beat(), static_cast<float>(t->BeatsPerBar())) : 0.0f;
}

float PlayMusicWithSteps::totalMusicGrooviness() const {
    // The intro alone at full volume gives 0.6, the solo alone 1.1, and a crossfade halfway
    // between them 0.85.
    return intro.currentVolumeAmount() * kGroovinessOfIntro + solo.currentVolumeAmount() + menu.currentVolumeAmount() +
           kGroovinessAtRest;
}

bool PlayMusicWithSteps::WantsMenuMusic() const {
    Game* game = Game::Instance();
    if (!game) return true;
    bool died = game->HasPlayerDied();
    // Before the first game is over the menu tune stays out, so the intro chosen in OnStart can
    // play from the beginning.
    if (game->numGamesSinceStartup() == 0 && !died) return false;
    // After a death in play the current music holds on for keepRockingForTimeAfterDeath before the
    // menu tune is wanted.
    if (game->IsInGameplay() && (!died || game->timeSincePlayerLastDied() < keepRockingForTimeAfterDeath)) return false;
    return true;
}

void PlayMusicWithSteps::UpdateMusic(bool mutedForAd) {
    m_playMenuTrack = WantsMenuMusic();
    // Permission to ring on lasts one update; ChooseMainTrack has to grant it again each time.
    for (Track* t : tracks()) t->shouldContinue = false;
    if (mutedForAd)
        m_main = kNoTrack;
    else
        ChooseMainTrack();
    Fade();
}

void PlayMusicWithSteps::ChooseMainTrack() {
    Track* main = Main();
    if (m_playMenuTrack) {
        // With no main track the menu tune comes in at once; otherwise it waits for a beat on
        // which the main track allows a change.
        if (m_main != kMenu && (!main || main->canChangeThisFrame())) m_main = kMenu;
        return;
    }
    if (m_main == kIntro || m_main == kSolo) {
        ChooseBetweenIntroAndSolo();
    } else if (m_main == kMenu) {
        if (menu.canChangeThisFrame()) {
            // With the menu silent there is no bar to follow, so the intro is placed four beats
            // before its bar line to leave room for the lick. If the menu still sounds, the intro
            // lines up with the loudest track when Fade starts it.
            if (!menu.isPlaying()) intro.SetBeat(static_cast<float>(intro.BeatsPerBar()) - kLickBeats);
            m_main = kIntro;
            intro.playIntro = true;
        }
    } else {
        Game* game = Game::Instance();
        // From silence, play music waits for the player's first step.
        if (game && game->HasPlayerStartedStepping()) {
            m_main = kIntro;
            intro.playIntro = true;
            intro.SetBeat(static_cast<float>(intro.BeatsPerBar()) - kLickBeats);
        }
    }
    if (m_main == kIntro)
        menu.shouldContinue = menu.isPlaying() && menu.beat() >= kMenuOverlapFrom &&
                              menu.beat() < static_cast<float>(menu.BeatsPerBar()) - kMenuOverlapBeforeEnd;
}

void PlayMusicWithSteps::ChooseBetweenIntroAndSolo() {
    // Called only while the intro or the solo is main, so Main() is not null.
    Track& main = *Main();
    bool onIntro = m_main == kIntro;
    float enough = (onIntro ? kIntroSwapBars : kSoloSwapBars) * static_cast<float>(main.BeatsPerBar());
    if (static_cast<float>(main.beatsPlayedSinceStartedPlaying) <= enough) return;
    Track& candidate = onIntro ? solo : intro;
    float bar = static_cast<float>(main.BeatsPerBar());
    // The new track's fade is centred on the bar line.
    if (PositiveFmod(main.beat(), bar) >= bar - 0.5f * candidate.fadeToInBeats) m_main = onIntro ? kSolo : kIntro;
}

void PlayMusicWithSteps::Fade() {
    const Track* main = Main();
    for (Track* t : tracks()) {
        float target = t->shouldContinue || t == main ? 1.0f : 0.0f;
        // All tracks fade at the main track's pace, so one falls as fast as the other rises. At
        // 120 bpm and 4 beats the rate is 0.5 a second, a full fade in two seconds.
        const Track& pace = main ? *main : *t;
        float rate = pace.bpm / (60.0f * pace.fadeToInBeats);
        float amount = t->currentVolumeAmount();
        // Unscaled time keeps fades at their pace while play is slowed or stopped.
        MoveTowards(amount, target, rate * engine::Time::unscaledDeltaTime);
        t->SetCurrentVolumeAmount(amount);
        t->UpdateBeatCounter(1.0f);
    }
}
