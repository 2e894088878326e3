// The anti-addiction SDK's demonstration screen: it loads, puts the device's id into the account field, and shows
// the SDK's answers in its message panel, with a Quit button when play must end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/utf8.h"
#include "engine/scene/scene.h"
#include "engine/ui/flat_canvas.h"
#include "engine/ui/flat_widgets.h"
#include "publisher/anti_addiction/vanto_kz3_anti_addiction.h"
#include "publisher/anti_addiction/vanto_kz3_sample.h"
#include "publisher/anti_addiction_manager.h"
#include "publisher/bridges/vanto_kz3_native.h"
#include "publisher/ui/vanto_dialog_ui.h"
#include "ui/text/pcf_flat_font.h"
#include "ui/text/pcf_font.h"

namespace {

using namespace Vanto::AntiAddiction;

struct SampleScreen : testing::Test {
    SampleScreen() {
        VantoKz3AntiAddiction::ResetForTests();
        engine::NativeStandIn sdk;
        for (const char* method : {"OrbisInit", "OrbisOnline", "OrbisOffline"})
            sdk.StaticMethod(method, [this, method](const engine::NativeArgs&, engine::NativeBridge&) {
                calls.push_back(method);
                return engine::NativeValue();
            });
        // Keeps the account as well as the call, so a test can tell which id was sent for
        // certification.
        sdk.StaticMethod("OrbisVerifyCertificationInfo", [this](const engine::NativeArgs& a, engine::NativeBridge&) {
            calls.push_back("certify " + std::get<std::string>(a[0]));
            return engine::NativeValue();
        });
        engine.Bridge().RegisterClass(std::string(VantoKz3Classes::kAntiAddiction), std::move(sdk));
        engine::NativeStandIn utils;
        utils.StaticMethod("getDeviceId", [](const engine::NativeArgs&, engine::NativeBridge&) {
            return engine::NativeValue(std::string("device-42"));
        });
        engine.Bridge().RegisterClass(std::string(VantoKz3Classes::kGameUtils), std::move(utils));
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(engine::LoadSceneInto(engine.CurrentScene(), "Scenes/AntiAddictionSample"));
        // One frame lets the loaded components start, so that the account field is filled before
        // the test body looks at it.
        Frame();
    }
    ~SampleScreen() override {
        VantoKz3AntiAddiction::ResetForTests();
        // The sample also drives the game's own controller, a singleton that would carry its state
        // into the next test.
        AntiAddictionManager::Instance().ResetForTests();
    }
    void Frame() { engine.RunFrame({1.0f / 60.0f, false}); }
    void Answer(const std::string& json) {
        engine.CurrentScene()
            .Find(std::string(VantoKz3AntiDelegate::SdkObjectName))
            ->GetComponent<VantoKz3AntiDelegate>()
            ->VantoKz3SDKCallBackResult(json);
    }
    // The path must exist, since the result is dereferenced without a check.
    engine::SceneObject& Find(const char* path) { return *engine.CurrentScene().Find(path); }
    std::string Shown(const char* path) { return Find(path).GetComponent<engine::FlatText>()->Text(); }
    bool Active(const char* path) { return Find(path).ActiveSelf(); }

    engine::Engine engine;
    std::vector<std::string> calls;
};

TEST_F(SampleScreen, TheAccountFieldStartsWithTheDeviceAndCertifiesWhatItHolds) {
    auto* field = Find("UI/Canvas/Panel/AccountId").GetComponent<engine::FlatTextField>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Text(), "device-42");
    // The field's value and the label that draws it are separate, and both must show the id.
    EXPECT_EQ(Shown("UI/Canvas/Panel/AccountId/Text"), field->Text());
    EXPECT_FALSE(Active("UI/Canvas/Panel/Init")) << "the SDK starts by itself, so there is no start button";
    // Replaces the device's id, to show that certification sends what the field holds now and not
    // what it started with.
    field->SetText("player-7");
    Find("UI").GetComponent<Sample>()->OnCertificationClick();
    // The whole list is compared, so this also checks that loading the screen made none of the
    // other recorded calls.
    EXPECT_EQ(calls, std::vector<std::string>{"certify player-7"});

