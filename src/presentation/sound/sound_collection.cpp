/*
 * Draws sounds at random from a collection with recent choices made less likely, turns a distance
 * along the street into a loudness level, and runs sounds or calls that are looked up by name.
 * Drawing goes through a queue of sound numbers held in the asset: each draw adds a choice at the
 * back and hands out the one at the front. Every path that plays or previews a clip first makes
 * sure the queue is built and filled. The numbered resources at the end are requested when first
 * asked for and polled until they are loaded.
 */
#include "presentation/sound/sound_collection.h"

#include <fmt/format.h>

#include "engine/math/random.h"
#include "foundation/utils.h"
#include "game/game.h"

namespace {

// A clip is decoded whole when it loads, so a loaded clip is a ready one.
bool StartLoading(SoundClip*) { return true; }
// Not built yet: the fading of a roadside object's own sources with its distance from the figure. No street
// piece carries a rolloff so far, so its sources keep their authored volume.
std::vector<float> SourceVolumes(engine::SceneObject&) { return {}; }
void SetSourceVolumes(engine::SceneObject&, const std::vector<float>&, float /*level*/) {}
float FigureZ() { return 0.0f; }

}  // namespace

void RandomSoundCollection::Describe(engine::Type<RandomSoundCollection>& type) {
    type.Field("clips", &RandomSoundCollection::clips)
        .Field("forceFirstAsIndex", &RandomSoundCollection::forceFirstAsIndex)
        .Field("chanceRegrowth", &RandomSoundCollection::chanceRegrowth)
        .Field("minTimeBetweenPlays", &RandomSoundCollection::minTimeBetweenPlays)
        .Field("volume", &RandomSoundCollection::volume);
}

void RandomSoundCollection::EnsureQueue() {
    // The asset's fields are read before its first use; the queue follows the look-ahead it was given.
    if (m_queuedSounds.size() == chanceRegrowth.size()) return;
    // Trimming comes before any draw, because draws run from 1 to the size of the list.
    RemoveMissingFiles();
    // Zeros match no sound number, so they leave every weight in GetChance at 1 until real choices
    // push them out.
    m_queuedSounds.assign(chanceRegrowth.size(), 0);
    // The next draw counts as the first again, so forceFirstAsIndex applies and
    // PreloadNextClipInternal refills the queue.
    m_totalClipsQueued = 0;
    // A last play far in the past keeps minTimeBetweenPlays from holding back the first request.
    lastPlayedAtTime = -100.0f;
}

// Only the tail is trimmed, so the remaining clips keep their sound numbers. A gap in the middle
// can still be drawn, and then nothing plays.
void RandomSoundCollection::RemoveMissingFiles() {
    while (!clips.empty() && !clips.back()) clips.pop_back();
}

// The back of the queue is the latest choice and takes the first factor. With factors 0.01, 0.1,
// 0.5 and a queue of 2, 3, 1, sound 1 weighs 0.01, sound 3 weighs 0.1, sound 2 weighs 0.5 and an
// unqueued sound 4 weighs 1. A number queued twice gets both factors multiplied.
float RandomSoundCollection::GetChance(int32_t sound) const {
    float chance = 1.0f;
    size_t length = m_queuedSounds.size();
    for (size_t i = 0; i < length; ++i)
        if (m_queuedSounds[i] == sound) chance *= chanceRegrowth[length - 1 - i];
    return chance;
}

