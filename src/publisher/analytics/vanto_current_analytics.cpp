/*
 * Shapes game events and passes them to the analytics bridges. Most calls end in the tracking
 * bridge, with advert events split up on the way; the once-only variants also leave a mark in the
 * store under the event id. Distances and scores are reduced to bucket numbers before they are
 * sent, keyed by the world type.
 */
#include "publisher/analytics/vanto_current_analytics.h"

#include <array>

#include "engine/engine.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/store.h"

namespace {

using Params = VantoCurrentAnalytics::Params;

constexpr std::array<std::string_view, 3> kCountedAdValues = {"Click", "Show", "Success"};
constexpr int32_t kLowTop = 100, kMiddleTop = 300, kHighTop = 1000;
constexpr int32_t kOverTheTop = 1001;

// An advert event is not sent under its own id. Each entry whose value is exactly one of the
// counted ones becomes a separate adsEvent, so a value of Show is sent as Show = 1; the entry's
// name and all other entries are dropped.
void Send(std::string_view eventId, const Params& map, std::string_view adsEvent) {
    if (eventId != VantoCurrentAnalytics::VantoMetrics_Ads) {
        VantoKz3Analytics::TrackEvent(eventId, map);
        return;
    }
    for (const auto& [name, value] : map)
        for (std::string_view counted : kCountedAdValues)
            if (value == counted) VantoKz3Analytics::TrackEvent(adsEvent, Params{{value, "1"}});
}

/// Whether this installation has sent `eventId` as a once-only event; with no store, it counts as sent.
bool AlreadySent(std::string_view eventId) {
    return !engine::Engine::Exists() || engine::Engine::Instance().Store().GetInt(eventId, 0) != 0;
}

// Needs the engine to exist. Callers ensure this by asking AlreadySent first, which returns true
// without an engine.
void Mark(std::string_view eventId) { engine::Engine::Instance().Store().SetInt(eventId, 1); }

/// b × q + 1, where q counts the whole widths below the score, a score on a boundary belonging to the lower bucket.
int32_t Bucket(int32_t score, int32_t width) {
    // With a width of 10, score 20 gives q = 2 - 1 = 1 and bucket 11, while 21 gives q = 2 and
    // bucket 21. Score 0 would come out as -9, so it must be filtered out beforehand.
    int32_t q = score / width - (score % width == 0 ? 1 : 0);
    return width * q + 1;
}

}  // namespace

void VantoCurrentAnalytics::customEventMetrics(std::string_view eventId) {
    VantoKz3Analytics::TrackEvent(eventId, Params{});
}

void VantoCurrentAnalytics::customEventMetrics(std::string_view eventId, const Params& map) {
    Send(eventId, map, VantoMetrics_All_Ads);
}

void VantoCurrentAnalytics::vantoCustomEvent(std::string_view eventId) {
    VantoKz3Analytics::TrackEvent(eventId, Params{});
}

void VantoCurrentAnalytics::vantoCustomEvent(std::string_view eventId, const Params& map) {
    Send(eventId, map, VantoAnalytics_AD_ALL);
}

void VantoCurrentAnalytics::onceCustomEventMetrics(std::string_view eventId) {
    if (AlreadySent(eventId)) return;
    customEventMetrics(eventId);
    Mark(eventId);
}

void VantoCurrentAnalytics::onceCustomEventMetrics(std::string_view eventId, const Params& map) {
    if (AlreadySent(eventId)) return;
    customEventMetrics(eventId, map);
    Mark(eventId);
}

void VantoCurrentAnalytics::onceCustomEventAppsflyer(std::string_view eventId) {
    onceCustomEventAppsflyer(eventId, Params{});
}

// Shares its marks with onceCustomEventMetrics: an id sent through one of them counts as sent for
// the other.
void VantoCurrentAnalytics::onceCustomEventAppsflyer(std::string_view eventId, const Params& map) {
    if (AlreadySent(eventId)) return;
    VantoKz3Analytics::TrackUAEvent(eventId, map);
    Mark(eventId);
}

// Keeps the last threshold reached, so PlayerTotalRule has to be in ascending order. A distance
// below the first threshold still gets the first one.
int32_t VantoCurrentAnalytics::PlayerTotalBucket(int32_t distance) {
    int32_t bucket = PlayerTotalRule[0];
    for (int32_t threshold : PlayerTotalRule)
        if (distance >= threshold) bucket = threshold;
    return bucket;
}

void VantoCurrentAnalytics::vantoAnalyicsPlayerTotal(std::string_view worldTypeName, int32_t distance) {
    customEventMetrics(VantoMetrics_PlayerTotal,
                       Params{{std::string(worldTypeName), std::to_string(PlayerTotalBucket(distance))}});
}

void VantoCurrentAnalytics::vantoAnalyicsPlayerScore(std::string_view worldTypeName, int32_t score) {
    // A zero score sends no event.
    if (score == 0) return;
    std::string_view eventId = VantoMetrics_PlayerLow;
    int32_t bucket = 1;
    // The upper limits belong to the lower group: 100 is still low and 101 middle, 300 middle and
    // 301 high. Everything above 1000 shares the single bucket 1001.
    if (score <= PlayerLowRule) {
        bucket = 1;
    } else if (score <= kLowTop) {
        bucket = Bucket(score, PlayerLowRule);
    } else if (score <= kMiddleTop) {
        eventId = VantoMetrics_PlayerMiddle;
        bucket = Bucket(score, PlayerMiddleRule);
    } else {
        eventId = VantoMetrics_PlayerHigh;
        bucket = score <= kHighTop ? Bucket(score, PlayerHighRule) : kOverTheTop;
    }
    customEventMetrics(eventId, Params{{std::string(worldTypeName), std::to_string(bucket)}});
}

// The details travel as one JSON text beside the name; without an engine the event is dropped.
void VantoCurrentAnalytics::OrbisCustomEvent(std::string_view customEventName, const VantoJSONObject::Map& eventData) {
    if (!engine::Engine::Exists()) return;
    engine::Engine::Instance().Bridge().CallStatic(
        kEngineAnalyticsClass, kEngineAnalyticsMethod,
        {std::string(customEventName), VantoJSONObject::Serialize(VantoJSONObject::Value(eventData))});
}
