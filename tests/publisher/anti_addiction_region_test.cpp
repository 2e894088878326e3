/*
 * Feeds the controller region answers with various statuses and bodies and compares its region
 * flag before and after each one. Only status 1 together with an object that holds isChina may
 * change the flag; anything else must leave it as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "publisher/anti_addiction/vanto_kz3_anti_addiction.h"
#include "publisher/anti_addiction_manager.h"
#include "publisher/launch/vanto_launch.h"

namespace {

TEST(AntiAddictionRegion, OnlyASuccessfulAnswerWithTheFlagInAnObjectSetsTheRegion) {
    const struct {
        // In the rows that must change nothing, before is the opposite of what the body says
        // wherever it names a flag, so a wrongly accepted answer would show. Status 2 with isChina
        // 0 starts true and must stay true.
        int status;
        const char* data;
        bool before, after;
    } cases[] = {
        {1, R"({"isChina":1})", false, true},
        {1, R"({"isChina":0})", true, false},
        {1, R"({"isChina":"1"})", false, true},
        {0, R"({"isChina":1})", false, false},
        {2, R"({"isChina":0})", true, true},
        {1, R"({"other":0})", true, true},
        {1, R"([{"isChina":0}])", true, true},
        {1, "null", true, true},
        {1, "", true, true},
        {1, R"({"isChina":)", true, true},
        {1, "7", true, true},
    };
    Vanto::AntiAddiction::VantoKz3AntiAddiction::ResetForTests();
    engine::Engine engine;
    for (const auto& c : cases) {
        // A fresh controller for each row keeps one answer from influencing the next.
        AntiAddictionCtrBase controller;
        controller.antiAddictionDelegate = AntiAddictionDelegateChina::Create();
        controller.isChinaIPAddress = c.before;
        controller.OnResponse(c.status, "checkIp", c.data);
        EXPECT_EQ(controller.isChinaIPAddress, c.after) << c.status << " " << c.data;
    }
    Vanto::AntiAddiction::VantoKz3AntiAddiction::ResetForTests();
}

}  // namespace
