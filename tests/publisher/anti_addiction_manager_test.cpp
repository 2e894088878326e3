// The anti-addiction controller: its notices queue and show one at a time once the game scene is up, a guest's
// time-over asks for certification, certification and login results settle identification, and online and offline
// reports follow the SDK's answers. Without its start every call is neutral, as the game leaves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/native_bridge.h"
#include "engine/scene/scene.h"
#include "engine/ui/flat_widgets.h"
#include "game/game.h"
#include "game/game_test_support.h"
#include "publisher/anti_addiction/vanto_kz3_anti_addiction.h"
#include "publisher/anti_addiction_manager.h"
#include "publisher/bridges/vanto_kz3_native.h"
#include "publisher/launch/vanto_launch.h"
#include "publisher/ui/vanto_dialog_ui.h"

namespace {

using Vanto::AntiAddiction::VantoKz3AntiAddiction;
using Vanto::AntiAddiction::VantoKz3AntiDelegate;

/// The SDK's side: the calls it is given, answered only when the test says.
struct Sdk {
    // The recording methods capture this object by pointer, so it has to stay at one address while
    // native calls can reach it. They only note the call; the result comes later through Answer,
    // which lets a test look at the state in between.
    explicit Sdk(engine::Engine& engine, bool guest = false) {
        engine::NativeStandIn sdk;
        for (const char* method : {"OrbisInit", "OrbisOnline", "OrbisOffline", "OrbisVerifyCertificationInfo"})
            sdk.StaticMethod(method, [this, method](const engine::NativeArgs&, engine::NativeBridge&) {
                calls.push_back(method);
                return engine::NativeValue();
            });
        // Unlike the others this one answers at once, with the value fixed when the Sdk was built.
        sdk.StaticMethod("OrbisIsGuestUser", [guest](const engine::NativeArgs&, engine::NativeBridge&) {
            return engine::NativeValue(guest);
        });
        engine.Bridge().RegisterClass(std::string(VantoKz3Classes::kAntiAddiction), std::move(sdk));
    }
    // Takes the route of a real answer: text handed to the delegate on its named scene object.
    // That object has to exist in the current scene, so the tests call Init first.
    void Answer(engine::Engine& engine, const std::string& json) {
        engine.CurrentScene()
            .Find(std::string(VantoKz3AntiDelegate::SdkObjectName))
            ->GetComponent<VantoKz3AntiDelegate>()
            ->VantoKz3SDKCallBackResult(json);
    }
    int Count(const std::string& method) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), method));
    }
    std::vector<std::string> calls;
};

// The content is pasted into the JSON unescaped, so it must hold no quotes or backslashes. Action
// 0 with "over" gives
// {"result_type":8002,"event_action":0,"event_code":1,"title":"t","content":"over"}.
void Notice(Sdk& sdk, engine::Engine& engine, int action, const std::string& content) {
    sdk.Answer(engine, R"({"result_type":8002,"event_action":)" + std::to_string(action) +
                           R"(,"event_code":1,"title":"t","content":")" + content + R"("})");
}

// The controller, the SDK wrapper, the channel code and the quit function are all static state
// shared by the whole test program, so each is reset on the way in, on the way out, or both. Init
// is left to the tests, because one of them checks the controller without it.
struct ControllerTest : testing::Test {
    ControllerTest() {
        VantoKz3AntiAddiction::ResetForTests();
        AntiAddictionManager::Instance().ResetForTests();
        VantoLaunch::SetChannelCodeForTests("Mainland");
    }
    ~ControllerTest() override {
        // Closes a dialog that the test left open, so that the next test does not find it through
        // VantoDialogUI::Current().
        VantoDialogUI::OnBack(true);
        AntiAddictionManager::Instance().ResetForTests();
        AntiAddictionManager::quitApplication = leave;
        VantoKz3AntiAddiction::ResetForTests();
        VantoLaunch::SetChannelCodeForTests("");
    }
    AntiAddictionManager& m = AntiAddictionManager::Instance();
    // Copied while the fixture is built, before a test can replace the function; the destructor
    // puts this copy back.
    const std::function<void()> leave = AntiAddictionManager::quitApplication;
};

// Returns the first notice found in the scene, or null when none is open. Fetch it again after a
// notice closes, since the next one is a different component.
AntiAddictionUI* PopUp(engine::Engine& engine) {
    std::vector<AntiAddictionUI*> found;
    engine.CurrentScene().FindComponents(found);
    return found.empty() ? nullptr : found.front();
}

}  // namespace

