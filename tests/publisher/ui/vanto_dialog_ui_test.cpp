/*
 * Checks the message dialog, which exists at most once and is reached through static calls. A show
 * opens it or refills the one already open, and a press reports 0 for confirm or 1 for cancel to
 * the callback given last. The fixture provides the engine and the assets, and it forces the
 * dialog shut at the end of each test.
 */
#include "publisher/ui/vanto_dialog_ui.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/app_registry.h"
#include "engine/assets/resources.h"
#include "engine/engine.h"

namespace {

/// The shipped dialog template in a fresh scene.
struct DialogScene {
    DialogScene() {
        app::RegisterAllTypes();
        engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    }
    // Passing true closes even a sticky dialog. This runs while the engine still exists, since
    // members are destroyed after the body.
    ~DialogScene() { VantoDialogUI::OnBack(true); }
    void Frame() { engine.RunFrame({1.0f / 60.0f, false}); }
    // The callback writes into this scene's list, so it must not be called after the scene is
    // gone.
    VantoDialogUI::OnResult Recorder() {
        return [this](int code) { codes.push_back(code); };
    }
    engine::Engine engine;
    std::vector<int> codes;
};

}  // namespace

TEST(VantoDialogUI, APlainNoticeHasTheDefaultTitleAndOneButtonThatClosesIt) {
    DialogScene s;
    VantoDialogUI::ShowMessageDialog("无网络连接，请检查");
    VantoDialogUI* d = VantoDialogUI::Current();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->TitleText(), "温馨提示");
    EXPECT_EQ(d->MessageText(), "无网络连接，请检查");
    EXPECT_EQ(d->ConfirmText(), "确定");
    EXPECT_FALSE(d->ShowsTwoButtons());
    d->OnConfirmClick();
    // No frame runs in between, so the press itself has to clear the current dialog.
    EXPECT_EQ(VantoDialogUI::Current(), nullptr);
    EXPECT_FALSE(VantoDialogUI::OnBack(false)) << "nothing is left to close";
}

TEST(VantoDialogUI, TwoButtonsReportConfirmAndCancelAndALaterShowRefillsTheSameDialog) {
    DialogScene s;
    std::vector<int> first;
    VantoDialogUI::ShowMessageDialog(
        "", "first", "", "", [&](int c) { first.push_back(c); }, false);
    VantoDialogUI* d = VantoDialogUI::Current();
    VantoDialogUI::ShowMessageDialog("温馨提示", "", "退出", "立即认证", s.Recorder(), false);
    // The tests below go on using the pointer from the first show, so it must still be the same
    // dialog.
    ASSERT_EQ(VantoDialogUI::Current(), d);
    EXPECT_EQ(d->MessageText(), "first") << "an empty message keeps the one before";
    EXPECT_TRUE(d->ShowsTwoButtons());
    EXPECT_EQ(d->ConfirmText(), "立即认证");
    EXPECT_EQ(d->CancelText(), "退出");
    d->OnCancelClick();
    VantoDialogUI::ShowMessageDialog("温馨提示", "again", "退出", "立即认证", s.Recorder(), false);
    // The cancel press has closed the first dialog, so the current one is fetched anew and the old
    // pointer is not used again.
    VantoDialogUI::Current()->OnConfirmClick();
    EXPECT_EQ(s.codes, (std::vector<int>{1, 0}));
    EXPECT_TRUE(first.empty()) << "a replaced callback is never called";
}

TEST(VantoDialogUI, AStickyDialogStaysThroughPressesUntilBackMustHideIt) {
    DialogScene s;
    VantoDialogUI::ShowAlwaysExistMessage("sticky", s.Recorder());
    VantoDialogUI* d = VantoDialogUI::Current();
    d->OnConfirmClick();
    d->OnConfirmClick();
    EXPECT_EQ(VantoDialogUI::Current(), d);
    // Back without force reports true, as there is a dialog, yet leaves it open. With no dialog it
    // reports false, as the plain notice test shows.
    EXPECT_TRUE(VantoDialogUI::OnBack(false));
    EXPECT_EQ(VantoDialogUI::Current(), d);
    EXPECT_TRUE(VantoDialogUI::OnBack(true));
    EXPECT_EQ(VantoDialogUI::Current(), nullptr);
    // Both presses reported a confirm, and closing by back added no code of its own.
    EXPECT_EQ(s.codes, (std::vector<int>{0, 0}));
}

TEST(VantoDialogUI, TheShortFormsPutTheirTextOnTheConfirmButton) {
    DialogScene s;
    // The short form takes the confirm text before the cancel text, while the full form above
    // takes cancel first.
    VantoDialogUI::ShowMessageDialog("message", "好的", "算了", s.Recorder());
    VantoDialogUI* d = VantoDialogUI::Current();
    EXPECT_EQ(d->ConfirmText(), "好的");
    EXPECT_EQ(d->CancelText(), "算了");
    d->OnConfirmClick();
    // This dialog gets no callback. Its press must not reach the one from the dialog before, so
    // the list still holds a single 0 at the end.
    VantoDialogUI::ShowMessageDialog1("标题", "message", "好的");
    EXPECT_EQ(VantoDialogUI::Current()->ConfirmText(), "好的");
    EXPECT_FALSE(VantoDialogUI::Current()->ShowsTwoButtons());
    VantoDialogUI::Current()->OnConfirmClick();
    EXPECT_EQ(s.codes, (std::vector<int>{0}));
}
