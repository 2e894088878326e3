#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "engine/scene/method_binding.h"
#include "foundation/media_types.h"
#include "presentation/camera/main_camera.h"

/// Interchangeable clips (footsteps on one material, coin pickups, impacts) played in a random order that keeps
/// the same clip from coming back soon. Sound number k, counting from 1, is clip k - 1; 0 means none. The
/// look-ahead queue is shared by every caller of the same asset, so interleaved callers draw from one sequence.
class RandomSoundCollection final : public engine::Asset {
public:
    static void Describe(engine::Type<RandomSoundCollection>& type);

    /// Weight of a sound number against the queued choices: recent ones weigh less.
    float GetChance(int32_t sound) const;
    /// Draws the next choice into the queue and returns the sound number now due.
    int32_t GetNextSoundToPlay();
    SoundClip* GetNextSoundToPlayInternal();
    /// Fills the look-ahead and starts loading the clip due next; whether that clip is ready.
    bool PreloadNextClipInternal();
    void PlayNextSoundInternal(AudioMixerType mixerGroup, float volumeScale);
    /// Drops missing clips from the end of the list.
    void RemoveMissingFiles();

    std::vector<SoundClip*> clips;
    int32_t forceFirstAsIndex = 0;  ///< 1..clip count: the first sound chosen.
    /// Weight factors by how recently a sound was chosen, the most recent first; its length is the look-ahead.
    std::vector<float> chanceRegrowth{0.01f, 0.1f, 0.5f};
    float minTimeBetweenPlays = 0.0f;  ///< Seconds of game clock.
    float volume = 1.0f;

    const std::vector<int32_t>& queuedSounds() const { return m_queuedSounds; }
    int32_t totalClipsQueued() const { return m_totalClipsQueued; }

private:
    SoundClip* ClipOf(int32_t sound) const;
    void EnsureQueue();

    std::vector<int32_t> m_queuedSounds;  ///< The upcoming sound numbers, next first.
    int32_t m_totalClipsQueued = 0;
    float lastPlayedAtTime = -100.0f;
};

/// Null-safe access: a missing collection plays nothing.
class RandomSoundCollectionHelper {
public:
    static void PlayNextSound(RandomSoundCollection* collection, AudioMixerType mixerGroup, float volumeScale);
    static void PreloadNextClip(RandomSoundCollection* collection);
    static SoundClip* NextSound(RandomSoundCollection* collection);
};

/// Fades the sounds of a roadside object by its distance along the street from the walking figure; silent in menus.
class AudioRolloff final : public engine::Component {
public:
    static void Describe(engine::Type<AudioRolloff>& type);

    /// The level for an object `alongStreet` units ahead of the figure (negative: behind it).
    float LevelAt(float alongStreet) const;

    float minDistance = 0.2f;
    float maxDistance = 5.0f;
    float negativeMultiplier = 0.3f;  ///< Behind the figure sounds fall away sooner.
    engine::Curve falloffCurve;

private:
    void OnStart() override;
    void OnFrame() override;

    std::vector<float> initialVolume;
};

/// Plays a named sound when an authored animation fires that name.
class AnimatedSoundEvents final : public engine::Component {
public:
    struct Sound {
        static void Describe(engine::Type<Sound>& type);
        std::string name;
        SoundClip* sound = nullptr;
        AudioMixerType mixer = AudioMixerType::UI;
        float volume = 1.0f;
    };

    static void Describe(engine::Type<AnimatedSoundEvents>& type);
    void PlaySound(const std::string& soundName);

    std::vector<Sound> sounds;
};

/// Runs the authored calls of a named event when an animation fires it.
class AnimationEvents final : public engine::Component {
public:
    struct Event {
        static void Describe(engine::Type<Event>& type);
        std::string name;
        std::vector<engine::MethodBinding> trigger;
    };

    static void Describe(engine::Type<AnimationEvents>& type);
    void TriggerEvent(const std::string& eventName);

    std::vector<Event> events;
};

/// An authored table of numbered sound resources; nothing in the game asks for it.
class SoundResources final : public engine::Asset {
public:
    struct SoundResource {
        int32_t index = 0;
        std::string path;
        float chance = 1.0f;
        /// Starts loading path + the index in two digits on first use.
        engine::AssetRequest& resourceRequest();
        SoundClip* audioClip();

    private:
        engine::AssetRequest request;
        bool requested = false;
    };
    struct SoundCollection {
        static void Describe(engine::Type<SoundCollection>& type);
        std::string path;
        int32_t count = 0;
        std::vector<SoundResource>& sounds();

    private:
        std::vector<SoundResource> m_sounds;
    };

    static void Describe(engine::Type<SoundResources>& type);
    /// Loaded from "SoundResources" on first use; nullptr when there is none.
    static SoundResources* Instance();
    SoundCollection* GetSoundCollection(int32_t i);

    std::vector<SoundCollection> sounds;
};