int32_t RandomSoundCollection::GetNextSoundToPlay() {
    EnsureQueue();
    // Counted even when there are no clips, or the filling loop in PreloadNextClipInternal would
    // never end.
    ++m_totalClipsQueued;
    if (clips.empty()) return 0;
    int32_t n = static_cast<int32_t>(clips.size());
    float sum = 0.0f;
    for (int32_t s = 1; s <= n; ++s) sum += GetChance(s);
    float r = engine::Random::Value();
    int32_t choice = 0;
    if (m_totalClipsQueued == 1 && forceFirstAsIndex >= 1 && forceFirstAsIndex <= n) {
        choice = forceFirstAsIndex;
    } else {
        // Picks the first sound whose running weight passes a random share of the sum. With
        // weights 0.01, 0.5, 0.1, 1 and r = 0.5 the mark is 0.805; the running sums are 0.01,
        // 0.51, 0.61, 1.61, so sound 4 is chosen.
        float running = 0.0f;
        for (int32_t s = 1; s <= n && choice == 0; ++s) {
            running += GetChance(s);
            if (running > sum * r) choice = s;
        }
    }
    // Without a look-ahead the choice plays at once.
    if (m_queuedSounds.empty()) return choice;
    int32_t due = m_queuedSounds.front();
    // One out and one in keeps the length equal to that of chanceRegrowth; a different length
    // would make EnsureQueue start over.
    m_queuedSounds.erase(m_queuedSounds.begin());
    m_queuedSounds.push_back(choice);
    return due;
}

SoundClip* RandomSoundCollection::ClipOf(int32_t sound) const {
    if (sound < 1 || sound > static_cast<int32_t>(clips.size())) return nullptr;
    return clips[static_cast<size_t>(sound - 1)];
}

// On a fresh queue of three, three draws run and their results, the starting zeros, are thrown
// away. After that the first real choice stands at the front.
bool RandomSoundCollection::PreloadNextClipInternal() {
    EnsureQueue();
    while (m_totalClipsQueued < static_cast<int32_t>(m_queuedSounds.size())) GetNextSoundToPlay();
    SoundClip* next = m_queuedSounds.empty() ? nullptr : ClipOf(m_queuedSounds.front());
    return next && StartLoading(next);
}

// The first preload ensures that the number drawn is a real choice and not a starting zero; the
// second prepares the clip that has moved to the front.
SoundClip* RandomSoundCollection::GetNextSoundToPlayInternal() {
    PreloadNextClipInternal();
    int32_t sound = GetNextSoundToPlay();
    PreloadNextClipInternal();
    return ClipOf(sound);
}

void RandomSoundCollection::PlayNextSoundInternal(AudioMixerType mixerGroup, float volumeScale) {
    PreloadNextClipInternal();
    float now = Game::unscaledTime();
    // A request that comes too soon is dropped, not postponed, and uses up no choice from the
    // queue.
    if (now - lastPlayedAtTime < minTimeBetweenPlays) return;
    lastPlayedAtTime = now;
    if (SoundClip* clip = GetNextSoundToPlayInternal()) MainCamera::PlaySound(clip, mixerGroup, volume * volumeScale);
}

void RandomSoundCollectionHelper::PlayNextSound(RandomSoundCollection* collection, AudioMixerType mixerGroup,
                                                float volumeScale) {
    if (collection) collection->PlayNextSoundInternal(mixerGroup, volumeScale);
}

void RandomSoundCollectionHelper::PreloadNextClip(RandomSoundCollection* collection) {
    if (collection) collection->PreloadNextClipInternal();
}

// Takes a clip from the same queue but neither checks nor updates the time of the last play; the
// caller also has to apply the volume.
SoundClip* RandomSoundCollectionHelper::NextSound(RandomSoundCollection* collection) {
    return collection ? collection->GetNextSoundToPlayInternal() : nullptr;
}

void AudioRolloff::Describe(engine::Type<AudioRolloff>& type) {
    type.Field("minDistance", &AudioRolloff::minDistance)
        .Field("maxDistance", &AudioRolloff::maxDistance)
        .Field("negativeMultiplier", &AudioRolloff::negativeMultiplier)
        .Field("falloffCurve", &AudioRolloff::falloffCurve);
}

// Gives the curve 1 at the near distance or closer and 0 at the far one or beyond. With the
// default distances, 2.6 ahead gives (2.6 - 5) / (0.2 - 5) = 0.5; behind, the range shrinks to
// 0.06..1.5, so 0.5 is already reached at 0.78.
float AudioRolloff::LevelAt(float alongStreet) const {
    Game* game = Game::Instance();
    if (!game || !game->IsInGameplay()) return 0.0f;
    float near = minDistance, far = maxDistance, distance = alongStreet;
    if (alongStreet < 0.0f) {
        near *= negativeMultiplier;
        far *= negativeMultiplier;
        distance = -alongStreet;
    }
    // Equal distances would divide by zero, so they count as far.
    float t = near == far ? 0.0f : Utils::Clamp01((distance - far) / (near - far));
    return falloffCurve.Evaluate(t);
}

