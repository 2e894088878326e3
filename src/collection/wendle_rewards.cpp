/*
 * Acts on reward metadata and keeps the speed of play that remote settings may change. ClaimReward
 * converts the values it knows to whole numbers before touching the game, then starts a free
 * launch or, failing that, takes the coin path. The settings half is static state: the first
 * gameplayTimeScale call asks the native bridge for the settings, OnRemoteSettingsChanged stores
 * the answer, and HandleSettingChange derives the scale from it. Until a usable answer arrives the
 * scale stays at 1.
 */
#include "collection/wendle_rewards.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

#include "collection/character_launcher_machine.h"
#include "collection/game_services_listener.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"
#include "engine/scene/scene_object.h"
#include "game/game.h"
#include "gameplay/biped.h"

namespace {

constexpr const char* kFreeLaunch = "freeLaunch";
constexpr const char* kNewMultiplier = "forceNewMultiplier";
constexpr const char* kRewardCoins = "RewardCoins";
constexpr int32_t kDebugRewardCoins = 2;

/// The value under `key`: nothing when it is absent; `ok` false when it is there but no whole number.
std::optional<int32_t> Find(const WendleRewards::Metadata& metadata, const char* key, bool& ok) {
    auto it = metadata.find(key);
    if (it == metadata.end()) return std::nullopt;
    std::optional<int32_t> value = WendleRewards::ToInt32(it->second);
    // The flag is only ever lowered here, so one flag can gather the result of several lookups.
    if (!value) ok = false;
    return value;
}

void LeaveStickerEditorElseCharacterSelect(Game& game) {
    if (game.IsInStickerEditor())
        game.SetIsInStickerEditor(false);
    else if (game.IsInCharacterSelect())
        game.SetIsInCharacterSelect(false);
}

// The launch type and modifier are set before LaunchWithoutSpin, which starts the launch. Without
// a multiplier the machine keeps the modifier it already had.
void GiveFreeLaunch(Game& game, CharacterLauncherMachine& machine, int32_t launchType,
                    std::optional<int32_t> newMultiplier) {
    LeaveStickerEditorElseCharacterSelect(game);
    machine.Owner().SetActive(true);
    machine.overrideSelection = launchType;
    if (newMultiplier) machine.newModifier = *newMultiplier;
    game.SetIsInLauncherSelect(true);
    machine.LaunchWithoutSpin();
}

void LeaveOpenMenu(Game& game) {
    if (game.IsInStickerEditor())
        game.SetIsInStickerEditor(false);
    else if (game.IsInCharacterSelect())
        game.SetIsInCharacterSelect(false);
    else if (game.IsInWorldSelect())
        game.SetIsInWorldSelect(false);
    else if (game.IsInLauncherSelect())
        game.SetIsInLauncherSelect(false);
}

void DeliverCoins(Game& game, int32_t coins) {
    gameplay::BiPed* player = gameplay::BiPed::Instance();
    // The fall is left out when there is no player, or when the game reports both a death and a
    // started walk.
    if (player && (!game.HasPlayerDied() || !game.HasPlayerStartedStepping()))
        player->FallOver(gameplay::BiPed::DeathType::MenuSwap, nullptr);
    LeaveOpenMenu(game);
    engine::Log::Warning("WendleRewards -> a reward of {} coins waits for the free-gift truck, which is not here",
                         coins);
}

}  // namespace

CharacterLauncherMachine* WendleRewards::characterLauncher() {
    Game* game = Game::Instance();
    return game ? game->launcherMachine.Get() : nullptr;
}

std::optional<int32_t> WendleRewards::ToInt32(const Value& value) {
    constexpr auto kLow = std::numeric_limits<int32_t>::min();
    constexpr auto kHigh = std::numeric_limits<int32_t>::max();
    if (const int64_t* whole = std::get_if<int64_t>(&value)) {
        if (*whole < kLow || *whole > kHigh) return std::nullopt;
        return static_cast<int32_t>(*whole);
    }
    if (const double* fraction = std::get_if<double>(&value)) {
        if (!std::isfinite(*fraction)) return std::nullopt;
        double rounded = std::nearbyint(*fraction);  // The default rounding: halves to the even neighbour.
        // The range is tested after rounding: 2147483647.4 becomes 2147483647 and passes, while
        // 2147483647.5 becomes 2147483648 and is refused.
        if (rounded < kLow || rounded > kHigh) return std::nullopt;
        return static_cast<int32_t>(rounded);
    }
    const std::string& text = std::get<std::string>(value);
    size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // std::from_chars takes no leading plus, so it is stepped over: " +12 " gives 12. Text left
    // after the digits refuses the whole value, as in "12.0".
    if (*begin == '+') ++begin;
    int32_t parsed = 0;
    auto [at, error] = std::from_chars(begin, end, parsed);
    if (error != std::errc() || at != end) return std::nullopt;
    return parsed;
}

