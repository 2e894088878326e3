// The fourteen online parameters: what each key changes, and that a value which does not read keeps what was in
// force without stopping the keys after it.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "events/vanto_ad_manager.h"
#include "events/vanto_control.h"

namespace {

using std::chrono::hours;
using std::chrono::minutes;
using Params = std::map<std::string, std::string>;

// Runs one whole parameter read during construction, so a test only inspects the result. Both
// members start with their built-in values, and whatever the read leaves alone still shows them.
struct Read {
    VantoControl control;
    VantoAdManager ads;
    std::vector<std::string> asked;

    explicit Read(const Params& params) {
        // The lookup holds `params` by reference, and the tests may pass a temporary map, so it
        // must not be called after this constructor has returned. A key missing from the map
        // answers with an empty text, which stands for a parameter that did not arrive.
        control.getStringParams(
            [&](std::string_view key) {
                asked.emplace_back(key);
                auto it = params.find(std::string(key));
                return it == params.end() ? std::string() : it->second;
            },
            &ads);
    }
};

}  // namespace

TEST(OnlineParams, NothingArrivedKeepsEveryBuiltInValueAndAsksAllFourteenKeysInOrder) {
    Read r({});
    // The spellings are the keys as they are asked for, so correcting one here breaks the
    // comparison. `activityActiveDate` must stay last, because the bad-value test below uses it to
    // prove that reading went on.
    const std::vector<std::string> keys{"sameCrackRule", "gachaAdButtonTime", "distanceRule",         "giftTimes",
                                        "videoData",     "interstitialData",  "chineseNewYearDate",   "CommunityEnable",
                                        "deviceId",      "janpanHolidayDate", "halloweenHolidayDate", "isActiveLoyalty",
                                        "vedioForCoins", "activityActiveDate"};
    EXPECT_EQ(r.asked, keys);
    const VantoControl builtIn;
    const VantoAdManager builtInAds;
    EXPECT_EQ(r.control.sameCrackRule, 3);
    EXPECT_EQ(r.control.distanceRule, builtIn.distanceRule);
    EXPECT_EQ(r.control.vantoInterstitialData, (std::array<int32_t, 4>{90, 100, 60, 120}));
    EXPECT_EQ(r.control.coinsEarned, (std::vector<int32_t>{20, 30, 50}));
    EXPECT_EQ(r.ads.gachaAdButtonTime, 6);
    EXPECT_EQ(r.ads.giftTimes, builtInAds.giftTimes);
    EXPECT_EQ(r.control.vantoVideoData, (std::array<bool, 6>{})) << "every video placement starts switched off";
    EXPECT_EQ(r.control.chineseNewYearData, (DateTriple{"off", "2019.2.19", "2019.3.19"}));
    EXPECT_EQ(r.control.janpanHolidayData, (DateTriple{"on", "2019.2.4", "2019.4.17"}));
    EXPECT_EQ(r.control.halloweenHolidayDate, (DateTriple{"off", "2020.9.22", "2020.11.11"}));
    EXPECT_EQ(r.control.activityActiveDate, (DateTriple{"off", "2019.9.10", "2019.12.26"}));
    EXPECT_EQ(r.control.activityPlayCount, 5);
    EXPECT_FALSE(r.control.isShowCommunity);
    EXPECT_FALSE(r.control.isActiveLoyalty);
    EXPECT_TRUE(r.control.deviceId.empty());
    // The controller repeats its request while this flag is false, so a read that brought nothing
    // must not set it.
    EXPECT_FALSE(r.control.isGetStringParams);
}

