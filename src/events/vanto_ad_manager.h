#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "foundation/date_time.h"

// Not built yet: the rewarded adverts. Only what the game controller calls so far and the two values the online
// parameters set; no advert button shows.
class VantoAdManager final : public engine::Component {
public:
    static void Describe(engine::Type<VantoAdManager>&) {}
    void refreshGachaAdButtonMenu() {}
    void showGachaAdButtonMenu() {}

    int32_t gachaAdButtonTime = 6;  ///< Hours the prize machine's advert button cools down.
    /// Free-gift waits by the number of gifts opened so far; the last one stands for every later gift.
    std::vector<TimeSpan> giftTimes{std::chrono::minutes(2), std::chrono::minutes(20), std::chrono::hours(1),
                                    std::chrono::hours(3)};
};