void WendleRewards::ClaimReward(const Metadata& metadata) {
    Game* game = Game::Instance();
    if (!game) return;
    bool ok = true;
    std::optional<int32_t> launch = Find(metadata, kFreeLaunch, ok);
    std::optional<int32_t> multiplier = Find(metadata, kNewMultiplier, ok);
    std::optional<int32_t> coins = Find(metadata, kRewardCoins, ok);
    // One bad value rejects the whole reward before anything has changed, even if the other values
    // could be used.
    if (!ok) {
        engine::Log::Warning("WendleRewards -> a reward with a value that is no whole number is ignored");
        return;
    }
    CharacterLauncherMachine* machine = characterLauncher();
    // A launch wins over coins when both are present; without a machine the coins are still tried.
    // A multiplier alone does nothing.
    if (launch && machine)
        GiveFreeLaunch(*game, *machine, *launch, multiplier);
    else if (coins)
        DeliverCoins(*game, *coins);
}

void WendleRewards::DEBUG_ClaimReward() { ClaimReward({{kRewardCoins, int64_t{kDebugRewardCoins}}}); }

bool WendleRemoteSettings::asked = false;
float WendleRemoteSettings::storedTimeScale = 1.0f;
std::map<std::string, std::string> WendleRemoteSettings::values;

float WendleRemoteSettings::gameplayTimeScale() {
    if (!asked) FirstUse();
    return storedTimeScale;
}

void WendleRemoteSettings::FirstUse() {
    // Set before anything else, so the request is tried once even when there is no engine or
    // bridge class; only Reset allows another try.
    asked = true;
    HandleSettingChange();
    if (!engine::Engine::Exists()) return;
    engine::NativeBridge& bridge = engine::Engine::Instance().Bridge();
    if (!bridge.HasClass(GameServicesListener::kRemoteSettingsClass)) return;
    // The answer is addressed to this object by name, so the object is ensured before the fetch is
    // sent.
    GameServicesListener::EnsureInScene();
    bridge.CallStatic(GameServicesListener::kRemoteSettingsClass, "fetch",
                      {std::string(GameServicesListener::kObjectName), std::string("OnRemoteSettingsChanged")});
}

std::optional<float> WendleRemoteSettings::ParseTimeScale(const std::string& text) {
    float parsed = 0.0f;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, parsed);
    // The whole text must be one finite number above 0: "1.5" passes, while "1.5x", "0" and "inf"
    // do not. Spaces are not trimmed, unlike in ToInt32.
    if (error != std::errc() || at != end || !std::isfinite(parsed) || parsed <= 0.0f) return std::nullopt;
    return parsed;
}

void WendleRemoteSettings::HandleSettingChange() {
    auto it = values.find(kTimeScaleKey);
    // A missing key returns play to normal speed, whereas an unreadable value keeps the present
    // one: from 1.5, "fast" leaves 1.5.
    if (it == values.end()) {
        storedTimeScale = 1.0f;
        return;
    }
    if (std::optional<float> scale = ParseTimeScale(it->second)) {
        if (*scale != storedTimeScale)
            engine::Log::Info("WendleRemoteSettings -> play runs at {} times its speed", *scale);
        storedTimeScale = *scale;
    } else
        engine::Log::Warning("WendleRemoteSettings -> \"{}\" is not a number above 0: it is ignored", kTimeScaleKey);
}

void WendleRemoteSettings::OnRemoteSettingsChanged(const std::string& json) {
    nlohmann::json answer = nlohmann::json::parse(json, nullptr, false);
    // With exceptions turned off, broken JSON parses to a discarded value, which is no object
    // either. Returning before the clear keeps the earlier settings.
    if (!answer.is_object()) {
        engine::Log::Warning("WendleRemoteSettings -> the remote settings cannot be read");
        return;
    }
    values.clear();
    // Strings are stored without their JSON quotes and other values as JSON text, so both "1.5"
    // and a bare 1.5 reach ParseTimeScale as the same characters.
    for (const auto& [key, value] : answer.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    HandleSettingChange();
}

void WendleRemoteSettings::Reset() {
    asked = false;
    storedTimeScale = 1.0f;
    values.clear();
}