TEST(OnlineParams, EachKeyLandsInItsField) {
    Read r({
        {"sameCrackRule", "5"},
        {"gachaAdButtonTime", "2"},
        {"distanceRule", "0,60,,50"},
        {"giftTimes", "1,2,3"},
        {"videoData", R"({"videoData":[{"gacha":"ON"}, 7, {"mission":true}]})"},
        {"interstitialData",
         R"({"interstitialData":[{"minDistance":-5},{"minDistance":250,"secTimeAfterGameStart":"30"}]})"},
        {"chineseNewYearDate", R"({"chineseNewYearDate":[{"chineseNewYearActive":"ON","endDate":"2032.2.1"}]})"},
        {"CommunityEnable", "On"},
        {"deviceId", "a,b"},
        {"janpanHolidayDate", R"({"janpanHolidayDate":[{"chineseNewYearActive":"OFF","startDate":"2032.1.2"}]})"},
        {"halloweenHolidayDate", R"({"halloweenHolidayDate":[{"startDate":"2031.10.1"}]})"},
        {"isActiveLoyalty", "ON"},
        {"vedioForCoins", "100"},
        {"activityActiveDate",
         R"({"isActive":"ON","startDate":"2031.5.1","activityPlayCount":"7","activityBaseStep":"30","activityBaseSec":"1,,2,3,4,5"})"},
    });
    const VantoControl& c = r.control;
    EXPECT_EQ(c.sameCrackRule, 5);
    EXPECT_EQ(r.ads.gachaAdButtonTime, 2);
    // Items go by position. 0 and 60 fill the first two places, the empty third leaves the
    // built-in 10, 50 fills the fourth, and the four places the text does not reach keep 100, 20,
    // 100, 30.
    EXPECT_EQ(c.distanceRule, (std::array<int32_t, 8>{0, 60, 10, 50, 100, 20, 100, 30})) << "the empty item is skipped";
    // The unit depends on the place in the list: 1 and 2 are read as minutes, the third item as
    // hours.
    EXPECT_EQ(r.ads.giftTimes, (std::vector<TimeSpan>{minutes(1), minutes(2), hours(3)}));
    // The text ON switches the prize machine's video on; a JSON true reads "True", which is not "on".
    EXPECT_EQ(c.vantoVideoData, (std::array<bool, 6>{false, false, true, false, false, false}));
    // `secTimeAfterGameStart` goes to the first place, and its number may come as text. For
    // `minDistance` the -5 is passed over and the later 250 is taken.
    EXPECT_EQ(c.vantoInterstitialData, (std::array<int32_t, 4>{30, 250, 60, 120})) << "a negative threshold is ignored";
    // A holiday's switch is stored in lower case, so "ON" becomes "on". The start date was not
    // sent and keeps its built-in value.
    EXPECT_EQ(c.chineseNewYearData, (DateTriple{"on", "2019.2.19", "2032.2.1"}));
    EXPECT_TRUE(c.isShowCommunity);
    EXPECT_TRUE(c.isGetStringParams);
    // The list is stored as one text; it is split only when an id is looked up in it.
    EXPECT_EQ(c.deviceId, "a,b");
    EXPECT_EQ(c.janpanHolidayData, (DateTriple{"off", "2032.1.2", "2019.4.17"}));
    EXPECT_EQ(c.halloweenHolidayDate, (DateTriple{"off", "2031.10.1", "2020.11.11"}));
    EXPECT_TRUE(c.isActiveLoyalty);
    // The sent list replaces the built-in three amounts as a whole, unlike `distanceRule`, which
    // is changed place by place.
    EXPECT_EQ(c.coinsEarned, (std::vector<int32_t>{100}));
    // The activity's switch is kept as sent, and only exactly "on" opens it.
    EXPECT_EQ(c.activityActiveDate, (DateTriple{"ON", "2031.5.1", "2019.12.26"}));
    EXPECT_EQ(c.activityPlayCount, 7);
    EXPECT_EQ(c.activityBaseStep, (std::array<int32_t, 4>{40, 44, 52, 62})) << "a text without a comma changes nothing";
    // Here an empty item is dropped and the later ones move up, so "1,,2,3,4,5" gives 1, 2, 3, 4
    // and the fifth number is left over. In `distanceRule` an empty item keeps its place.
    EXPECT_EQ(c.activityBaseSec, (std::array<int32_t, 4>{1, 2, 3, 4}));
}

