// The whole start-up, as a player's first and later starts run it: the real playtest tool, the real launch scene
// and the desktop stand-ins, one process a start.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/run_program.h"

using testing_support::ProgramResult;
using testing_support::RunProgram;
using testing_support::TemporaryFolder;

namespace {

constexpr const char* kPublisherKey = "PubKey12345";
constexpr const char* kAdvertKey = "AdvertKey987";
constexpr const char* kAudioKey = "0f8fad5b-d9cb-469f-a165-70867728950e";

std::string SettingsWith(const std::string& standIns) {
    return std::string(R"({"keys": {"publisherAppKey": ")") + kPublisherKey + R"(", "advertAppKey": ")" + kAdvertKey +
           R"(", "audioAdvertKey": ")" + kAudioKey + R"("}, "standIns": )" + standIns + "}";
}

/// A later start: the age is stored, so the launch scene goes straight on.
ProgramResult LaterStart(const TemporaryFolder& folder, int age, const std::string& standIns,
                         const std::string& script) {
    return RunProgram({WENDLE_PLAYTEST, "--scene", "Launch", "--set", "PrivacyPopUpShown=1", "--set",
                       "UserAge=" + std::to_string(age) + ".0", "--settings",
                       folder.Write("settings.json", SettingsWith(standIns)), "--trace-native",
                       folder.Write("start.play", script)});
}

/// The traced native calls, without the analytics service's client: its start finishes on a worker thread, so
/// whether its early events are kept or dropped depends on timing, as it does on the phone.
std::vector<std::string> NativeCalls(const std::string& log) {
    std::vector<std::string> calls;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("native: ") && !line.starts_with("native: service.analytics.Client"))
            calls.push_back(line.substr(8));
    return calls;
}

std::string Flag(bool b) { return b ? "true" : "false"; }

}  // namespace

TEST(StartUp, CallsTheSdksInOrderWithConsentFlagsFromTheStoredAge) {
    const struct {
        int age;
        bool underAge, consent, doNotSell;
    } cases[] = {
        {12, true, false, true},
        {13, false, false, true},
        {15, false, false, true},
        {16, false, true, false},
    };
    for (const auto& c : cases) {
        TemporaryFolder folder;
        ProgramResult r = LaterStart(folder, c.age, "{}", "until scene game\n");
        ASSERT_EQ(r.status, 0) << c.age << r.err;
        const std::string sdk = "com.vanto.sdk.", vadz = "com.vanto.vadz.";
        const std::string advertArgument =
            R"({"adPlacement":"","customData":"","autoDelayIfLoadFail":false,"payRevenueEventCount":0})";
        std::vector<std::string> expected = {
            // The anti-addiction SDK starts by itself with the first scene, before any age is known.
            "com.vanto.anti.OrbisVantoAntiAddiction.OrbisInit(, , , VantoKz3AntiAddictionSDK, "
            "VantoKz3SDKCallBackResult)",
            sdk + "VantoGameSDK.setTagForUnderAgeOfConsent(" + Flag(c.underAge) + ")",
            sdk + "VantoGameSDK.setUserConsent(" + Flag(c.consent) + ")",
            sdk + "VantoGameSDK.setDoNotSell(" + Flag(c.doNotSell) + ")",
            sdk +
                R"(VantoGameSDK.initWithConfig({"appKey":"***","regionCode":"","gameType":0,"appsflyerCustomUserID":""}))",
            vadz + "OrbisVantoVadz.setCOPPA(" + Flag(c.underAge) + ")",
            vadz + "OrbisVantoVadz.setGDPR(" + Flag(c.consent) + ")",
            vadz + "OrbisVantoVadz.setCCPA(" + Flag(c.doNotSell) + ")",
            sdk + "VantoAnalytics.trackEvent(vadz_initialization_start, {})",
            vadz +
                R"(OrbisVantoVadz.setAdBuildConfig(activity, {"enableUserPrivacyDialog":false,"enableUserMessageingPlatform":"NOT_SET","userAgreementUrl":"","privacyPolicyUrl":"","userPrivacyConfig":"","enableATTAuthorization":true}))",
            vadz + "OrbisVantoVadz.initVadz(activity, ***, VantoKz3VadzCallback, VantoKz3VadzCallbackResult)",
            "audioads.AudioAdverts.setLogLevel(0)",
            "audioads.AudioAdverts.initialize(***, , AudioAdvertsCallback, AudioAdvertsResult)",
            vadz + "VantoVadzAdRevenue.initialize(VantoVadzAdRevenue, VantoKz3VadzAdRevenueResult)",
            // With a stored answer the SDKs start before the channel is read.
            sdk + "VantoGameUtils.getPublishChannelCode()",
            // The answers arrive in later frames.
            sdk + R"(VantoAnalytics.trackEvent(vadz_initialization_end, {"success":"True"}))",
            fmt::format("{}OrbisVantoVadz.loadAppOpenAd(activity, {})", vadz, advertArgument),
            "audioads.AudioAdverts.createAudioLogoUnit(BottomLeft, 20, 70, 70, 10)",
            // Three seconds on: no advert is loaded, so the game scene follows.
            vadz + "OrbisVantoVadz.isAppOpenAdLoaded()",
            // The game scene asks for the remote settings as it is made.
            "platform.RemoteSettings.fetch(GameServices, OnRemoteSettingsChanged)",
        };
        EXPECT_EQ(NativeCalls(r.err), expected) << "age " << c.age;
        for (const char* key : {kPublisherKey, kAdvertKey, kAudioKey})
            EXPECT_EQ(r.err.find(key), std::string::npos) << "a key reached the log: " << key;
    }
}

