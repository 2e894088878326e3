#pragma once

#include <string>

// Not built yet: the loyalty service. Its counters are kept for the walk summary; it never starts.
class VantoLoyalty {
public:
    static void trackStoreExit(const std::string& /*name*/) {}
    static void RefreshLoyaltyButtonForWorldselcet() {}

    static inline bool isIntoCharcterSelect = false;
    static inline bool isLoyaltyWalkerComplete = false;
    static inline int currentCoins = 0;
    static inline int coffeecaps = 0;
    static inline int checkpoint_passed = 0;
    static inline int slipped = 0;
    static inline int burned = 0;
};
