/*
 * Connects the game to the platform's leaderboards, achievements and sign-in through the native
 * bridge. Requests go out as static calls that carry the listener's object and method names, and
 * the answers come back later as JSON to the `On...` handlers. Score downloads are matched to
 * their callers by a number and delivered from `Update`, not from the handler. Sign-in state lives
 * in a few static fields, and `signInChanges` rises whenever these are set up, reset or answered,
 * or a new login is asked for.
 */
#include "collection/leaderboards.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <limits>

#include "collection/game_services_listener.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "foundation/save_store.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/world.h"

namespace {

using Json = nlohmann::json;

constexpr const char* kOldSignInKey = "hasTriedSignIn";
constexpr int32_t kLoginAttempts = 3;
constexpr int32_t kComplete = 100;  // Achievement progress, in percent.
constexpr size_t kLongestAddress = 2048;

// Null both when the engine is not running and when the platform lacks the service class, so
// callers need a single test.
engine::NativeBridge* Service() {
    if (!engine::Engine::Exists()) return nullptr;
    engine::NativeBridge& bridge = engine::Engine::Instance().Bridge();
    return bridge.HasClass(GameServicesListener::kServiceClass) ? &bridge : nullptr;
}

engine::NativeValue Call(engine::NativeBridge& service, std::string_view method, const engine::NativeArgs& args = {}) {
    return service.CallStatic(GameServicesListener::kServiceClass, method, args);
}

/// The service answers to the listener's methods; the listener must be in the scene before the answer arrives.
engine::NativeArgs AnswerTo(const char* method) {
    GameServicesListener::EnsureInScene();
    return {std::string(GameServicesListener::kObjectName), std::string(method)};
}

// The call's own arguments come first and the answer's address last, for example the board id,
// "120", "GameServices", "OnScoreReported".
engine::NativeArgs With(engine::NativeArgs first, const engine::NativeArgs& answer) {
    first.insert(first.end(), answer.begin(), answer.end());
    return first;
}

const char* AsText(bool value) { return value ? "True" : "False"; }

Json ParseAnswer(const std::string& json, const char* what) {
    // The `false` turns parse exceptions off: bad text gives a discarded value, which is not an
    // object. The empty object returned instead makes every reader below fall back to its default,
    // so an unreadable answer counts as a failure.
    Json answer = Json::parse(json, nullptr, false);
    if (!answer.is_object()) {
        engine::Log::Warning("Leaderboards -> the game services' answer to {} cannot be read", what);
        return Json::object();
    }
    return answer;
}

std::string TextOf(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool FlagOf(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// A missing key, a text or a fraction reads as 0.
int64_t NumberOf(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return 0;
    // Unsigned values are capped first, as one above the signed maximum would turn negative in the
    // cast.
    if (it->is_number_unsigned())
        return static_cast<int64_t>(std::min<uint64_t>(it->get<uint64_t>(), std::numeric_limits<int64_t>::max()));
    return it->is_number_integer() ? it->get<int64_t>() : 0;
}

int32_t Int32Of(const Json& object, const char* key) {
    // Clamped rather than cut: 3000000000 becomes 2147483647, not a negative number.
    return static_cast<int32_t>(std::clamp<int64_t>(NumberOf(object, key), std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

/// Only a plain web address is kept: http or https, a host, and no spaces or control characters.
std::string WebAddressOrEmpty(const std::string& address) {
    auto startsWith = [&](std::string_view scheme) {
        // Requires at least one character after the scheme, so reading `address[hostAt]` below
        // stays inside the text. Upper case in the address is accepted.
        if (address.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
        return true;
    };
    // The length of the scheme is also the index of the host; 0 stands for no accepted scheme.
    size_t hostAt = startsWith("https://") ? 8 : startsWith("http://") ? 7 : 0;
    if (hostAt == 0 || address.size() > kLongestAddress) return {};
    if (address[hostAt] == '/' || address[hostAt] == '?' || address[hostAt] == '#') return {};
    // Compared as unsigned, so bytes of 0x80 and above, as in UTF-8 text, pass instead of counting
    // as negative.
    bool plain = std::all_of(address.begin(), address.end(),
                             [](char c) { return static_cast<unsigned char>(c) > ' ' && c != 0x7f; });
    return plain ? address : std::string();
}

Leaderboards::PlayerScore ScoreFrom(const Json& entry) {
    Leaderboards::PlayerScore score;
    // Anything but an object gives a score with its default fields.
    if (!entry.is_object()) return score;
    score.playerId = Leaderboards::FixedString(TextOf(entry, "playerId"));
    score.displayName = Leaderboards::FixedString(TextOf(entry, "displayName"));
    score.avatarUrl = Leaderboards::FixedString(WebAddressOrEmpty(TextOf(entry, "avatarUrl")));
    score.isFriend = FlagOf(entry, "isFriend") ? 1 : 0;
    score.rank = Int32Of(entry, "rank");
    score.score = Int32Of(entry, "score");
    // A negative number would become a huge unsigned one and unpack into nonsense, so it is read
    // as 0.
    score.context = static_cast<uint64_t>(std::max<int64_t>(NumberOf(entry, "context"), 0));
    return score;
}

}  // namespace

bool Leaderboards::hasInitialised = false;
bool Leaderboards::isAttemptingLogin = false;
int32_t Leaderboards::loginAttemptsLeft = kLoginAttempts;
std::vector<std::unique_ptr<Leaderboards::ScoreRequestHandle>> Leaderboards::activeRequests;
int32_t Leaderboards::nextRequestHandle = 1;

// Undoes `asLong`: eight bits each for legs, body and head, one for `isFemale`, and the score from
// bit 25 up. The mask `maxScore - 1` keeps whole low bits only while `maxScore` is a power of two.
Leaderboards::PlayerContext::PlayerContext(uint64_t packed)
    : legs(static_cast<uint8_t>(packed & 0xff)),
      body(static_cast<uint8_t>((packed >> 8) & 0xff)),
      head(static_cast<uint8_t>((packed >> 16) & 0xff)),
      isFemale(((packed >> 24) & 1) != 0),
      bestScore(static_cast<uint16_t>((packed >> 25) & (maxScore - 1))) {}

Leaderboards::PlayerContext::PlayerContext(uint8_t legs, uint8_t body, uint8_t head, bool isFemale, int64_t bestScore)
    : legs(legs),
      body(body),
      head(head),
      isFemale(isFemale),
      bestScore(static_cast<uint16_t>(std::clamp<int64_t>(bestScore, 0, maxScore - 1))) {}

// Packs the figure and its score into one number. Legs 1, body 2, head 3, female and score 5 give
// 1 + 512 + 196608 + 16777216 + 167772160 = 184746497. Each part is widened to 64 bits before its
// shift, so that no high bits are lost. A change to this layout must be made in the unpacking
// constructor too, and contexts already stored with scores would then read differently.
uint64_t Leaderboards::PlayerContext::asLong() const {
    uint64_t score = std::min<uint64_t>(bestScore, maxScore - 1);
    return uint64_t{legs} | uint64_t{body} << 8 | uint64_t{head} << 16 | uint64_t{isFemale} << 24 | score << 25;
}

Leaderboards::FixedString::FixedString(std::string text) : asString(std::move(text)) {
    // FNV-1a: the same text hashes the same on every device and in every run.
    if (asString.empty()) return;
    uint32_t h = 2166136261u;
    for (unsigned char c : asString) h = (h ^ c) * 16777619u;
    // No text that holds anything hashes to 0.
    hash = h == 0 ? 1 : h;
}

// Attempts left mean that no sign-in has been answered since the start, a reset or the last
// `AttemptLogin`, so the service is not asked. After an answer the service itself decides, whether
// that answer was a success or not.
bool Leaderboards::IsAuthenticated() {
    if (!hasInitialised || loginAttemptsLeft > 0) return false;
    engine::NativeBridge* service = Service();
    return service && Call(*service, "isAuthenticated").AsBool();
}

// Boards are numbered in pairs, two for each world: the even one for the best score, the odd one
// for the distance. World type 3 has boards 6 and 7. Without a game it answers 0.
int32_t Leaderboards::Scores() {
    Game* game = Game::Instance();
    return game ? static_cast<int32_t>(game->currentWorldType()) * 2 : 0;
}

int32_t Leaderboards::DistanceReached() { return Scores() + 1; }

void Leaderboards::Initialize() {
    Inventory& inventory = Inventory::Instance();
    // The key's presence is enough; its value is not read.
    if (inventory.Store().Has(kOldSignInKey)) inventory.HasTriedSignIn->SetValue(1);
    hasInitialised = true;
    ++signInChanges;
    if (Service()) GameServicesListener::EnsureInScene();
}

std::string Leaderboards::GetLeaderboardID(int32_t n) {
    // Refused before dividing, since -1 / 2 is 0 in C++ and would pass for the first pair of
    // boards.
    if (n < 0) return {};
    const WorldType type = static_cast<WorldType>(n / 2);
    // The table answers its first world for a type it does not have; a board of no world has no id.
    const World* world = World::GetWorldForType(type);
    if (!world || world->worldType != type) return {};
    return n % 2 == 1 ? world->androidLeaderboardID_DistanceReached : world->androidLeaderboardID_BestScore;
}

// A score that cannot be sent now is dropped, not kept for later. `OnScoreReported` only logs a
// refusal and does not send again.
void Leaderboards::SubmitScore(int32_t n, int64_t score) {
    std::string id = GetLeaderboardID(n);
    engine::NativeBridge* service = Service();
    if (id.empty() || !service) return;
    Call(*service, "reportScore", With({id, std::to_string(score)}, AnswerTo("OnScoreReported")));
}

void Leaderboards::PermitLoginView() {
    engine::Log::Info("Social Authenticate {} {}", AsText(hasInitialised), loginAttemptsLeft);
    // A second request while one is open is ignored, as is any request once an answer has used up
    // the attempts; `AttemptLogin` refills them.
    if (!hasInitialised || isAttemptingLogin || loginAttemptsLeft <= 0) return;
    // Set before the call, and cleared by `OnSignInAnswered`, which the branch without a service
    // therefore calls itself.
    isAttemptingLogin = true;
    Inventory::Instance().HasTriedSignIn->SetValue(1);
    engine::NativeBridge* service = Service();
    if (!service) {
        // No game service on this device: the answer is a refusal, and nothing waits for it.
        OnSignInAnswered(R"({"success":false,"message":"there is no game service"})");
        return;
    }
    Call(*service, "authenticate", AnswerTo("OnSignInAnswered"));
}

// Lets the player try again after a refusal. The refill also makes `IsAuthenticated` false until
// the next answer.
void Leaderboards::AttemptLogin() {
    loginAttemptsLeft = kLoginAttempts;
    ++signInChanges;
    PermitLoginView();
}

void Leaderboards::ShowUI() {
    // A player who is not signed in gets a sign-in instead of the boards; this call does not open
    // them afterwards.
    if (!IsAuthenticated()) return AttemptLogin();
    if (engine::NativeBridge* service = Service()) Call(*service, "showLeaderboards");
}

void Leaderboards::ShowAchievementsUI() {
    if (!IsAuthenticated()) return AttemptLogin();
    if (engine::NativeBridge* service = Service()) Call(*service, "showAchievements");
}

void Leaderboards::UnlockAchievement(std::string_view serviceId, std::string_view id) {
    engine::NativeBridge* service = Service();
    if (!service || serviceId.empty()) return;
    // Progress is reported as complete at once, with no partial steps.
    Call(*service, "reportProgress",
         With({std::string(serviceId), kComplete, std::string(id)}, AnswerTo("OnAchievementReported")));
}

// Starts a download whose result reaches `callback` from a later `Update`. With an unknown board,
// no service or a count below 1 it returns at once, and the callback is not called.
void Leaderboards::DownloadScores(int32_t leaderboard, TimeScope timeScope, PlayerScope playerScope, int32_t firstRank,
                                  int32_t scoresToGrab, ScoresCallback callback) {
    std::string id = GetLeaderboardID(leaderboard);
    engine::NativeBridge* service = Service();
    if (id.empty() || !service || scoresToGrab <= 0) return;
    auto handle = std::make_unique<ScoreRequestHandle>();
    // The number travels with the call and comes back as "request", which is how `OnScoresLoaded`
    // finds this entry among several open downloads.
    handle->requestHandle = nextRequestHandle++;
    handle->request.maxRange = scoresToGrab;
    handle->callback = std::move(callback);
    Call(*service, "loadScores",
         With({id, static_cast<int>(timeScope), static_cast<int>(playerScope), std::max(firstRank, 1), scoresToGrab,
               handle->requestHandle},
              AnswerTo("OnScoresLoaded")));
    activeRequests.push_back(std::move(handle));
}

void Leaderboards::Update() {
    // The demo neither initialises from here nor delivers downloads.
    if (Game::IsDemo) return;
    Game* game = Game::Instance();
    if (!hasInitialised && game && !game->IsDoingStartupOrTransitionOut()) Initialize();
    // Runs from the back, so erasing an entry does not shift those still to be visited. Requests
    // added by a callback land at the end and wait for the next call.
    for (size_t i = activeRequests.size(); i-- > 0;) {
        // A negative count marks a download still waiting; `OnScoresLoaded` sets it to 0 or more,
        // which releases the entry here.
        if (activeRequests[i]->request.numScores < 0) continue;
        // Out of the list first: the callback may ask for another download.
        std::unique_ptr<ScoreRequestHandle> done = std::move(activeRequests[i]);
        activeRequests.erase(activeRequests.begin() + static_cast<std::ptrdiff_t>(i));
        if (done->callback) done->callback(done->request, done->scoreData);
    }
}

void Leaderboards::OnSignInAnswered(const std::string& json) {
    Json answer = ParseAnswer(json, "a sign-in");
    engine::Log::Info("Social Authenticate {} msg:{}", AsText(FlagOf(answer, "success")), TextOf(answer, "message"));
    isAttemptingLogin = false;
    // Any answer, a refusal or unreadable text included, takes the attempts from 3 straight to 0,
    // so no further sign-in view opens unless `AttemptLogin` is called.
    loginAttemptsLeft = 0;
    ++signInChanges;
}

void Leaderboards::OnScoreReported(const std::string& json) {
    Json answer = ParseAnswer(json, "a score");
    if (!FlagOf(answer, "success"))
        engine::Log::Info("Leaderboards -> the score for {} was not taken", TextOf(answer, "board"));
}

void Leaderboards::OnAchievementReported(const std::string& json) {
    Json answer = ParseAnswer(json, "an achievement");
    if (FlagOf(answer, "success"))
        engine::Log::Info("Succesfully uploaded achievement {}", TextOf(answer, "name"));
    else
        engine::Log::Info("Leaderboards -> achievement {} could not be uploaded", TextOf(answer, "name"));
}

void Leaderboards::OnScoresLoaded(const std::string& json) {
    Json answer = ParseAnswer(json, "a download");
    int64_t handle = NumberOf(answer, "request");
    auto it = std::find_if(activeRequests.begin(), activeRequests.end(),
                           [&](const auto& r) { return r->requestHandle == handle; });
    // An answer to a request that is no longer listed is ignored. One without a number reads as 0,
    // which matches nothing, as numbering starts at 1.
    if (it == activeRequests.end()) return;
    ScoreRequestHandle& request = **it;
    request.scoreData.clear();
    auto scores = answer.find("scores");
    if (FlagOf(answer, "success") && scores != answer.end() && scores->is_array())
        for (const Json& entry : *scores) {
            // The service may send more than was asked for; the rest is left out.
            if (static_cast<int32_t>(request.scoreData.size()) >= request.request.maxRange) break;
            if (entry.is_object()) request.scoreData.push_back(ScoreFrom(entry));
        }
    // The player's own score is read apart from the list, even when the download itself failed.
    if (auto local = answer.find("local"); local != answer.end()) request.request.localPlayerScore = ScoreFrom(*local);
    // A failed download ends with no scores, so that its caller may ask again.
    request.request.numScores = static_cast<int32_t>(request.scoreData.size());
}

void Leaderboards::Reset() {
    hasInitialised = false;
    isAttemptingLogin = false;
    loginAttemptsLeft = kLoginAttempts;
    ++signInChanges;
    // Open downloads are dropped without calling their callbacks.
    activeRequests.clear();
    nextRequestHandle = 1;
}
