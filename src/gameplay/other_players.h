#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

class FontRenderer;

namespace gameplay {

class Figure;

/// Other players from the leaderboards, standing by the street where their best distance ended, each with a name
/// tag: their name and their best. Each world keeps two downloaded lists of its distance board (everyone today,
/// friends of all time); every clean step of the player considers one figure for the chunk reached: a friend who
/// got further than the player first, else someone from the day's board whose distance lies near. Figures go once
/// the player has left them behind.
///
/// The leaderboards live above the street: whoever owns them hands in how to ask for scores (`SetScoreSource`).
class OtherPlayers final : public engine::Component {
public:
    enum class PlayerScope { Global = 0, Friends = 1 };
    enum class TimeScope { Today = 0, Weekly = 1, AllTime = 2 };

    /// Another player's look and best, packed beside their score: legs, body and head characters (bits 0-23),
    /// a female figure (bit 24) and 14 bits of best score (25-38).
    struct PlayerContext {
        explicit PlayerContext(uint64_t packed);
        uint8_t legs = 0, body = 0, head = 0;
        bool isFemale = false;
        int32_t bestScore = 0;
    };

    /// One downloaded score. The name is another player's text: shown as it is, never read as a format.
    struct PlayerScore {
        uint32_t playerHash = 0;  ///< Of the player's id; 0 for none.
        std::string displayName;
        int32_t isFriend = 0;
        int32_t rank = 0;
        int32_t score = 0;
        uint64_t context = 0;
    };

    /// One answer: `numScores` entries (-1 while none came), the local player's own entry beside them.
    struct ScoresAnswer {
        int32_t numScores = -1;
        int32_t maxRange = 0;
        PlayerScore localPlayerScore;
        std::vector<PlayerScore> scores;
    };
    using AnswerCallback = std::function<void(const ScoresAnswer&)>;
    struct ScoreSource {
        std::function<bool()> isAuthenticated;
        /// Board, time scope, player scope, first rank (1 at the top), how many; the answer comes in a later frame.
        std::function<void(int32_t, TimeScope, PlayerScope, int32_t, int32_t, AnswerCallback)> download;
    };
    static void SetScoreSource(ScoreSource source);

    /// One list of one board, downloaded again every minute.
    class DownloadedScores {
    public:
        DownloadedScores(int32_t leaderboardIndex, PlayerScope playerScope, TimeScope timeScope);

        /// The download step of a frame of `unscaledDeltaTime`.
        void Update(float unscaledDeltaTime);
        void OnAnswer(const ScoresAnswer& answer);

        /// From the last entry towards the first, the first friend whose score is above `betterThan`; an all-zero
        /// entry when there is none.
        PlayerScore GetFriendPlayerWithSuperiorScore(int32_t betterThan) const;
        PlayerScore GetNextUnusedUnfriendlyPlayerWithScoreInRange(int32_t minimum, int32_t maximum) const;
        void PlayerUsed(uint32_t hash);

        int32_t numScores() const { return static_cast<int32_t>(mostRecentScores.size()); }
        /// Entry `k` of the last answer; all zero outside it.
        PlayerScore operator[](int32_t k) const;

        int32_t leaderboardIndex;
        PlayerScope playerScope;
        TimeScope timeScope;
        float downloadInTime = 1.0f;  ///< Below 0 while a download is outstanding.
        int32_t consecutiveFails = 0;
        int32_t localPlayerRank = -1;
        std::vector<PlayerScore> mostRecentScores;
        std::deque<uint32_t> recentlyUsedPlayers;

    private:
        std::shared_ptr<DownloadedScores*> alive;  ///< Answers that outlive the list find it gone.
    };

    struct LeaderboardsForWorld {
        explicit LeaderboardsForWorld(int32_t worldIndex);
        DownloadedScores globalDailyDistances, friendsAlltimeDistances;
        int32_t lastDancerPlayerSpawnedInChunk = -1;
        PlayerScore lastSpawnedFriend;
    };

    struct OtherPlayer {
        OtherPlayer();
        ~OtherPlayer();
        OtherPlayer(OtherPlayer&&) noexcept;
        OtherPlayer& operator=(OtherPlayer&&) noexcept;
        engine::Vec3 pos{0.0f};
        engine::Quat rotation = engine::math::Identity();
        int32_t spawnedAtDistance = 0;
        int32_t worldSpawnedIn = 0;
        bool isOneToBeat = false;  ///< The first friend placed ahead of the player's best.
        std::string tagText;
        engine::Ref<FontRenderer> nameTag;
        engine::Ref<engine::SceneObject> stand;
        std::unique_ptr<Figure> figure;
    };

    static void Describe(engine::Type<OtherPlayers>& type);
    OtherPlayers();
    ~OtherPlayers() override;

    /// The crack rules call it on every clean step of the player; it may place one figure.
    void CheckShouldSpawnNextDancer();
    /// Moves every figure, stand and tag by `offset`, as the street is shifted back to the origin.
    void Offset(const engine::Vec3& offset);
    /// The world's lists, made on first use; nullptr outside the world table.
    static LeaderboardsForWorld* GetLeaderboardsForWorld(int32_t worldIndex);
    static LeaderboardsForWorld* leaderboardsForCurrentWorld();
    /// The download steps of both lists of the current world.
    static void UpdateScores();
    /// Forgets every world's lists, as a new start of the game would.
    static void ResetLeaderboards();

    const std::vector<OtherPlayer>& shown() const { return otherPlayers; }

    // Authored.
    engine::Vec3 nameTagOffset{0.0f};
    float nameTagFontSize = 0.25f;

private:
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

    void Place(const PlayerScore& player, int32_t distance, const engine::Vec3& at, bool oneToBeat);
    void Remove(OtherPlayer& p);

    std::vector<OtherPlayer> otherPlayers;
};

}  // namespace gameplay