TEST(StartUp, ReachesTheGameWithAnyStandInMissing) {
    for (const char* missing : {"gameSdk", "advertising", "analytics", "audioAdvert"}) {
        TemporaryFolder folder;
        ProgramResult r =
            LaterStart(folder, 30, std::string(R"({"missing": [")") + missing + "\"]}", "until scene game\nstate\n");
        EXPECT_EQ(r.status, 0) << missing << r.err;
        EXPECT_NE(r.out.find(R"("scene":"game")"), std::string::npos) << missing << r.out;
        EXPECT_NE(r.err.find("is skipped"), std::string::npos) << "no warning of the missing " << missing;
    }
}

TEST(StartUp, AnAppOpenAdvertShowsAndItsCloseButtonLoadsTheGame) {
    TemporaryFolder folder;
    // Close comes in the advert's top right corner, where its count-down was.
    ProgramResult r = LaterStart(folder, 30, R"({"adverts": {"appOpen": "load"}, "advertSeconds": 1})",
                                 "wait 3.5\nstate\nclick 0.83 0.044\nwait 0.2\nstate\nwait 1\nclick 0.83 0.044\n"
                                 "until scene game\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> calls = NativeCalls(r.err);
    auto shown = std::find(
        calls.begin(), calls.end(),
        R"(com.vanto.vadz.OrbisVantoVadz.showAppOpenAd(activity, {"adPlacement":"game_launch","customData":"","autoDelayIfLoadFail":false,"payRevenueEventCount":0}))");
    EXPECT_NE(shown, calls.end()) << r.err;
    // Pressed before its count-down ends, the card stays: the launch scene is still there a moment later.
    std::istringstream out(r.out);
    std::string first, second;
    std::getline(out, first);
    std::getline(out, second);
    EXPECT_NE(first.find(R"("scene":"launch")"), std::string::npos);
    EXPECT_NE(second.find(R"("scene":"launch")"), std::string::npos);
}

TEST(StartUp, AFirstStartAsksTheAgeWithTheMouseInBothLayoutsAndALaterStartDoesNot) {
    // Where the slider and the agree button fall on each screen: the prompt is 1000 units wide, scaled to fit.
    const struct {
        const char* size;
        const char* slider;  ///< A drag along it, from and to.
        const char* agree;
        int age;
    } cases[] = {
        {"540x960", "0.2 0.448 0.4 0.448", "0.5 0.61", 35},
        {"960x540", "0.2 0.328 0.5 0.328", "0.5 0.861", 50},
    };
    for (const auto& c : cases) {
        TemporaryFolder folder;
        std::string script = std::string("wait 0.5\nclick ") + c.agree + "\nwait 0.3\nstate\ndrag " + c.slider +
                             " 0.3\nwait 0.2\nclick " + c.agree + "\nuntil scene game\n";
        ProgramResult first = RunProgram({WENDLE_PLAYTEST, "--first-start", "--size", c.size, "--data-dir",
                                          folder.Path(), folder.Write("first.play", script)});
        ASSERT_EQ(first.status, 0) << c.size << first.err;
        EXPECT_NE(first.out.find(R"("scene":"launch")"), std::string::npos) << "agree without an age only warns";
        std::string event = R"(logEvent privacy_dialog {"ui_option":"0","player_age":")" + std::to_string(c.age) +
                            R"(","coppa":"False","gdpr":"True","ccpa":"False"})";
        EXPECT_NE(first.err.find(event), std::string::npos) << c.size << first.err;

        ProgramResult later =
            RunProgram({WENDLE_PLAYTEST, "--first-start", "--size", c.size, "--data-dir", folder.Path(),
                        "--trace-native", folder.Write("later.play", "until scene game\n")});
        ASSERT_EQ(later.status, 0) << later.err;
        EXPECT_EQ(later.err.find("privacy_dialog"), std::string::npos) << "the stored answer is used";
        EXPECT_NE(later.err.find("VantoGameSDK.setUserConsent(true)"), std::string::npos) << later.err;
    }
}

TEST(StartUp, PlaytestTapsTheScreensButtonsByName) {
    TemporaryFolder folder;
    ProgramResult r = RunProgram({WENDLE_PLAYTEST, "--first-start",
                                  folder.Write("tap.play",
                                               "wait 0.3\nstate\ntap Agree\ndrag 0.2 0.448 0.4 0.448 0.3\ntap Agree\n"
                                               "until scene game\nstate\n")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(R"("scene":"launch","ready":false,"menuState":"None","world":"None","deathType":"None",)"
                         R"("language":"English","steps":0,"score":0,"distance":0,"coins":0,"buttons":["Agree"])"),
              std::string::npos)
        << r.out;
    ProgramResult gone = RunProgram({WENDLE_PLAYTEST, folder.Write("gone.play", "tap Agree\n")});
    EXPECT_EQ(gone.status, 1) << "no prompt on a later start, so nothing to tap";
}