    // Action 1 is a failed certification. Play may not go on, so the panel offers Quit and hides
    // Ok.
    Answer(R"({"result_type":8003,"event_action":1})");
    EXPECT_TRUE(Active("UI/Canvas/DialogPanel"));
    EXPECT_EQ(Shown("UI/Canvas/DialogPanel/Box/Title"), "Warm prompt(温馨提示)");
    EXPECT_EQ(Shown("UI/Canvas/DialogPanel/Box/Content"), "Real name authentication failed(实名认证失败)!");
    EXPECT_TRUE(Active("UI/Canvas/DialogPanel/Box/Quit"));
    EXPECT_FALSE(Active("UI/Canvas/DialogPanel/Box/Ok"));
    Find("UI/Canvas/DialogPanel").GetComponent<Dialog>()->OnQuitClict();
    // The request to quit is looked for only after a frame has run.
    Frame();
    EXPECT_TRUE(engine.GetInput().QuitRequested()) << "its Quit leaves the program";
}

TEST_F(SampleScreen, EachAnswerOfTheSdkShowsAsItsRuleSays) {
    Answer(R"({"result_type":8001,"state":"false","content":"no key"})");
    // Finished means answered, not succeeded: it is true although the state is the string "false",
    // and the label reports the failure.
    EXPECT_TRUE(Find("UI").GetComponent<Sample>()->bIsInitFinish);
    EXPECT_EQ(Shown("UI/Canvas/Panel/InitState"), "Initialization status(初始化状态):fail(失败).");

    // Action 0 is a reminder that lets play go on, so the panel has Ok, which closes it.
    Answer(R"({"result_type":8002,"event_action":0,"event_code":2,"title":"<b>提示</b>","content":"还剩十分钟"})");
    EXPECT_EQ(Shown("UI/Canvas/DialogPanel/Box/Title"), "<b>提示</b>") << "shown as it stands";
    EXPECT_TRUE(Active("UI/Canvas/DialogPanel/Box/Ok"));
    Find("UI/Canvas/DialogPanel").GetComponent<Dialog>()->OnOkClick();
    EXPECT_FALSE(Active("UI/Canvas/DialogPanel"));

    // Nothing had called the SDK up to here, so the list holds just the OrbisOnline made in
    // response to the loss. The acceptance that follows then belongs to that request.
    Answer(R"({"result_type":8005,"title":"t","content":"lost"})");
    EXPECT_EQ(calls, std::vector<std::string>{"OrbisOnline"}) << "a lost connection reports online again";
    Answer(R"({"result_type":8006,"state":true})");
    EXPECT_EQ(Shown("UI/Canvas/DialogPanel/Box/Content"), "Player is online(玩家已上线)");

    // The refused request must leave the previous text standing, which is why the online message
    // is still expected.
    Find("UI").GetComponent<Sample>()->Offline();
    Answer(R"({"result_type":8006,"state":false})");
    EXPECT_EQ(Shown("UI/Canvas/DialogPanel/Box/Content"), "Player is online(玩家已上线)") << "a refusal shows nothing";
    // Asked again, so that the acceptance belongs to an offline request. The same JSON that gave
    // the online text above now gives the offline one.
    Find("UI").GetComponent<Sample>()->Offline();
    Answer(R"({"result_type":8006,"state":true})");
    EXPECT_EQ(Shown("UI/Canvas/DialogPanel/Box/Content"), "Player is offline(玩家已下线)");
}

