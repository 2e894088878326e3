#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/object.h"

class World;

namespace gameplay {

class ChallengerBiped;
class InputRecording;

/// The look of a challenge opponent: catalogue indices of its legs, body and head, its badge and its sex. Its byte
/// form is these five bytes in this order.
struct CharacterCustomisation {
    uint8_t Legs = 0;
    uint8_t Body = 0;
    uint8_t Head = 0;
    uint8_t Badge = 0;
    uint8_t BeFemale = 0;

    std::array<uint8_t, 5> ToBytes() const { return {Legs, Body, Head, Badge, BeFemale}; }
    /// An all-zero look for fewer than five bytes.
    static CharacterCustomisation FromBytes(const std::vector<uint8_t>& bytes);
    bool operator==(const CharacterCustomisation&) const = default;
};

/// A challenge: a world, where play starts, and the opponents to race, each with a run to replay.
struct ChallengeInfo {
    struct Player {
        std::string username;   ///< Shown as it stands; empty shows the default name.
        std::string avatarURL;  ///< An avatar address, or empty.
    };
    struct Opponent {
        Player player;
        std::string sessionId;
        CharacterCustomisation characterCustomization;
        const World* world = nullptr;
        int32_t startingDistance = 0;  ///< Above 0 when known.
        std::shared_ptr<const InputRecording> recordedInput;
        bool hasSetScore = false;
        double bestScoreValue = 0.0;  ///< Score, or seconds on a timed world.
    };

    bool hasPerformedInChallenge = false;
    const World* world = nullptr;  ///< None: there is no challenge.
    int32_t startingDistance = 0;
    Player localPlayer;
    int32_t bestOpponentIndex = 0;
    std::optional<std::vector<Opponent>> opponents;

    bool IsValidChallenge() const { return world != nullptr; }
    int32_t OpponentCount() const { return opponents ? static_cast<int32_t>(opponents->size()) : 0; }
    /// The opponent at `index`, or nullptr.
    const Opponent* OpponentAt(int32_t index) const;
};

/// The current challenge and its hand-over from the prepare screen into play: the scene reloads in place with the
/// challenge's world, play begins once the street is built, and one `ChallengerBiped` walks for each opponent. The
/// race track has one opponent of its own whenever no challenge is loaded. No challenge service is reached from this
/// build: the only way into a challenge is the developer's test challenge.
class WendleChallenges {
public:
    static const ChallengeInfo& currentChallengeInfo() { return state().current; }
    static void SetCurrentChallengeInfo(ChallengeInfo info) { state().current = std::move(info); }

    static void Initialise() {}
    static void StartChallengePlaySession(ChallengeInfo challenge);
    /// A one-opponent challenge in the world the developer option names, against `recording`, else the player's
    /// own last run, else a scripted run.
    static void DebugTestChallenge(std::shared_ptr<const InputRecording> recording = nullptr);
    /// The player's last finished run, kept for the developer's test challenge; nullptr before the first.
    static std::shared_ptr<const InputRecording> lastLocalRecording() { return state().lastLocalRecording; }
    /// Run every frame by the controller.
    static void Tick();
    static int32_t DesiredOpponentCount();
    static void UnloadChallengeLevel();
    static void ClearChallengeIfHasBeenPerformedIn();
    /// Every opponent's figure goes; called as the scene reloads in place.
    static void ReloadScene();
    static void GameStarted();
    static void GameEnded(bool canceled);
    /// Fills `opponent` from a challenge payload; nothing for no bytes or bytes that are no payload.
    static void ApplyChallengeDataFromByteArray(ChallengeInfo::Opponent& opponent, const std::vector<uint8_t>& bytes);
    /// The local player's finished run as a challenge payload.
    static std::vector<uint8_t> BuildPayload();

    static bool IsSupported() { return false; }
    static bool IsOverlayUp() { return false; }
    static void StartQuickMatch(const World*) {}
    static void SetActiveSessionPaused(bool) {}
    static bool gameShouldBePaused() { return state().gameShouldBePaused; }

    /// The opponent component walking lane `index`, or nullptr.
    static ChallengerBiped* Opponent(int32_t index);
    /// The world's saved best distance as it was before a challenge overwrote it with its starting distance; the
    /// reload puts it back when the challenge is cleared.
    static void RememberDistanceReached(World& world);
    static bool isWaitingToReload() { return state().waitTillTransitionedOutAndReloadWorldForChallenge; }
    static bool isWaitingToEnter() { return state().enterGameWhenWorldIsLoaded; }

    /// Back to no challenge and no opponents; for tests.
    static void Reset();

private:
    struct State {
        ChallengeInfo current;
        bool waitTillTransitionedOutAndReloadWorldForChallenge = false;
        bool enterGameWhenWorldIsLoaded = false;
        float challengePrepareTimer = 0.0f;
        std::vector<engine::Ref<ChallengerBiped>> challenerBipeds;
        bool didBeginSession = false;
        bool isUploadingPayload = false;
        bool gameShouldBePaused = false;
        World* overwrittenWorld = nullptr;
        int32_t overwrittenDistance = 0;
        std::shared_ptr<const InputRecording> lastLocalRecording;
    };
    static State& state();
    static void RestoreDistanceReached();
};

}  // namespace gameplay