TEST(OnlineParams, ABadValueKeepsWhatWasInForceAndTheKeysAfterItAreStillRead) {
    const VantoControl builtIn;
    const VantoAdManager builtInAds;
    const struct {
        const char* key;
        const char* value;
        // Some checks capture the built-in objects by reference, which a plain function pointer
        // could not hold.
        std::function<bool(const Read&)> unchanged;
    } cases[] = {
        {"sameCrackRule", "three", [](const Read& r) { return r.control.sameCrackRule == 3; }},
        {"sameCrackRule", "99999999999", [](const Read& r) { return r.control.sameCrackRule == 3; }},
        {"gachaAdButtonTime", "6h", [](const Read& r) { return r.ads.gachaAdButtonTime == 6; }},
        {"distanceRule", "0,50,x", [&](const Read& r) { return r.control.distanceRule == builtIn.distanceRule; }},
        {"distanceRule", "60,50", [&](const Read& r) { return r.control.distanceRule == builtIn.distanceRule; }},
        {"giftTimes", "5,,3", [&](const Read& r) { return r.ads.giftTimes == builtInAds.giftTimes; }},
        {"giftTimes", "5,-1", [&](const Read& r) { return r.ads.giftTimes == builtInAds.giftTimes; }},
        {"videoData", "{videoData", [](const Read& r) { return r.control.vantoVideoData == std::array<bool, 6>{}; }},
        {"interstitialData", R"({"interstitialData":[{"minDistance":"far"}]})",
         [](const Read& r) { return r.control.vantoInterstitialData[1] == 100; }},
        {"chineseNewYearDate", R"({"chineseNewYearDate":[{"startDate":"2031.2.30"}]})",
         [](const Read& r) { return r.control.chineseNewYearData[1] == "2019.2.19"; }},
        {"janpanHolidayDate", R"({"janpanHolidayDate":[{"endDate":"soon"}]})",
         [](const Read& r) { return r.control.janpanHolidayData[2] == "2019.4.17"; }},
        {"vedioForCoins", "20,,50", [](const Read& r) { return r.control.coinsEarned.size() == 3; }},
        {"vedioForCoins", "0", [](const Read& r) { return r.control.coinsEarned.size() == 3; }},
        {"activityActiveDate", R"({"endDate":"2019.13.1","activityPlayCount":"lots"})",
         [](const Read& r) {
             return r.control.activityActiveDate[2] == "2019.12.26" && r.control.activityPlayCount == 5;
         }},
        {"activityActiveDate", R"({"activityBaseStep":"50,40,1,2","startDate":"2031.5.1"})",
         [](const Read& r) {
             // The members of one object are judged separately: the steps that go down from 50 to
             // 40 are refused, while the start date beside them is taken.
             return r.control.activityBaseStep == std::array<int32_t, 4>{40, 44, 52, 62} &&
                    r.control.activityActiveDate[1] == "2031.5.1";
         }},
    };
    for (const auto& c : cases) {
        // The last key is read after every other one: it must still arrive. For the last key itself, its good
        // members must.
        const bool last = std::string(c.key) == "activityActiveDate";
        Params params{{"activityActiveDate", R"({"activityPlayCount":"9"})"}};
        // For the last key this replaces the good value set just above, so the 9 never arrives and
        // the check on it has to be skipped.
        params[c.key] = c.value;
        Read r(params);
        EXPECT_TRUE(c.unchanged(r)) << c.key << " = " << c.value;
        if (!last) {
            // 9 differs from the built-in 5, so finding it proves that the last key was read and
            // not merely left alone.
            EXPECT_EQ(r.control.activityPlayCount, 9) << "after " << c.key << " = " << c.value;
        }
    }
}