TEST_F(ControllerTest, WithoutItsStartEveryCallIsNeutral) {
    engine::Engine engine;
    Sdk sdk(engine);
    bool identified = false, connected = false;
    // The two callbacks are treated differently here: the one given to IndentifyUser is dropped,
    // while the one given to Online runs although no native call is made.
    m.PopupAntiAddictionUI(false);
    m.IndentifyUser([&] { identified = true; });
    m.Online([&] { connected = true; });
    EXPECT_FALSE(identified) << "the launch scene's follow-up never runs";
    EXPECT_TRUE(connected);
    // False even though the fixture set the channel code to "Mainland", so the code alone does not
    // decide it.
    EXPECT_FALSE(m.IsChineseMainland());
    EXPECT_FALSE(m.ClearAntiPopUI());
    EXPECT_TRUE(sdk.calls.empty());
}

TEST_F(ControllerTest, NoticesWaitForTheGameSceneAndShowOneAtATime) {
    testing_support::GameScene scene;
    Sdk sdk(scene.engine);
    m.Init();
    EXPECT_EQ(sdk.Count("OrbisInit"), 1);
    // Both notices arrive before any frame runs. The first opens at once and the second stays in
    // the queue.
    Notice(sdk, scene.engine, 0, "one hour left");
    Notice(sdk, scene.engine, 0, "half an hour left");
    AntiAddictionUI* ui = PopUp(scene.engine);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->ContentText->Text(), "one hour left");
    EXPECT_TRUE(ui->BackButton->ActiveSelf());
    EXPECT_FALSE(ui->QuitButton->ActiveSelf());
    // Asking for the next notice by hand must not replace the one that is open.
    m.PopupAntiAddictionUI(false);
    EXPECT_EQ(ui->ContentText->Text(), "one hour left") << "the second waits for the first's Back";

    ui->BackGameClick();
    // The frame lets the closed notice go and the queued one take its place before the scene is
    // searched again.
    scene.Frames(1);
    ui = PopUp(scene.engine);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->ContentText->Text(), "half an hour left");

    // The list being empty at the end also shows that the two earlier notices left the queue when
    // they were shown.
    m.SetInGameState(AntiAddictionManager::InGameState::Offline);
    Notice(sdk, scene.engine, 1, "over");
    EXPECT_TRUE(m.antiAddictionCtrBase->_AntiAddictionDataBaseList.empty()) << "offline, no notice is queued";
}

TEST_F(ControllerTest, APlayersTimeOverOffersOnlyQuitAndAGuestsAsksForCertification) {
    testing_support::GameScene scene;
    Sdk sdk(scene.engine, true);
    m.Init();
    Notice(sdk, scene.engine, 1, "time is up");
    AntiAddictionUI* ui = PopUp(scene.engine);
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->QuitButton->ActiveSelf());
    EXPECT_FALSE(ui->BackButton->ActiveSelf());

    m.IsGuestDuration = true;
    Notice(sdk, scene.engine, 1, "guest time is up");
    VantoDialogUI* dialog = VantoDialogUI::Current();
    ASSERT_NE(dialog, nullptr) << "shown even while a notice is open";
    EXPECT_EQ(dialog->TitleText(), "温馨提示");
    EXPECT_EQ(dialog->MessageText(), "guest time is up");
    EXPECT_EQ(dialog->CancelText(), "退出");
    EXPECT_EQ(dialog->ConfirmText(), "立即认证");
    EXPECT_TRUE(dialog->IsDialogAlwaysExit());

    // Confirming starts certification and records that it was a time-over that led there. The
    // native call returns nothing useful, so the outcome is known only when the 8003 answer
    // arrives.
    dialog->OnConfirmClick();
    EXPECT_EQ(sdk.Count("OrbisVerifyCertificationInfo"), 1);
    EXPECT_EQ(m.analyticGuestType, AntiAddictionManager::AnalyticGuestType::TimeOut);
    // Action 1 in an 8003 answer is a failed certification: identification stays unfinished and
    // the player is told to try later.
    sdk.Answer(scene.engine, R"({"result_type":8003,"event_action":1})");
    EXPECT_FALSE(m.IsIndentifyUserFinish);
    ASSERT_NE(VantoDialogUI::Current(), nullptr);
    EXPECT_EQ(VantoDialogUI::Current()->MessageText(), "实名认证失败，请稍后再试");
}

