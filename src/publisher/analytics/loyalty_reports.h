#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "publisher/bridges/vanto_kz3_analytics.h"

/// What the player does that the loyalty service hears of, reported from wherever it happens: play, the menus,
/// the collection. The loyalty service puts itself behind these when the game starts; until then, and while it is
/// inactive, a report goes nowhere.
struct LoyaltyReports {
    using Action = std::function<void(std::string_view action, const AnalyticsParams& data)>;
    using Balance = std::function<void(std::string_view type, int64_t amount, int64_t balance, std::string_view why)>;
    static inline Action action;
    static inline Balance balance;

    /// A named action with its details ("REVIVAL", {"ad_clicked", "True"}).
    static void Report(std::string_view name, const AnalyticsParams& data) {
        if (action) action(name, data);
    }
    /// A change of the coins: the signed amount, the coins after it and why ("Floor", "Revive", ...).
    static void Coins(int64_t amount, int64_t coinsNow, std::string_view why) {
        if (balance) balance("COINS", amount, coinsNow, why);
    }
};
