#pragma once

#include <string>

#include "publisher/bridges/vanto_kz3_analytics.h"

// Not built yet: the loyalty service. Its counters are kept for the walk summary; it never starts.
class VantoLoyalty {
public:
    static void trackStoreExit(const std::string& /*name*/) {}
    static void RefreshLoyaltyButtonForWorldselcet() {}
    /// Starts the service for this device.
    static void Initialization(const std::string& /*deviceId*/) {}

    /// How long the service's advert-free reward lasts, in seconds; none is ever given yet.
    static inline double removeAdsXSeconds = 0.0;

    /// Records something the player did, with its details.
    static void trackAction(const std::string& /*action*/, const AnalyticsParams& /*parameters*/) {}

    static inline bool isIntoCharcterSelect = false;
    static inline bool isLoyaltyWalkerComplete = false;
    static inline int currentCoins = 0;
    static inline int coffeecaps = 0;
    static inline int checkpoint_passed = 0;
    static inline int slipped = 0;
    static inline int burned = 0;
};
