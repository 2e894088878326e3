// The platform's game services on the desktop: a sign-in that the settings accept or refuse, leaderboards that keep
// the local player's best beside the other players the settings name, and achievements that are only noted. The
// platform's own screens are log lines here. It sends nothing anywhere; every answer comes in a later frame.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"
#include "standins/stand_ins.h"

namespace standins {

namespace {

constexpr const char* kClass = "platform.GameServices";
constexpr const char* kLocalId = "local";
constexpr int kFriends = 1;                  // The players' scope of a download: 0 everyone, 1 friends.
constexpr int64_t kHighestTagScore = 16383;  // The best score that fits the 14 bits of a look's tag.

using Args = engine::NativeArgs;
using Bridge = engine::NativeBridge;
using engine::NativeValue;
using Json = nlohmann::json;

struct State {
    GameServicesSettings settings;
    bool signedIn = false;
    std::map<std::string, int64_t> localBest;  ///< By board.
    std::set<std::string> achievements;
};

std::string TextAt(const Args& args, size_t i) {
    const std::string* s = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
    return s ? *s : std::string();
}

int IntAt(const Args& args, size_t i) {
    const int* n = i < args.size() ? std::get_if<int>(&args[i]) : nullptr;
    return n ? *n : 0;
}

void Answer(Bridge& bridge, const Args& args, size_t objectAt, const Json& json) {
    std::string object = TextAt(args, objectAt), method = TextAt(args, objectAt + 1);
    if (object.empty() || method.empty()) return;
    bridge.SendMessage(object, method, json.dump());
}

/// The look and best score of a player, packed as the game packs the tag it keeps beside a score.
uint64_t LookTag(const BoardPlayer& p) {
    uint64_t score = static_cast<uint64_t>(std::clamp<int64_t>(p.score, 0, kHighestTagScore));
    return static_cast<uint64_t>(p.legs) | static_cast<uint64_t>(p.body) << 8 | static_cast<uint64_t>(p.head) << 16 |
           uint64_t{p.female} << 24 | score << 25;
}

Json ScoreJson(const BoardPlayer& p, int rank) {
    return {{"playerId", p.id}, {"displayName", p.name}, {"avatarUrl", p.avatar}, {"isFriend", p.isFriend},
            {"rank", rank},     {"score", p.score},      {"context", LookTag(p)}};
}

/// Everyone on the board, the local player with a score among them, best first. The stand-in keeps only all-time
/// scores, so every time scope sees the same board.
std::vector<BoardPlayer> Ranked(const State& s, const std::string& board, bool friendsOnly, BoardPlayer& outLocal) {
    std::vector<BoardPlayer> all;
    auto others = s.settings.leaderboards.find(board);
    if (others != s.settings.leaderboards.end())
        for (const BoardPlayer& p : others->second)
            if (!friendsOnly || p.isFriend) all.push_back(p);
    outLocal.id = kLocalId;
    outLocal.name = s.settings.playerName;
    auto best = s.localBest.find(board);
    if (best != s.localBest.end()) {
        outLocal.score = best->second;
        all.push_back(outLocal);
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const BoardPlayer& a, const BoardPlayer& b) { return a.score > b.score; });
    return all;
}

NativeValue LoadScores(State& s, const Args& a, Bridge& bridge) {
    const std::string board = TextAt(a, 0);
    const int firstRank = std::max(IntAt(a, 3), 1), count = IntAt(a, 4), request = IntAt(a, 5);
    Json answer = {{"request", request}, {"success", s.signedIn}, {"scores", Json::array()}};
    if (s.signedIn) {
        BoardPlayer local;
        std::vector<BoardPlayer> ranked = Ranked(s, board, IntAt(a, 2) == kFriends, local);
        int localRank = 0;
        for (size_t i = 0; i < ranked.size(); ++i) {
            int rank = static_cast<int>(i) + 1;
            if (ranked[i].id == kLocalId) localRank = rank;
            if (rank >= firstRank && rank < firstRank + count) answer["scores"].push_back(ScoreJson(ranked[i], rank));
        }
        answer["local"] = ScoreJson(local, localRank);
    }
    Answer(bridge, a, 6, answer);
    return {};
}

NativeValue ReportScore(State& s, const Args& a, Bridge& bridge) {
    const std::string board = TextAt(a, 0);
    int64_t score = 0;
    bool isNumber = !TextAt(a, 1).empty();
    try {
        size_t used = 0;
        score = std::stoll(TextAt(a, 1), &used);
        isNumber = isNumber && used == TextAt(a, 1).size();
    } catch (const std::exception&) {
        isNumber = false;
    }
    const bool taken = s.signedIn && isNumber && !board.empty();
    if (taken) {
        auto [it, fresh] = s.localBest.emplace(board, score);
        if (!fresh) it->second = std::max(it->second, score);
        engine::Log::Info("[game services stand-in] {}: {} (best {})", board, score, it->second);
    }
    Answer(bridge, a, 2, {{"board", board}, {"success", taken}});
    return {};
}

NativeValue ReportProgress(State& s, const Args& a, Bridge& bridge) {
    const std::string id = TextAt(a, 0);
    const bool taken = s.signedIn && !id.empty();
    if (taken && IntAt(a, 1) >= 100) s.achievements.insert(id);
    Answer(bridge, a, 3, {{"id", id}, {"name", TextAt(a, 2)}, {"success", taken}});
    return {};
}

}  // namespace

void InstallGameServicesStandIn(Bridge& bridge, const GameServicesSettings& settings) {
    auto s = std::make_shared<State>();
    s->settings = settings;
    engine::NativeStandIn services;
    services
        .StaticMethod("authenticate",
                      [s](const Args& a, Bridge& b) {
                          s->signedIn = s->settings.signInAccepted;
                          Answer(b, a, 0,
                                 {{"success", s->signedIn},
                                  {"message", s->signedIn ? "signed in as " + s->settings.playerName
                                                          : std::string("the player declined to sign in")}});
                          return NativeValue();
                      })
        .StaticMethod("isAuthenticated", [s](const Args&, Bridge&) { return NativeValue(s->signedIn); })
        .StaticMethod("reportScore", [s](const Args& a, Bridge& b) { return ReportScore(*s, a, b); })
        .StaticMethod("reportProgress", [s](const Args& a, Bridge& b) { return ReportProgress(*s, a, b); })
        .StaticMethod("loadScores", [s](const Args& a, Bridge& b) { return LoadScores(*s, a, b); })
        .StaticMethod("showLeaderboards",
                      [](const Args&, Bridge&) {
                          engine::Log::Info("[game services stand-in] the platform's leaderboards would show now");
                          return NativeValue();
                      })
        .StaticMethod("showAchievements", [](const Args&, Bridge&) {
            engine::Log::Info("[game services stand-in] the platform's achievements would show now");
            return NativeValue();
        });
    bridge.RegisterClass(kClass, std::move(services));
}

}  // namespace standins
