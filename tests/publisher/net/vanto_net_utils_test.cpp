/*
 * Checks the small network helpers against fixed tables: the MD5 digest as text, time stamps from
 * the wall clock, and a quick test for JSON that looks only at the first character after white
 * space.
 */
#include "publisher/net/vanto_net_utils.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/platform/clock.h"

using Vanto::Net::VantoNetUtils;

namespace {

TEST(VantoNetUtils, Md5IsThirtyTwoLowerCaseDigitsWithLeadingZerosKept) {
    const struct {
        std::string text, digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"363", "00411460f7c92d2124a67ea0f4cb5f85"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "a7bac2239fcdcb3a067903d8077c4a07"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(VantoNetUtils::MD5(text), digest) << text;
}

TEST(VantoNetUtils, TimeStampsRoundHalvesToEven) {
    engine::Engine engine;  // the set date moves on with the engine's clock, which starts now
    // One second is 10,000,000 ticks. 15,000,000 is 1.5 s and 25,000,000 is 2.5 s, and both round
    // to 2, the even neighbour; one tick more gives 3. Likewise 2.5 ms becomes 2 and 3.5 ms
    // becomes 4.
    const struct {
        int64_t ticksSince1970;  // of 100 ns
        int64_t seconds, milliseconds;
    } cases[] = {
        {15'000'000, 2, 1500}, {25'000'000, 2, 2500}, {25'000'001, 3, 2500},
        {15'000, 0, 2},        {25'000, 0, 2},        {35'000, 0, 4},
    };
    for (const auto& [ticks, seconds, milliseconds] : cases) {
        engine::Clocks::SetDate(engine::WallTime(engine::Ticks(ticks)));
        EXPECT_EQ(VantoNetUtils::GetTimeStamp(true), seconds) << ticks;
        EXPECT_EQ(VantoNetUtils::GetTimeStamp(false), milliseconds) << ticks;
    }
    // The date was set through static calls, so it is undone here to keep it from reaching later
    // tests.
    engine::Clocks::UseSystemClocks();
}

TEST(VantoNetUtils, JsonBeginsWithABraceOrBracketAfterWhiteSpace) {
    const struct {
        const char* text;
        bool json;
    } cases[] = {{"{}", true}, {" \n\t[1]", true}, {"x{", false}, {"", false}, {"   ", false}, {"\"{\"", false}};
    for (const auto& [text, json] : cases) EXPECT_EQ(VantoNetUtils::IsJson(text), json) << text;
}

}  // namespace
