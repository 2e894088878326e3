#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

class CharacterLauncherMachine;

/// Turns a reward into a free launch of the prize machine or a delivery of coins by the free-gift truck. Only the
/// developer's test reward claims one here.
class WendleRewards {
public:
    /// A reward's value as it comes: a whole or fractional number, or a number written as text.
    using Value = std::variant<int64_t, double, std::string>;
    /// What a reward holds: "freeLaunch" (the launch type the machine must pick), with it "forceNewMultiplier"
    /// (the machine's weight for new pieces), or "RewardCoins" (how many coins the truck brings).
    using Metadata = std::map<std::string, Value>;

    /// The game's prize machine; nullptr without a game.
    static CharacterLauncherMachine* characterLauncher();

    /// Nothing to start: rewards come only when claimed.
    static void Initialise() {}
    /// A free launch when the reward has one and there is a machine, else a coin delivery when it has coins, else
    /// nothing. A reward with a value that is not a whole 32-bit number, where it matters, is ignored whole.
    static void ClaimReward(const Metadata& metadata);
    /// A delivery of 2 coins, for the developer.
    static void DEBUG_ClaimReward();

    /// A value as a 32-bit whole number: fractions round to the even neighbour, text must be a whole number;
    /// nothing for anything else or for a number out of range.
    static std::optional<int32_t> ToInt32(const Value& value);
};

/// The one tuning value that the remote settings may change: how fast play runs, 1 as authored. The service's
/// answers arrive in a later frame; until then, and whenever its value is missing, it is 1. A value that is not a
/// number, or not above 0, is ignored and the one before it stands.
class WendleRemoteSettings {
public:
    /// A factor on the speed of play. The first use asks the service for its values.
    static float gameplayTimeScale();
    static void SetGameplayTimeScale(float value) { storedTimeScale = value; }
    /// Reads "gameplayTimeScale" from the service's latest values.
    static void HandleSettingChange();
    /// The service's values, a JSON object of texts or numbers, as they arrive.
    static void OnRemoteSettingsChanged(const std::string& json);
    /// Forgets the values and the request, as a new start of the game would.
    static void Reset();

    static constexpr const char* kTimeScaleKey = "gameplayTimeScale";

    /// Text that is a finite number above 0, whole or with a fraction; nothing otherwise.
    static std::optional<float> ParseTimeScale(const std::string& text);

private:
    static void FirstUse();

    static bool asked;
    static float storedTimeScale;
    static std::map<std::string, std::string> values;
};