TEST_F(ControllerTest, CertificationGoesOnlineAndRunsTheFollowUpOnce) {
    engine::Engine engine;
    Sdk sdk(engine);
    m.Init();
    int started = 0;
    // The follow-up has to pass two gates: an 8003 answer with action 0, which sets
    // IsIndentifyUserFinish and reports online, and then an 8006 answer with a true state.
    m.IndentifyUser([&] { ++started; });
    sdk.Answer(engine, R"({"result_type":8003,"event_action":"resume"})");
    EXPECT_EQ(started, 0) << "an unreadable answer lets nothing go on";
    sdk.Answer(engine, R"({"result_type":8003,"event_action":0})");
    EXPECT_TRUE(m.IsIndentifyUserFinish);
    EXPECT_EQ(sdk.Count("OrbisOnline"), 1);
    EXPECT_EQ(started, 0) << "it waits for the SDK to accept play online";
    // A refusal to go online leaves the finished certification as it is but keeps IsOnline false.
    sdk.Answer(engine, R"({"result_type":8006,"state":false})");
    EXPECT_FALSE(m.IsOnline);
    m.ExecuteIndentifyCall();
    sdk.Answer(engine, R"({"result_type":8006,"state":true})");
    // The repeated acceptance checks that the follow-up is given up after its first run, so
    // started stays at 1.
    sdk.Answer(engine, R"({"result_type":8006,"state":true})");
    EXPECT_TRUE(m.IsOnline);
    EXPECT_EQ(started, 1);

    // This overload takes a login result. A failed one shows a dialog, and a null callback is
    // accepted.
    m.IndentifyUser(0, nullptr, false);
    ASSERT_NE(VantoDialogUI::Current(), nullptr);
    EXPECT_EQ(VantoDialogUI::Current()->MessageText(), "登录失败，请稍后再试");
}

TEST_F(ControllerTest, ALostConnectionIsShownAndReportedOnlineAgain) {
    engine::Engine engine;
    Sdk sdk(engine);
    m.Init();
    // Set by hand to skip certification, so that the drop to false below can be seen.
    m.IsOnline = true;
    sdk.Answer(engine, R"({"result_type":8005,"title":"t","content":"connection lost"})");
    ASSERT_NE(VantoDialogUI::Current(), nullptr);
    EXPECT_EQ(VantoDialogUI::Current()->MessageText(), "connection lost");
    EXPECT_FALSE(m.IsOnline);
    // This acceptance has a request to answer because the controller reported online again by
    // itself after the loss.
    sdk.Answer(engine, R"({"result_type":8006,"state":true})");
    EXPECT_TRUE(m.IsOnline);
}

TEST_F(ControllerTest, OnlyAnExitAnswerOfCodeOneQuitsAndOnlyOnceTheSdkIsOffline) {
    engine::Engine engine;
    Sdk sdk(engine);
    m.Init();
    int quits = 0;
    // Counts instead of leaving the program. It captures a local variable, so the fixture has to
    // put the real function back afterwards.
    AntiAddictionManager::quitApplication = [&] { ++quits; };
    m.IsOnline = true;
    // The code must be the number 1 in an object: the string "1" is refused here, although the
    // SDK's answers may carry numbers as strings.
    for (const char* answer : {"", "{}", R"({"code":"1"})", R"({"code":2})", "[1]"}) m.QuitGameCallback(answer);
    EXPECT_EQ(sdk.Count("OrbisOffline"), 0);
    m.QuitGameCallback(R"({"code":1})");
    EXPECT_EQ(quits, 0);
    // The same 8006 answer serves online and offline requests, and the latest request decides its
    // meaning. Here that was OrbisOffline, so a true state ends with IsOnline false and one quit.
    sdk.Answer(engine, R"({"result_type":8006,"state":true})");
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(m.IsOnline);
}

TEST(AntiAddictionNotices, AStoreChannelsNoticeIsItsOwnTitleAndTextAndNeverEndsPlay) {
    auto notice = TxyybAntiAddictionData::Create(7, "今日游戏时间剩余", "30");
    EXPECT_EQ(notice->errorCode, 7);
    EXPECT_EQ(notice->message, "今日游戏时间剩余");
    // The title fills both message and describe, while the third argument goes to numbers
    // unchanged.
    EXPECT_EQ(notice->describe, "今日游戏时间剩余");
    EXPECT_EQ(notice->numbers, "30");
    EXPECT_FALSE(notice->IsAntiTimeOver());
    EXPECT_FALSE(notice->IsGuestTimeOver());
}

TEST(AntiAddictionNotices, TheExitDialogShowsItsReasonAsWrittenAndLeavesTheProgram) {
    engine::Engine engine;
    engine::SceneObject& object = engine.CurrentScene().CreateObject("ExitDialog");
    engine::FlatText& text = object.AddComponent<engine::FlatText>();
    AntiAddictionExitDialog& dialog = object.AddComponent<AntiAddictionExitDialog>();
    // Wired by hand, because the dialog is built here in code and not loaded from a template.
    dialog.descTxt = &text;
    dialog.RefreshDialog("<b>已到达</b>");
    EXPECT_EQ(text.Text(), "<b>已到达</b>");
    EXPECT_FALSE(text.markup) << "the service's words are not read as markup";
    // Stops the test here if no function is set, since calling an empty std::function throws.
    ASSERT_TRUE(AntiAddictionManager::quitApplication);
    dialog.OnQuitClick();
    engine.RunFrame({1.0f / 60.0f, false});
    EXPECT_TRUE(engine.GetInput().QuitRequested()) << "leaving is what closing the window does";
}
