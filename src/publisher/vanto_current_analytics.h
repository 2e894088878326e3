#pragma once

#include <map>
#include <string>

#include "game/world_type.h"

// Not built yet: the publisher's analytics. Only the calls the game controller makes so far; nothing is sent.
class VantoCurrentAnalytics {
public:
    using Parameters = std::map<std::string, std::string>;

    static void customEventMetrics(const std::string& /*eventId*/, const Parameters& /*parameters*/) {}
    /// Sent once per install.
    static void onceCustomEventMetrics(const std::string& /*eventId*/, const Parameters& /*parameters*/) {}
    static void onceCustomEventAppsflyer(const std::string& /*eventId*/, const Parameters& /*parameters*/) {}
    /// Empty in this edition; callers still call it.
    static void AddUserUpdateMetrics(const Parameters& /*attributes*/) {}
    /// The score-bucket event of a world.
    static void vantoAnalyicsPlayerScore(WorldType /*worldType*/, int /*score*/) {}
};
