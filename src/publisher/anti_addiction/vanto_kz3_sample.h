#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {
class FlatText;
class FlatTextField;
}  // namespace engine

namespace Vanto::AntiAddiction {

/// The message panel of the anti-addiction SDK's demonstration screen: a title, a text and one button, OK or Quit.
/// It sits at `kPath`, and the first to ask finds it there.
class Dialog final : public engine::Component {
public:
    static void Describe(engine::Type<Dialog>& type);
    static constexpr std::string_view kPath = "UI/Canvas/DialogPanel";

    /// The panel of the current scene, or nullptr.
    static Dialog* Instance();
    /// Shows the title and text with the Quit button for a quit dialog, else the OK button; nothing without a panel.
    static void ShowMsgDialog(const std::string& title, const std::string& content, bool isQuitDialog,
                              std::function<void()> callback);
    void OnOkClick();
    /// Hides the panel and runs the dialog's callback, if any.
    void OnQuitClict();

    engine::Ref<engine::SceneObject> okBtnObj;
    engine::Ref<engine::SceneObject> quitBtnObj;
    engine::Ref<engine::FlatText> titleTxt;
    engine::Ref<engine::FlatText> contentTxt;
    std::function<void()> dialogCallback;

private:
    void OnDestroy() override;
    static inline engine::Ref<Dialog> sInstance;
};

/// The anti-addiction SDK's demonstration screen: start the SDK, certify an account id, report play online and
/// offline, and read the SDK's answers in the message panel. The game never opens it. Its last row shows the game's
/// own dialogs as the anti-addiction controller would: a play-time notice, a guest's time over and a failed
/// certification, each with a text authored beside it.
class Sample final : public engine::Component {
public:
    static void Describe(engine::Type<Sample>& type);

    void OnInitClick();
    void OnCertificationClick();
    void Online();
    void Offline();
    /// The controller's play-time notice pop-up, with a way back to the game.
    void ShowNotice();
    /// The controller's dialog for a guest whose time is over: quit, or certify now.
    void ShowGuestDialog();
    /// The controller's dialog for a certification the SDK refused.
    void ShowVerificationDialog();

    std::string noticeText;  ///< What the sample play-time notice says.
    std::string guestText;   ///< What the sample guest's time-over notice says.
    engine::Ref<engine::FlatText> InitStateTxt;
    engine::Ref<engine::FlatTextField> accountIdInputFiled;
    engine::Ref<engine::SceneObject> initBtnObj;
    bool bIsInitFinish = false;

private:
    void OnCreate() override;
    void OnStart() override;
    void InitCallBack(bool result, const std::string& content);
};

}  // namespace Vanto::AntiAddiction
