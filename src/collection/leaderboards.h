#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// The layer between the game and the platform's game services: signing the local player in, reporting each
/// run's two scores and unlocked achievements, opening the platform's screens, and downloading other players'
/// scores. Every world has two boards: board 2w is world w's best score, board 2w + 1 its distance reached.
/// The services answer in a later frame, through the top-level object "GameServices" that `Initialize` makes.
/// Without a game service on the device nothing is reported, shown or waited for.
class Leaderboards {
public:
    enum class LeaderboardType { BestScore = 0, DistanceReached = 1 };
    enum class TimeScope { Today = 0, Weekly = 1, AllTime = 2 };
    enum class PlayerScope { Global = 0, Friends = 1 };

    /// Another player's look and best score, stored beside a score as one 64-bit tag: legs, body and head are
    /// the character indices of the three slices (bits 0-7, 8-15, 16-23), then one bit for a female figure (24)
    /// and 14 bits of best score (25-38). The bits above are 0.
    struct PlayerContext {
        static constexpr uint32_t maxScore = 16384;  ///< Exclusive: the best score that fits is 16383.

        uint8_t legs = 0, body = 0, head = 0;
        bool isFemale = false;
        uint16_t bestScore = 0;

        PlayerContext() = default;
        /// From a tag; the score is read from its 14 bits only.
        explicit PlayerContext(uint64_t packed);
        /// A best score of `maxScore` or more is kept as the highest that fits, so that it never spills into the
        /// bits above it.
        PlayerContext(uint8_t legs, uint8_t body, uint8_t head, bool isFemale, int64_t bestScore);

        uint64_t asLong() const;
    };

    /// A text with its hash, by which a player already shown is recognised; the hash of an empty text is 0.
    struct FixedString {
        FixedString() = default;
        explicit FixedString(std::string text);

        std::string asString;
        uint32_t hash = 0;
    };

    /// One downloaded score.
    struct PlayerScore {
        FixedString playerId, displayName;
        /// Where the player's picture is, http or https only; empty otherwise. Nothing here fetches it, and
        /// whatever is fetched from it is another player's upload, to be read as untrusted data.
        FixedString avatarUrl;
        int32_t isFriend = 0;
        int32_t rank = 0;  ///< From 1 at the top.
        int32_t score = 0;
        uint64_t context = 0;  ///< A packed `PlayerContext`.
    };

    struct ScoresRequest {
        int32_t numScores = -1;  ///< -1 while the download runs; then how many scores arrived.
        int32_t maxRange = 0;    ///< How many were asked for.
        PlayerScore localPlayerScore;
    };

    using ScoresCallback = std::function<void(const ScoresRequest&, const std::vector<PlayerScore>&)>;

    /// One download under way: the service fills the request and its scores, and `Update` then hands them to
    /// the callback.
    struct ScoreRequestHandle {
        int32_t requestHandle = 0;  ///< The number the service's answer names.
        std::vector<PlayerScore> scoreData;
        ScoresRequest request;
        ScoresCallback callback;
    };

    /// A player known from a download.
    struct Player {
        FixedString userId, userName, firstName, lastName;
        uint64_t context = 0;
        int32_t rank = 0;
        int32_t distance = 0;
        uint8_t isFriend = 0;
    };

    static bool HasInitialised() { return hasInitialised; }
    /// A sign-in has been answered since the game started, and the service has the local player signed in.
    static bool IsAuthenticated();
    /// Counts what may change `IsAuthenticated`: the start of the service, sign-ins asked for and answered. Who
    /// asks often asks again only once this has moved.
    static int32_t SignInChanges() { return signInChanges; }
    /// A sign-in has been asked for and not answered yet.
    static bool IsAttemptingLogin() { return isAttemptingLogin; }
    /// The current world's best-score board and its distance board.
    static int32_t Scores();
    static int32_t DistanceReached();

    static void Initialize();
    /// The service's id of board `n`; empty when its world has none.
    static std::string GetLeaderboardID(int32_t n);
    /// Reports `score` to board `n`; nothing for a board without an id. The answer is only logged.
    static void SubmitScore(int32_t n, int64_t score);
    /// Starts one sign-in, unless one is under way or one has been answered already.
    static void PermitLoginView();
    /// Allows sign-ins again and starts one: the player asked for it.
    static void AttemptLogin();
    /// The platform's leaderboards when signed in, else a sign-in.
    static void ShowUI();
    /// The platform's achievements when signed in, else a sign-in.
    static void ShowAchievementsUI();
    /// Reports an achievement as complete under the service's id `serviceId`; `id` is the game's own, for the log.
    static void UnlockAchievement(std::string_view serviceId, std::string_view id);
    /// Asks for `scoresToGrab` scores of board `leaderboard` from rank `firstRank` (1 at the top). `callback`
    /// hears the answer in a later frame; it is never called when the service is missing or the board has no id.
    static void DownloadScores(int32_t leaderboard, TimeScope timeScope, PlayerScope playerScope, int32_t firstRank,
                               int32_t scoresToGrab, ScoresCallback callback);
    /// Every frame: initialises once the start-up is over and hands finished downloads to their callbacks.
    static void Update();

    /// The service's answers, delivered through "GameServices".
    static void OnSignInAnswered(const std::string& json);
    static void OnScoreReported(const std::string& json);
    static void OnAchievementReported(const std::string& json);
    static void OnScoresLoaded(const std::string& json);

    /// Downloads still waiting for their callback.
    static size_t PendingDownloads() { return activeRequests.size(); }
    /// Forgets everything, as a new start of the game would.
    static void Reset();

    /// Sign-ins that may still start without the player asking.
    static int32_t loginAttemptsLeft;

private:
    static bool hasInitialised;
    static bool isAttemptingLogin;
    static inline int32_t signInChanges = 0;
    static std::vector<std::unique_ptr<ScoreRequestHandle>> activeRequests;
    static int32_t nextRequestHandle;
};
