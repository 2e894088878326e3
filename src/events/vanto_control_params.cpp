// The online parameters: fourteen keys the publisher can change without a new build. Every value comes from
// outside, so each one is read checked: a value that does not read, or reads as nonsense, keeps what was there
// and the keys after it are still read.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>

#include "engine/platform/log.h"
#include "events/vanto_ad_manager.h"
#include "events/vanto_control.h"
#include "game/game.h"
#include "publisher/bridges/vanto_kz3_utils.h"
#include "publisher/net/vanto_json_object.h"
#include "publisher/vanto_community_sdk_manager.h"
#include "publisher/vanto_loyalty.h"

namespace {

using Json = VantoJSONObject;

// Values are lower-cased before they are compared with this word, so "ON" and "On" switch on too.
// Whatever else arrives, "true" and "1" included, switches off.
constexpr std::string_view kOn = "on";

// Gives back a view into the caller's text, not a copy. Only spaces and tabs go: a line break at
// either end stays, and ReadInt then refuses the item.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

/// A whole decimal number that fits 32 bits, blanks around it allowed; nothing for anything else.
std::optional<int32_t> ReadInt(std::string_view text) {
    text = Trimmed(text);
    // std::from_chars takes a leading minus but no plus, so the plus is dropped by hand. A lone
    // "+" leaves an empty text, which is refused below.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end is compared as well:
    // "12x" and "3.5" are refused instead of reading as 12 and 3. A number too big for 32 bits,
    // such as 3000000000, comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Gives one item more than there are commas, blank and untrimmed ones included: "1,,2" becomes
// "1", "" and "2", and an empty text becomes one empty item. The items are views, so the text must
// outlive the list.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> items;
    size_t from = 0;
    for (size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', from)) {
        items.push_back(text.substr(from, comma - from));
        from = comma + 1;
    }
    items.push_back(text.substr(from));
    return items;
}

/// Every item a number, none empty; nothing when one is not.
std::optional<std::vector<int32_t>> ReadIntList(std::string_view text) {
    std::vector<int32_t> values;
    for (std::string_view item : SplitAtCommas(text)) {
        std::optional<int32_t> value = ReadInt(item);
        // One bad item drops the whole list, so callers that go by position never see numbers that
        // have moved up a place.
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

// Changes A to Z only and ignores the locale; the bytes of other UTF-8 letters pass through as
// they are.
std::string Lower(std::string_view text) {
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return s;
}

// Only logs. Keeping the former value is up to the caller, which writes its target after its
// checks or not at all. Being void, it lets a reader log and leave with one return statement.
void Refuse(std::string_view key, std::string_view why) {
    engine::Log::Warning("StringParams {}: {}; the value in force stays", key, why);
}

/// The array of objects under `member` of a JSON text; nothing when the text is no object or lacks the member.
const Json::List* ObjectArray(const Json::Value& root, std::string_view member) {
    // The result is a pointer, not a copy, so the callers hold the root in a local for as long as
    // they walk the list.
    const Json::Map* map = root.AsMap();
    const Json::Value* found = map ? map->Find(member) : nullptr;
    return found ? found->AsList() : nullptr;
}

// The holiday and activity dates are stored as text and parsed again when used, so this check runs
// the same parser before the text is let in.
bool IsDate(std::string_view text) { return VantoControl::ParseDate(text).has_value(); }

/// A switch, start and end from one object: each member present replaces its element, lower-cased. A date that
/// does not read keeps the former one, so a typo never opens or closes an event by accident.
void ReadTriple(const Json::Map& item, DateTriple& dates, std::string_view key) {
    // Element 0 is the switch, 1 the start and 2 the end, in the order of chineseNewYearKeys,
    // which serves the other holidays too.
    for (size_t i = 0; i < dates.size(); ++i) {
        const Json::Value* member = item.Find(VantoControl::chineseNewYearKeys[i]);
        if (!member) continue;
        std::string value = Lower(member->Text());
        // The switch is taken as any text; only the two dates have to parse.
        if (i > 0 && !IsDate(value)) {
            Refuse(key, "a date that does not read");
            continue;
        }
        dates[i] = std::move(value);
    }
}

// The key names both the parameter and the list inside its JSON. Objects are applied in order to
// the same triple, so a later one wins where both name a member and leaves the rest alone.
// logStored picks what is logged: each object as it came, or the three texts in force afterwards.
void ReadTripleParam(std::string_view text, std::string_view key, DateTriple& dates, bool logStored) {
    const Json::Value root = Json::Deserialize(text);
    const Json::List* items = ObjectArray(root, key);
    if (!items) return Refuse(key, "not an object holding a list");
    for (const Json::Value& value : *items) {
        const Json::Map* item = value.AsMap();
        if (!item) continue;
        if (!logStored) engine::Log::Info("StringParams item: {}", value.Text());
        ReadTriple(*item, dates, key);
    }
    if (logStored)
        for (const std::string& stored : dates) engine::Log::Info("StringParams item: {}", stored);
}

/// The low end of each range is at most its high end.
bool RangesHold(const std::array<int32_t, 8>& rule) { return rule[0] <= rule[1] && rule[3] <= rule[4]; }

void ReadDistanceRule(std::string_view text, std::array<int32_t, 8>& rule) {
    // The work is done on a copy, so a refusal halfway leaves the rule untouched and never pairs a
    // new low end with an old high end.
    std::array<int32_t, 8> read = rule;
    std::vector<std::string_view> items = SplitAtCommas(text);
    for (size_t i = 0; i < items.size() && i < read.size(); ++i) {
        // A blank item still holds its place: "100,,50" sets elements 0 and 2 and leaves 1 alone.
        // A short text leaves the tail as it was, and items past the eighth are not read.
        if (Trimmed(items[i]).empty()) continue;
        std::optional<int32_t> value = ReadInt(items[i]);
        if (!value) return Refuse("distanceRule", "an item that is not a whole number");
        read[i] = *value;
    }
    // The check covers the merged numbers, so a partial text is measured against what stays: with
    // 0 to 500 in force, "600" alone is refused.
    if (!RangesHold(read)) return Refuse("distanceRule", "a range whose low end is above its high end");
    rule = read;
}

void ReadGiftTimes(std::string_view text, VantoAdManager* adManager) {
    std::optional<std::vector<int32_t>> values = ReadIntList(text);
    // The text is judged before the manager is looked at, so a bad value is logged even when there
    // is no manager to receive it.
    if (!values || std::any_of(values->begin(), values->end(), [](int32_t v) { return v < 0; }))
        return Refuse("giftTimes", "an item that is empty, negative or not a whole number");
    if (!adManager) return;
    // The first two waits are minutes, the later ones hours.
    constexpr size_t kMinuteItems = 2;
    // Cleared only once every item has read, since this list is replaced as a whole: a shorter
    // text means fewer gifts waits, not a kept tail.
    adManager->giftTimes.clear();
    for (size_t i = 0; i < values->size(); ++i) {
        // "5,30,2,4" becomes 5 minutes, 30 minutes, 2 hours and 4 hours.
        TimeSpan wait = i < kMinuteItems ? TimeSpan(std::chrono::minutes((*values)[i]))
                                         : TimeSpan(std::chrono::hours((*values)[i]));
        adManager->giftTimes.push_back(wait);
    }
}

void ReadVideoData(std::string_view text, std::array<bool, 6>& switches) {
    const Json::Value root = Json::Deserialize(text);
    const Json::List* items = ObjectArray(root, "videoData");
    if (!items) return Refuse("videoData", "not an object holding a list");
    for (const Json::Value& value : *items) {
        const Json::Map* item = value.AsMap();
        if (!item) continue;
        // Switch i belongs to videoKeys[i], so the two arrays must keep one order. A member that
        // is absent leaves its switch alone.
        for (size_t i = 0; i < switches.size(); ++i)
            if (const Json::Value* member = item->Find(VantoControl::videoKeys[i]))
                switches[i] = Lower(member->Text()) == kOn;
    }
}

void ReadInterstitialData(std::string_view text, std::array<int32_t, 4>& thresholds) {
    const Json::Value root = Json::Deserialize(text);
    const Json::List* items = ObjectArray(root, "interstitialData");
    if (!items) return Refuse("interstitialData", "not an object holding a list");
    for (const Json::Value& value : *items) {
        const Json::Map* item = value.AsMap();
        if (!item) continue;
        engine::Log::Info("StringParams item: {}", value.Text());
        // InterstitialKeys[i] fills thresholds[i], and CanShowInterstitial reads them by position:
        // seconds since the start, distance walked, seconds since a rewarded advert, seconds since
        // the last interstitial. Reordering the keys would swap the rules.
        for (size_t i = 0; i < thresholds.size(); ++i) {
            const Json::Value* member = item->Find(VantoControl::InterstitialKeys[i]);
            if (!member) continue;
            std::optional<int32_t> threshold = ReadInt(member->Text());
            // A negative number is passed over and the threshold stays. 0 is taken, and the
            // matching check then passes for any count from 0 up.
            if (!threshold)
                Refuse("interstitialData", "a threshold that is not a whole number");
            else if (*threshold >= 0)
                thresholds[i] = *threshold;
        }
    }
}

/// Only a text holding a comma replaces the four numbers; empty items are dropped, items past the fourth ignored.
void ReadActivityBase(std::string_view text, std::array<int32_t, 4>& base, std::string_view member) {
    if (text.find(',') == std::string_view::npos) return;
    std::array<int32_t, 4> read = base;
    size_t at = 0;
    for (std::string_view item : SplitAtCommas(text)) {
        // Blank items take no place here, unlike in ReadDistanceRule: "10,,20" fills elements 0
        // and 1.
        if (Trimmed(item).empty()) continue;
        // Stops the write past the fourth element; later items are not even read, so they cannot
        // cause a refusal.
        if (at == read.size()) break;
        std::optional<int32_t> value = ReadInt(item);
        if (!value) return Refuse(member, "an item that is not a whole number");
        read[at++] = *value;
    }
    if (read[0] > read[1]) return Refuse(member, "a target range whose low end is above its high end");
    base = read;
}

// Reads one object at the root, not a list of them. Past the first check each member stands alone:
// a refused date or count does not hold back the ones after it.
void ReadActivity(std::string_view text, VantoControl& control) {
    Json::Value root = Json::Deserialize(text);
    const Json::Map* map = root.AsMap();
    if (!map) return Refuse("activityActiveDate", "not an object");
    constexpr std::string_view kDateMembers[] = {"isActive", "startDate", "endDate"};
    for (size_t i = 0; i < std::size(kDateMembers); ++i) {
        const Json::Value* member = map->Find(kDateMembers[i]);
        if (!member) continue;
        // Stored in the letter case it arrived in, whereas ReadTriple lower-cases.
        std::string value = member->Text();
        if (i > 0 && !IsDate(value)) {
            Refuse("activityActiveDate", "a date that does not read");
            continue;
        }
        control.activityActiveDate[i] = std::move(value);
    }
    if (const Json::Value* count = map->Find("activityPlayCount")) {
        std::optional<int32_t> value = ReadInt(count->Text());
        if (value)
            control.activityPlayCount = *value;
        else
            Refuse("activityPlayCount", "not a whole number");
    }
    if (const Json::Value* steps = map->Find("activityBaseStep"))
        ReadActivityBase(steps->Text(), control.activityBaseStep, "activityBaseStep");
    if (const Json::Value* seconds = map->Find("activityBaseSec"))
        ReadActivityBase(seconds->Text(), control.activityBaseSec, "activityBaseSec");
    engine::Log::Info("StringParams activityActiveDate {} {} {}", control.activityActiveDate[0],
                      control.activityActiveDate[1], control.activityActiveDate[2]);
}

// The target is written only on success, so callers can pass the live field itself.
void ReadWholeNumber(std::string_view text, std::string_view key, int32_t& target) {
    std::optional<int32_t> value = ReadInt(text);
    if (value)
        target = *value;
    else
        Refuse(key, "not a whole number");
}

}  // namespace

void VantoControl::getStringParams() {
    Game* game = Game::Instance();
    getStringParams([](std::string_view key) { return VantoKz3Utils::StringParams(key, ""); },
                    game ? game->vantoAdManager : nullptr);
}

// The source is passed in, so the reading does not depend on where the values come from. Without
// an ad manager, its two keys are still read and checked, but their numbers go nowhere.
void VantoControl::getStringParams(const ParamSource& source, VantoAdManager* adManager) {
    // One row per key, in the order the publisher's console lists them; each row logs the raw value first.
    struct Row {
        std::string_view key, logPrefix;
        std::function<void(const std::string&)> read;
    };
    // Starts from the number in force, so that writing it back after a refused value changes
    // nothing.
    int32_t gachaHours = adManager ? adManager->gachaAdButtonTime : 0;
    const Row rows[] = {
        {"sameCrackRule", "StringParams sameCrackRule: ",
         [&](const std::string& v) { ReadWholeNumber(v, "sameCrackRule", sameCrackRule); }},
        {"gachaAdButtonTime", "StringParams _gachaAdButtonTime: ",
         [&](const std::string& v) {
             ReadWholeNumber(v, "gachaAdButtonTime", gachaHours);
             if (adManager) adManager->gachaAdButtonTime = gachaHours;
         }},
        {"distanceRule",
         "StringParams _distanceRule: ", [&](const std::string& v) { ReadDistanceRule(v, distanceRule); }},
        {"giftTimes", "StringParams _giftTime: ", [&](const std::string& v) { ReadGiftTimes(v, adManager); }},
        {"videoData", "StringParams _videoData: ", [&](const std::string& v) { ReadVideoData(v, vantoVideoData); }},
        {"interstitialData", "StringParams _interstitialData: ",
         [&](const std::string& v) { ReadInterstitialData(v, vantoInterstitialData); }},
        {"chineseNewYearDate", "StringParams _chineseNewYearActive: ",
         [&](const std::string& v) { ReadTripleParam(v, "chineseNewYearDate", chineseNewYearData, false); }},
        {"CommunityEnable", "StringParams _isShowCommunity: ",
         [&](const std::string& v) {
             // The flag is held twice, here and as a static of the SDK manager; both are set
             // together so that readers of either agree. The loyalty row does the same.
             isShowCommunity = Lower(v) == kOn;
             VantoCommunitySDKManager::isShowCommunity = isShowCommunity;
             isGetStringParams = true;
         }},
        {"deviceId", "", [&](const std::string& v) { deviceId = v; }},
        {"janpanHolidayDate", "StringParams _janpanHolidayActive: ",
         [&](const std::string& v) { ReadTripleParam(v, "janpanHolidayDate", janpanHolidayData, false); }},
        {"halloweenHolidayDate", "StringParams _halloweenHolidayActive: ",
         [&](const std::string& v) { ReadTripleParam(v, "halloweenHolidayDate", halloweenHolidayDate, true); }},
        {"isActiveLoyalty", "StringParams _isActiveLoyalty ",
         [&](const std::string& v) {
             isActiveLoyalty = Lower(v) == kOn;
             VantoLoyalty::isActiveLoyalty = isActiveLoyalty;
             isGetStringParams = true;
         }},
        {"vedioForCoins", "StringParams _coinsEarned",
         [&](const std::string& v) {
             // Replaced as a whole or not at all: "10,20,0" is refused because of its last item.
             std::optional<std::vector<int32_t>> coins = ReadIntList(v);
             if (coins && std::all_of(coins->begin(), coins->end(), [](int32_t c) { return c > 0; }))
                 coinsEarned = std::move(*coins);
             else
                 Refuse("vedioForCoins", "an item that is empty, not a whole number or not above 0");
         }},
        {"activityActiveDate", "StringParams _activityActiveDate",
         [&](const std::string& v) { ReadActivity(v, *this); }},
    };
    for (const Row& row : rows) {
        std::string value = source(row.key);
        // An empty answer counts as no value: nothing is logged and the field keeps what it had.
        if (value.empty()) continue;
        // A row with an empty prefix, as deviceId has, is read without its value being logged.
        if (!row.logPrefix.empty()) engine::Log::Info("{}{}", row.logPrefix, value);
        row.read(value);
    }
}
