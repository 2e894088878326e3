#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace standins {

/// What a stand-in advert of one format does when the game asks for it.
enum class AdvertBehaviour {
    None,      ///< Never loads: there is no advert to show.
    Load,      ///< Loads; shown, it runs its count-down and closes when the player closes it.
    FailLoad,  ///< Loading fails.
    FailOpen,  ///< Loads, but fails to open when shown.
    Skip,      ///< Loads; shown, it closes by itself at once, as if skipped.
};

/// Another player on a stand-in leaderboard: who, how far up, and how they look (the character indices of their
/// legs, body and head).
struct BoardPlayer {
    std::string id, name;
    std::string avatar;  ///< Where their picture would be; the game keeps only http and https addresses.
    int64_t score = 0;
    bool isFriend = false;
    int legs = 0, body = 0, head = 0;
    bool female = false;
};

/// The platform's game services on the desktop: sign-in, leaderboards and achievements.
struct GameServicesSettings {
    bool signInAccepted = true;      ///< A sign-in succeeds; otherwise the player declines it.
    std::string playerName = "You";  ///< The local player's name on the boards.
    /// Other players by board id ("leaderboard.city.score"), in any order.
    std::map<std::string, std::vector<BoardPlayer>> leaderboards;
};

/// The loyalty service on the desktop: whether its session starts, whether the player is in its control group
/// (whose buttons stay hidden), and what the player redeems each time its loyalty view is opened.
struct LoyaltySettings {
    struct Redemption {
        std::string sku;           ///< "coin...", "badge_NAME", "item_CHARACTER.SET", "time..."
        std::string redemptionId;  ///< The service's id of this redemption: told again, it pays nothing more.
        int64_t quantity = 0;
    };
    bool sessionAccepted = true;
    bool controlGroup = false;
    std::vector<Redemption> redemptions;
};

/// The social community service on the desktop: whether it is enabled and accepts the login, the rewards it
/// dispatches and the deep link it follows with each time its community view is opened.
struct CommunitySettings {
    struct Reward {
        std::string name, typeId, value;
    };
    struct Dispatch {
        std::string id;  ///< Told again, a dispatch grants nothing more.
        std::vector<Reward> rewards;
    };
    bool enabled = true;
    bool loginAccepted = true;
    std::string userId = "community-player";
    std::vector<Dispatch> dispatches;
    std::string deepLink;  ///< "go_map", "go_store", "go_gacha", "go_chinesenewyear", or none.
};

/// What the desktop stand-ins answer in place of the phone's SDKs: the "standIns" object of the settings file
/// (docs/settings.md). Without a file they have nothing to offer: no advert, no online parameter.
struct StandInSettings {
    /// The longest count-down a stand-in advert may be given, in seconds: an advert always ends.
    static constexpr float kLongestAdvertSeconds = 60.0f;

    /// Online parameters by key, as the publisher's analytics would fetch them.
    std::map<std::string, std::string> onlineParameters;
    /// By format: "appOpen", "rewarded", "interstitial". A format not named has no advert.
    std::map<std::string, AdvertBehaviour> adverts;
    float advertSeconds = 5.0f;  ///< The count-down of a stand-in advert before it may be closed.
    bool audioAdvert = false;    ///< The audio-advert unit has an advert whenever it is asked.
    /// Stand-ins left out, as if that SDK were not in the build: "gameSdk", "advertising", "analytics",
    /// "audioAdvert".
    std::set<std::string> missing;
    std::string channelCode = "GooglePlay";  ///< The publish channel the game SDK reports.
    /// The platform's game services; without them the device has none.
    std::optional<GameServicesSettings> gameServices;
    /// The loyalty and community services; without them the device has neither.
    std::optional<LoyaltySettings> loyalty;
    std::optional<CommunitySettings> community;
    /// The remote settings' values by key, as text.
    std::map<std::string, std::string> remoteSettings;

    AdvertBehaviour Advert(const std::string& format) const;
    bool Has(const std::string& standIn) const { return !missing.count(standIn); }

    /// Reads the file; a missing or broken one gives the defaults, with a warning that quotes none of it.
    static StandInSettings Load(const std::filesystem::path& file);
};

}  // namespace standins