void AudioRolloff::OnStart() { initialVolume = SourceVolumes(Owner()); }

void AudioRolloff::OnFrame() { SetSourceVolumes(Owner(), initialVolume, LevelAt(Owner().Position().z - FigureZ())); }

void AnimatedSoundEvents::Sound::Describe(engine::Type<Sound>& type) {
    type.Field("name", &Sound::name)
        .Field("sound", &Sound::sound)
        .Field("mixer", &Sound::mixer)
        .Field("volume", &Sound::volume);
}

void AnimatedSoundEvents::Describe(engine::Type<AnimatedSoundEvents>& type) {
    type.Field("sounds", &AnimatedSoundEvents::sounds).Method("PlaySound", &AnimatedSoundEvents::PlaySound);
}

// The first entry with the name wins; later duplicates are ignored and an unknown name does
// nothing.
void AnimatedSoundEvents::PlaySound(const std::string& soundName) {
    for (const Sound& s : sounds)
        if (s.name == soundName) {
            MainCamera::PlaySound(s.sound, s.mixer, s.volume);
            return;
        }
}

void AnimationEvents::Event::Describe(engine::Type<Event>& type) {
    type.Field("name", &Event::name).Field("trigger", &Event::trigger);
}

void AnimationEvents::Describe(engine::Type<AnimationEvents>& type) {
    type.Field("events", &AnimationEvents::events).Method("TriggerEvent", &AnimationEvents::TriggerEvent);
}

// Runs the calls of the first matching event in list order. The calls must not alter the events
// list, since the loops hold references into it.
void AnimationEvents::TriggerEvent(const std::string& eventName) {
    for (const Event& e : events)
        if (e.name == eventName) {
            for (const engine::MethodBinding& call : e.trigger) call.Invoke();
            return;
        }
}

// The flag keeps it to one request per resource. Index 7 is appended to the path as 07, index 12
// as 12.
engine::AssetRequest& SoundResources::SoundResource::resourceRequest() {
    if (!requested) {
        requested = true;
        request = engine::Resources::Request(fmt::format("{}{:02}", path, index));
    }
    return request;
}

// The first call only has to start the load, so callers must ask again while they get nullptr.
SoundClip* SoundResources::SoundResource::audioClip() {
    engine::AssetRequest& r = resourceRequest();
    return r.IsDone() ? r.Result<SoundClip>() : nullptr;
}

void SoundResources::SoundCollection::Describe(engine::Type<SoundCollection>& type) {
    type.Field("path", &SoundCollection::path).Field("count", &SoundCollection::count);
}

// Rebuilds the list when its size differs from count, a negative count meaning none. A rebuild
// drops earlier requests and invalidates references to the old entries; a new path with the same
// count changes nothing.
std::vector<SoundResources::SoundResource>& SoundResources::SoundCollection::sounds() {
    if (m_sounds.size() != static_cast<size_t>(std::max(count, 0))) {
        m_sounds.clear();
        for (int32_t i = 0; i < count; ++i) {
            m_sounds.emplace_back();
            m_sounds.back().index = i;
            m_sounds.back().path = path;
        }
    }
    return m_sounds;
}

void SoundResources::Describe(engine::Type<SoundResources>& type) { type.Field("sounds", &SoundResources::sounds); }

SoundResources* SoundResources::Instance() { return engine::Resources::Load<SoundResources>("SoundResources"); }

SoundResources::SoundCollection* SoundResources::GetSoundCollection(int32_t i) {
    if (i < 0 || i >= static_cast<int32_t>(sounds.size())) return nullptr;
    return &sounds[static_cast<size_t>(i)];
}
