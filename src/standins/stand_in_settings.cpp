/*
 * Turns the "standIns" section of a JSON file into a `StandInSettings` value. Load parses the
 * file, notes keys written twice and passes each entry to ReadEntry, which picks a reader by the
 * entry's name. The readers fill one settings object passed by reference and log a warning for
 * what they cannot use, so a bad entry leaves its default standing and the rest is still read.
 * Game services, loyalty and community are first built apart and then replace their part of the
 * settings as a whole.
 */
#include "standins/stand_in_settings.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string_view>
#include <vector>

#include "engine/assets/authored_json.h"
#include "engine/assets/resources.h"
#include "engine/platform/log.h"

namespace standins {

namespace {

using Json = nlohmann::json;

// The left side is the exact spelling expected in the file, upper and lower case included. The
// warning in ReadAdverts lists the same words by hand, so a new behaviour has to be added in both
// places.
constexpr std::pair<const char*, AdvertBehaviour> kBehaviours[] = {
    {"none", AdvertBehaviour::None},         {"load", AdvertBehaviour::Load}, {"failLoad", AdvertBehaviour::FailLoad},
    {"failOpen", AdvertBehaviour::FailOpen}, {"skip", AdvertBehaviour::Skip},
};
constexpr const char* kFormats[] = {"appOpen", "rewarded", "interstitial"};
// Only these names are accepted under "missing"; another name gets a warning and is left out.
constexpr const char* kStandIns[] = {"gameSdk",     "advertising",   "analytics",
                                     "audioAdvert", "antiAddiction", "storeReview"};
// The dot at the end matters: it keeps out a path whose first key merely begins with the same
// letters.
constexpr std::string_view kInStandIns = "standIns.";

// Returns nothing, which lets a reader warn and leave in one statement with `return Warn(...)`.
void Warn(const std::string& file, const std::string& what) {
    engine::Log::Warning("StandInSettings -> {}: {}", file, what);
}

// Values end up as text whatever their kind: true becomes "true" and 3 becomes "3". Null, lists
// and objects are skipped with a warning.
void ReadOnlineParameters(const Json& section, StandInSettings& settings, const std::string& file) {
    if (!section.is_object()) return Warn(file, "\"standIns.onlineParameters\" is not an object");
    for (const auto& [key, value] : section.items()) {
        // Text is taken with get, because dump would put quotation marks around it.
        if (value.is_string())
            settings.onlineParameters[key] = value.get<std::string>();
        else if (value.is_boolean() || value.is_number())
            settings.onlineParameters[key] = value.dump();
        else
            Warn(file, "online parameter \"" + key + "\" is not text");
    }
}

void ReadAdverts(const Json& section, StandInSettings& settings, const std::string& file) {
    if (!section.is_object()) return Warn(file, "\"standIns.adverts\" is not an object");
    for (const auto& [format, value] : section.items()) {
        // `format` is a std::string, so this compares the characters; two plain char pointers
        // would be compared by address.
        if (std::find(std::begin(kFormats), std::end(kFormats), format) == std::end(kFormats)) {
            Warn(file, "\"standIns.adverts\" has no format \"" + format + "\"");
            continue;
        }
        // Stays null both for a value that is not text and for an unknown word, so one warning
        // covers both. It points into the constant table, which outlives the call.
        const std::pair<const char*, AdvertBehaviour>* found = nullptr;
        if (value.is_string())
            for (const auto& b : kBehaviours)
                if (value.get<std::string>() == b.first) found = &b;
        if (found)
            settings.adverts[format] = found->second;
        else
            Warn(file, "\"standIns.adverts." + format + "\" is not one of none, load, failLoad, failOpen, skip");
    }
}

// Each name is judged by itself: a wrong one is reported and the others still count.
void ReadMissing(const Json& section, StandInSettings& settings, const std::string& file) {
    if (!section.is_array()) return Warn(file, "\"standIns.missing\" is not a list");
    for (const Json& name : section) {
        // The kind is tested first, since get<std::string> throws on a value that is not text, and
        // nothing here catches that.
        if (name.is_string() &&
            std::find(std::begin(kStandIns), std::end(kStandIns), name.get<std::string>()) != std::end(kStandIns))
            settings.missing.insert(name.get<std::string>());
        else
            Warn(file, "\"standIns.missing\" names something that is no stand-in");
    }
}

void ReadRemoteSettings(const Json& section, StandInSettings& settings, const std::string& file) {
    if (!section.is_object()) return Warn(file, "\"standIns.remoteSettings\" is not an object");
    // Kept as written: the game itself ignores a value that is no number where it wants one.
    for (const auto& [key, value] : section.items()) {
        if (value.is_string())
            settings.remoteSettings[key] = value.get<std::string>();
        else if (value.is_boolean() || value.is_number())
            settings.remoteSettings[key] = value.dump();
        else
            Warn(file, "remote setting \"" + key + "\" is not text or a number");
    }
}

bool ReadLookPart(const Json& entry, const char* key, int& out) {
    auto it = entry.find(key);
    if (it == entry.end()) return true;
    // The range is checked on the 64-bit value, before it is narrowed to int; otherwise 4294967301
    // could turn into 5 and pass. A number written as 12.0 is not an integer to the parser and is
    // refused.
    if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 255) return false;
    out = it->get<int>();
    return true;
}

/// One other player; false, with nothing kept, for an entry that is not one.
bool ReadBoardPlayer(const Json& entry, BoardPlayer& player) {
    if (!entry.is_object()) return false;
    // True means "absent or valid", so optional entries keep their defaults and only a value of
    // the wrong kind spoils the player.
    auto text = [&](const char* key, std::string& out) {
        auto it = entry.find(key);
        if (it == entry.end()) return true;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    auto flag = [&](const char* key, bool& out) {
        auto it = entry.find(key);
        if (it == entry.end()) return true;
        if (!it->is_boolean()) return false;
        out = it->get<bool>();
        return true;
    };
    auto score = entry.find("score");
    // The order matters: `score` may be looked into only once it is known not to be the end
    // iterator. The chain stops at the first failure and can leave `player` half filled, so a
    // caller must drop it on false.
    bool ok = score != entry.end() && score->is_number_integer() && text("id", player.id) &&
              text("name", player.name) && text("avatar", player.avatar) && flag("friend", player.isFriend) &&
              flag("female", player.female) && ReadLookPart(entry, "legs", player.legs) &&
              ReadLookPart(entry, "body", player.body) && ReadLookPart(entry, "head", player.head);
    // The name is checked again here because `text` also accepts an entry that has none.
    if (!ok || player.name.empty()) return false;
    player.score = score->get<int64_t>();
    // An entry without an id goes by its name: {"name": "Ann", "score": 40} gets the id "Ann".
    if (player.id.empty()) player.id = player.name;
    return true;
}

void ReadLeaderboards(const Json& section, GameServicesSettings& services, const std::string& file) {
    if (!section.is_object()) return Warn(file, "\"standIns.gameServices.leaderboards\" is not an object");
    for (const auto& [board, players] : section.items()) {
        if (!players.is_array()) {
            Warn(file, "leaderboard \"" + board + "\" is not a list of players");
            continue;
        }
        // The board is created before its players are read, so it exists with an empty list even
        // when each entry is refused.
        std::vector<BoardPlayer>& kept = services.leaderboards[board];
        for (const Json& entry : players) {
            // A new player for each entry, so that fields read from a refused one do not show up
            // in the next.
            BoardPlayer player;
            if (ReadBoardPlayer(entry, player))
                kept.push_back(std::move(player));
            else
                Warn(file, "a player of leaderboard \"" + board +
                               "\" is skipped: it needs a name and a whole score, and its look 0 to 255");
        }
    }
}

void ReadGameServices(const Json& section, StandInSettings& settings, const std::string& file) {
    if (!section.is_object()) return Warn(file, "\"standIns.gameServices\" is not an object");
    // Starts from the defaults and not from what `settings` already holds; the assignment at the
    // end replaces the whole part.
    GameServicesSettings services;
    for (const auto& [name, value] : section.items()) {
        // The valid case comes first and the bare name second, so a known name with a bad value
        // gets its own warning and the last branch sees unknown names only.
        if (name == "signIn" && value.is_string() && (value == "accept" || value == "refuse"))
            services.signInAccepted = value == "accept";
        else if (name == "signIn")
            Warn(file, "\"standIns.gameServices.signIn\" is not accept or refuse");
        else if (name == "playerName" && value.is_string())
            services.playerName = value.get<std::string>();
        else if (name == "playerName")
            Warn(file, "\"standIns.gameServices.playerName\" is not text");
        else if (name == "leaderboards")
            ReadLeaderboards(value, services, file);
        else
            Warn(file, "\"standIns.gameServices\" has no entry \"" + name + "\"");
    }
    settings.gameServices = std::move(services);
}

// The key must be looked for first: reading a missing key with [] on a constant json object is
// undefined behaviour.
bool IsText(const Json& object, const char* key) { return object.contains(key) && object[key].is_string(); }

void ReadLoyalty(const Json& section, StandInSettings& settings, const std::string& file) {
    if (!section.is_object()) return Warn(file, "\"standIns.loyalty\" is not an object");
    LoyaltySettings loyalty;
    for (const auto& [name, value] : section.items()) {
        // Both names take a bool, so the inner choice merely picks the field to assign to. A known
        // name with a value of the wrong kind falls through to the last branch.
        if ((name == "sessionAccepted" || name == "controlGroup") && value.is_boolean()) {
            (name == "sessionAccepted" ? loyalty.sessionAccepted : loyalty.controlGroup) = value.get<bool>();
        } else if (name == "redemptions" && value.is_array()) {
            for (const Json& r : value) {
                // The quantity must be a whole number: 2 is kept, while 2.0 and "2" cause the
                // redemption to be skipped. The others in the list are still read.
                if (r.is_object() && IsText(r, "sku") && IsText(r, "redemptionId") && r.contains("quantity") &&
                    r["quantity"].is_number_integer())
                    loyalty.redemptions.push_back({r["sku"].get<std::string>(), r["redemptionId"].get<std::string>(),
                                                   r["quantity"].get<int64_t>()});
                else
                    Warn(file, "a loyalty redemption is skipped: it needs a sku, a redemptionId and a whole quantity");
            }
        } else {
            Warn(file, "\"standIns.loyalty." + name + "\" is not an entry of its kind");
        }
    }
    settings.loyalty = std::move(loyalty);
}

void ReadCommunity(const Json& section, StandInSettings& settings, const std::string& file) {
    if (!section.is_object()) return Warn(file, "\"standIns.community\" is not an object");
    CommunitySettings community;
    for (const auto& [name, value] : section.items()) {
        if ((name == "enabled" || name == "loginAccepted") && value.is_boolean()) {
            (name == "enabled" ? community.enabled : community.loginAccepted) = value.get<bool>();
        } else if ((name == "userId" || name == "deepLink") && value.is_string()) {
            (name == "userId" ? community.userId : community.deepLink) = value.get<std::string>();
        } else if (name == "dispatches" && value.is_array()) {
            for (const Json& d : value) {
                // Tested from the outside in, so that each [] is reached only when its key is
                // there.
                if (!d.is_object() || !IsText(d, "id") || !d.contains("rewards") || !d["rewards"].is_array()) {
                    Warn(file, "a community dispatch is skipped: it needs an id and a list of rewards");
                    continue;
                }
                // Kept even if none of its rewards turns out valid; the game is then sent its id
                // with an empty list.
                CommunitySettings::Dispatch dispatch{d["id"].get<std::string>(), {}};
                // A bad reward drops out alone, without its dispatch. The name is optional and
                // becomes empty text, but "value" must be text: "5" is kept and 5 is skipped.
                for (const Json& r : d["rewards"])
                    if (r.is_object() && IsText(r, "typeId") && IsText(r, "value"))
                        dispatch.rewards.push_back({IsText(r, "name") ? r["name"].get<std::string>() : std::string(),
                                                    r["typeId"].get<std::string>(), r["value"].get<std::string>()});
                    else
                        Warn(file, "a community reward is skipped: it needs a typeId and a value as text");
                community.dispatches.push_back(std::move(dispatch));
            }
        } else {
            Warn(file, "\"standIns.community." + name + "\" is not an entry of its kind");
        }
    }
    settings.community = std::move(community);
}

// Names are matched exactly. A new setting needs a branch here, or it is reported as unknown and
// ignored.
void ReadEntry(const std::string& name, const Json& value, StandInSettings& settings, const std::string& file) {
    if (name == "onlineParameters") {
        ReadOnlineParameters(value, settings, file);
    } else if (name == "adverts") {
        ReadAdverts(value, settings, file);
    } else if (name == "missing") {
        ReadMissing(value, settings, file);
    } else if (name == "advertSeconds") {
        // A count-down the player must be able to sit out; the default stands for anything else.
        if (value.is_number() && value.get<double>() >= 0.0 &&
            value.get<double>() <= StandInSettings::kLongestAdvertSeconds)
            settings.advertSeconds = value.get<float>();
        else
            Warn(file, fmt::format("\"standIns.advertSeconds\" is not a number of seconds from 0 to {}",
                                   StandInSettings::kLongestAdvertSeconds));
    } else if (name == "audioAdvert") {
        if (value.is_boolean())
            settings.audioAdvert = value.get<bool>();
        else
            Warn(file, "\"standIns.audioAdvert\" is not true or false");
    } else if (name == "gameServices") {
        ReadGameServices(value, settings, file);
    } else if (name == "loyalty") {
        ReadLoyalty(value, settings, file);
    } else if (name == "community") {
        ReadCommunity(value, settings, file);
    } else if (name == "remoteSettings") {
        ReadRemoteSettings(value, settings, file);
    } else if (name == "channelCode") {
        if (value.is_string())
            settings.channelCode = value.get<std::string>();
        else
            Warn(file, "\"standIns.channelCode\" is not text");
    } else {
        Warn(file, "\"standIns\" has no entry \"" + name + "\"");
    }
}

}  // namespace

// Uses find because [] would insert an entry, which a const method cannot do. A format the file
// does not mention, or gave a bad value for, counts as `None`.
AdvertBehaviour StandInSettings::Advert(const std::string& format) const {
    auto it = adverts.find(format);
    return it == adverts.end() ? AdvertBehaviour::None : it->second;
}

// Each early return hands back the defaults, so a caller gets usable settings whatever state the
// file is in.
StandInSettings StandInSettings::Load(const std::filesystem::path& file) {
    StandInSettings settings;
    // No path means no settings were asked for, so there is no warning.
    if (file.empty()) return settings;
    // Without text the parse is skipped and `root` stays null, so an unreadable file ends in the
    // same warning as broken JSON.
    std::optional<std::string> text = engine::ReadWholeFile(file);
    Json root;
    std::vector<std::string> repeated;
    try {
        if (text)
            root = engine::ParseJsonNotingRepeats(*text, [&repeated](const std::string& path) {
                // The rest of the file is the publisher settings' to tell of.
                if (path.starts_with(kInStandIns)) repeated.push_back(path);
            });
    } catch (const Json::exception&) {
        // Its message may quote the file; the warning below names it only.
        root = Json();
    }
    if (!root.is_object()) {
        engine::Log::Warning("StandInSettings -> {} cannot be read as a JSON object: the stand-ins offer nothing",
                             file.string());
        return settings;
    }
    auto section = root.find("standIns");
    // A file without the section is a normal case and passes without a warning.
    if (section == root.end()) return settings;
    if (!section->is_object()) {
        Warn(file.string(), "\"standIns\" is not an object");
        return settings;
    }
    // Reported only now, when the section is known to be an object whose entries will be used.
    for (const std::string& path : repeated)
        Warn(file.string(), "\"" + path + "\" is written twice; the later one stands");
    // nlohmann's json keeps object keys sorted, so entries are read, and warnings appear, by name
    // and not in the order of the file.
    for (const auto& [name, value] : section->items()) ReadEntry(name, value, settings, file.string());
    return settings;
}

}  // namespace standins