// The sample's last row shows the game's own dialogs as its controller makes them, though the game never starts the
// controller: the play-time notice with its way back, the failed certification, and a guest's time over. Every
// character they show is one the font has.
TEST_F(SampleScreen, ItsLastRowShowsTheGamesNoticeAndItsGuestAndCertificationDialogs) {
    // The font is static state of FlatCanvas. It is set so that the glyph check at the end asks
    // the game's own font, and it is cleared afterwards.
    engine::FlatCanvas::SetFont(std::make_shared<PCFFlatFont>(PCFFont::Instance()));
    // Gathers the text of the screen, the notice and the two dialogs as each is shown, for a
    // single glyph check at the end.
    std::vector<std::string> shown;
    std::vector<engine::FlatText*> screen;
    engine.CurrentScene().FindComponents(screen, true);
    for (engine::FlatText* t : screen) shown.push_back(t->Text());
    Sample& sample = *Find("UI").GetComponent<Sample>();

    sample.ShowNotice();
    Frame();
    std::vector<AntiAddictionUI*> notices;
    engine.CurrentScene().FindComponents(notices);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->ContentText->Text(), sample.noticeText);
    // Without this, the comparison above would also pass with two empty strings.
    EXPECT_FALSE(sample.noticeText.empty());
    EXPECT_TRUE(notices[0]->BackButton->ActiveSelf()) << "play may go on after it";
    EXPECT_FALSE(notices[0]->QuitButton->ActiveSelf());
    std::vector<engine::FlatText*> texts;
    // The texts are collected while the notice is open, as Back closes it just after.
    notices[0]->Owner().GetComponentsInChildren(texts);
    for (engine::FlatText* t : texts) shown.push_back(t->Text());
    notices[0]->BackGameClick();
    Frame();

    sample.ShowVerificationDialog();
    ASSERT_NE(VantoDialogUI::Current(), nullptr);
    EXPECT_EQ(VantoDialogUI::Current()->MessageText(), "实名认证失败，请稍后再试");
    // With one button there is no cancel text to collect, so only title, message and confirm are
    // added below.
    EXPECT_FALSE(VantoDialogUI::Current()->ShowsTwoButtons());
    shown.push_back(VantoDialogUI::Current()->TitleText());
    shown.push_back(VantoDialogUI::Current()->MessageText());
    shown.push_back(VantoDialogUI::Current()->ConfirmText());
    // Closes this dialog before the guest one is asked for, so that Current() cannot return the
    // old one.
    VantoDialogUI::Current()->OnConfirmClick();
    Frame();

    sample.ShowGuestDialog();
    ASSERT_NE(VantoDialogUI::Current(), nullptr);
    EXPECT_EQ(VantoDialogUI::Current()->TitleText(), "温馨提示");
    EXPECT_EQ(VantoDialogUI::Current()->MessageText(), sample.guestText);
    ASSERT_TRUE(VantoDialogUI::Current()->ShowsTwoButtons());
    EXPECT_EQ(VantoDialogUI::Current()->CancelText(), "退出");
    EXPECT_EQ(VantoDialogUI::Current()->ConfirmText(), "立即认证");
    for (const std::string& text : {VantoDialogUI::Current()->TitleText(), VantoDialogUI::Current()->MessageText(),
                                    VantoDialogUI::Current()->CancelText(), VantoDialogUI::Current()->ConfirmText()})
        shown.push_back(text);

    // Filled by the lookup but not read; only whether the font has the character matters.
    engine::FlatGlyph glyph;
    // Decoded first, because the font is asked by code point and not by byte: 温 is three bytes in
    // UTF-8 but the single code point U+6E29. A line feed is let through, as it breaks the line
    // and draws nothing.
    for (const std::string& text : shown)
        for (char32_t c : engine::DecodeUtf8(text))
            EXPECT_TRUE(c == U'\n' || engine::FlatCanvas::Font()->Glyph(c, glyph))
                << "U+" << std::hex << static_cast<uint32_t>(c) << " of " << text;
    engine::FlatCanvas::SetFont(nullptr);
}

}  // namespace
