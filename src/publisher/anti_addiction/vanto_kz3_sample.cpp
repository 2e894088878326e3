/*
 * Runs a demonstration screen whose buttons make SDK calls and whose answers appear in a label or
 * a message panel. The screen stores its start, time-limit and disconnection callbacks as it is
 * created, ahead of its own start step. Most answers end in the panel, which is looked up by its
 * path and cached, so those callbacks need no pointer to the screen. The last three handlers skip
 * the SDK's answers and feed hand-made data to the game's own dialog classes.
 */
#include "publisher/anti_addiction/vanto_kz3_sample.h"

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/type.h"
#include "engine/ui/flat_widgets.h"
#include "publisher/anti_addiction/vanto_kz3_anti_addiction.h"
#include "publisher/anti_addiction_manager.h"
#include "publisher/bridges/vanto_kz3_settings.h"
#include "publisher/bridges/vanto_kz3_utils.h"

namespace Vanto::AntiAddiction {

namespace {

// What the screen says, in the words the SDK's own samples use.
constexpr std::string_view kInitSuccess = "Initialization status(初始化状态):Success(成功).";
constexpr std::string_view kInitFailed = "Initialization status(初始化状态):fail(失败).";
constexpr std::string_view kWarmPrompt = "Warm prompt(温馨提示)";
constexpr std::string_view kCertificationFailed = "Real name authentication failed(实名认证失败)!";
constexpr std::string_view kPlayerOnline = "Player is online(玩家已上线)";
constexpr std::string_view kPlayerOffline = "Player is offline(玩家已下线)";
constexpr int kSampleNoticeCode = 1;  // Any code: the pop-up shows only the words and whether play may go on.

// The same test that AutoInit makes. The two have to agree, or the start button would be hidden
// while nothing starts the SDK.
bool StartsByItself() {
    const VantoKz3Settings& settings = VantoKz3Settings::Instance();
    return settings.IsEnabled() && settings.AutoLoad();
}

void Show(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetLabel(engine::FlatText* label, const std::string& text) {
    if (!label) return;
    // Titles and contents can come straight from the SDK's answers, so markup is turned off first
    // and tag-like characters show as written.
    label->markup = false;
    label->SetText(text);
}

void QuitTheProgram() {
    // Does nothing while no quit function is set.
    if (AntiAddictionManager::quitApplication) AntiAddictionManager::quitApplication();
}

// Shared by the Online button, the disconnection callback and a passed certification. The callback
// captures nothing, so it can run after the screen is gone; a failed result is only logged.
void OnlineAgain() {
    VantoKz3AntiAddiction::Online([](bool result, const std::string& content) {
        engine::Log::Info("Online result = {}, content = {}", result, content);
        if (result) Dialog::ShowMsgDialog(std::string(kWarmPrompt), std::string(kPlayerOnline), false, nullptr);
    });
}

}  // namespace

// ---- The message panel

void Dialog::Describe(engine::Type<Dialog>& type) {
    type.Field("okBtnObj", &Dialog::okBtnObj)
        .Field("quitBtnObj", &Dialog::quitBtnObj)
        .Field("titleTxt", &Dialog::titleTxt)
        .Field("contentTxt", &Dialog::contentTxt)
        .Method("OnOkClick", &Dialog::OnOkClick)
        .Method("OnQuitClict", &Dialog::OnQuitClict);
}

Dialog* Dialog::Instance() {
    // A failed search is not remembered: each call without a live panel looks again, so a panel
    // that comes with a later scene is found.
    if (Dialog* found = sInstance.Get()) return found;
    if (!engine::Engine::Exists()) return nullptr;
    engine::SceneObject* panel = engine::Engine::Instance().CurrentScene().Find(kPath);
    sInstance = panel ? panel->GetComponent<Dialog>() : nullptr;
    return sInstance.Get();
}

void Dialog::ShowMsgDialog(const std::string& title, const std::string& content, bool isQuitDialog,
                           std::function<void()> callback) {
    Dialog* dialog = Instance();
    if (!dialog) return;
    SetLabel(dialog->titleTxt.Get(), title);
    SetLabel(dialog->contentTxt.Get(), content);
    // Replaced on every show, with an empty callback for OK dialogs, so a quit action left from an
    // earlier dialog cannot run from a later one.
    dialog->dialogCallback = std::move(callback);
    Show(dialog->quitBtnObj.Get(), isQuitDialog);
    Show(dialog->okBtnObj.Get(), !isQuitDialog);
    // Shown last, when texts, callback and buttons are set, so the panel does not appear with the
    // previous message.
    dialog->Owner().SetActive(true);
}

// Only hides the panel: a stored callback is not run and stays until the next dialog overwrites
// it.
void Dialog::OnOkClick() { Owner().SetActive(false); }

void Dialog::OnQuitClict() {
    Owner().SetActive(false);
    // The callback may end the scene: it is taken off the panel first.
    std::function<void()> callback = std::move(dialogCallback);
    // A moved-from std::function is valid but in an unspecified state, so it is emptied
    // explicitly; a second click then runs nothing.
    dialogCallback = nullptr;
    if (callback) callback();
}

void Dialog::OnDestroy() {
    // Only the cached panel clears the cache. An old panel destroyed after a new one was found
    // must not wipe the new reference.
    if (sInstance.Get() == this) sInstance = nullptr;
}

// ---- The screen

void Sample::Describe(engine::Type<Sample>& type) {
    type.Field("InitStateTxt", &Sample::InitStateTxt)
        .Field("accountIdInputFiled", &Sample::accountIdInputFiled)
        .Field("initBtnObj", &Sample::initBtnObj)
        .Method("OnInitClick", &Sample::OnInitClick)
        .Method("OnCertificationClick", &Sample::OnCertificationClick)
        .Field("noticeText", &Sample::noticeText)
        .Field("guestText", &Sample::guestText)
        .Method("Online", &Sample::Online)
        .Method("Offline", &Sample::Offline)
        .Method("ShowNotice", &Sample::ShowNotice)
        .Method("ShowGuestDialog", &Sample::ShowGuestDialog)
        .Method("ShowVerificationDialog", &Sample::ShowVerificationDialog);
}

void Sample::OnStart() {
    // Only a prefill: the certification button sends whatever the field holds when it is clicked.
    if (engine::FlatTextField* input = accountIdInputFiled.Get()) input->SetText(VantoKz3Utils::getDeviceId());
    Show(initBtnObj.Get(), !StartsByItself());
}

// As the scene loads, before the SDK's own start can answer.
void Sample::OnCreate() {
    // The SDK's receiver is kept across scenes and can outlive this screen, so the callback holds
    // a reference and checks it at the call instead of capturing a bare pointer.
    engine::Ref<Sample> self = this;
    VantoKz3AntiAddiction::SetInitCallBack([self](bool result, const std::string& content) {
        if (Sample* sample = self.Get()) sample->InitCallBack(result, content);
    });
    VantoKz3AntiAddiction::SetTimeLimitNotifyCallBack(
        [](VantoKz3EventAction action, int eventCode, const std::string& title, const std::string& content) {
            engine::Log::Info("TimeLimitNotifyCallBack action = {},eventCode = {}, title = {}, context = {}",
                              static_cast<int>(action), eventCode, title, content);
            // EndGame leaves the player only a Quit button, which closes the program; ResumeGame
            // shows OK, which just hides the panel.
            if (action == VantoKz3EventAction::EndGame)
                Dialog::ShowMsgDialog(title, content, true, QuitTheProgram);
            else
                Dialog::ShowMsgDialog(title, content, false, nullptr);
        });
    VantoKz3AntiAddiction::SetPlayerDisconnectionCallBack([](const std::string& title, const std::string& content) {
        engine::Log::Info("PlayerDisconnectionCallBack title = {}, context = {}", title, content);
        // The title and content are only logged; the player sees a message if the new online
        // report succeeds.
        OnlineAgain();
    });
}

void Sample::InitCallBack(bool result, const std::string& content) {
    // Set on failure too: it means that the start was answered, not that it succeeded.
    bIsInitFinish = true;
    const std::string_view state = result ? kInitSuccess : kInitFailed;
    SetLabel(InitStateTxt.Get(), std::string(state));
    engine::Log::Info("{}", state);
    engine::Log::Info("InitCallBack result = {}, content = {}", result, content);
}

void Sample::OnInitClick() {
    // When the settings start the SDK by themselves, a click does nothing, which avoids the
    // warning for a repeated start.
    if (!StartsByItself()) VantoKz3AntiAddiction::Init();
}

void Sample::OnCertificationClick() {
    engine::FlatTextField* input = accountIdInputFiled.Get();
    // Without an input field an empty account id is sent. A pass goes on to report the player
    // online, while EndGame offers only Quit.
    VantoKz3AntiAddiction::VerifyCertificationInfo(
        input ? input->Text() : std::string(), [](VantoKz3EventAction action) {
            engine::Log::Info("VerifyCertificationInfo action = {}", static_cast<int>(action));
            if (action == VantoKz3EventAction::EndGame)
                Dialog::ShowMsgDialog(std::string(kWarmPrompt), std::string(kCertificationFailed), true,
                                      QuitTheProgram);
            else
                OnlineAgain();
        });
}

void Sample::Online() { OnlineAgain(); }

void Sample::Offline() {
    // Takes over the slot that Online also uses, so an earlier online callback is no longer called
    // after this.
    VantoKz3AntiAddiction::Offline([](bool result, const std::string& content) {
        engine::Log::Info("Offline result = {}, content = {}", result, content);
        if (result) Dialog::ShowMsgDialog(std::string(kWarmPrompt), std::string(kPlayerOffline), false, nullptr);
    });
}

void Sample::ShowNotice() {
    // Without a scene, or when no pop-up can be made, the click does nothing.
    engine::Scene* scene = GetScene();
    AntiAddictionUI* notice = scene ? AntiAddictionUI::Create(*scene) : nullptr;
    if (notice)
        notice->RefreshView(AntiAddictionData::Create(std::string(kWarmPrompt), noticeText,
                                                      VantoKz3EventAction::ResumeGame, kSampleNoticeCode));
}

void Sample::ShowGuestDialog() {
    // A guest's time is over only for a guest: the controller asks the manager.
    AntiAddictionManager::Instance().IsGuestDuration = true;
    // A local that is gone when this method returns, so it keeps nothing from one click to the
    // next.
    AntiAddictionCtrChina controller;
    auto notice =
        AntiAddictionData::Create(std::string(kWarmPrompt), guestText, VantoKz3EventAction::EndGame, kSampleNoticeCode);
    controller._AntiAddictionDataBaseList.push_back(notice);
    controller.IsGuest(notice);
}

void Sample::ShowVerificationDialog() {
    AntiAddictionDelegateChina delegate;
    // Passes EndGame directly, the action this screen also treats as a failed certification, so no
    // account id is needed to see the dialog.
    delegate.VerifyCertificationDelegate(VantoKz3EventAction::EndGame);
}

}  // namespace Vanto::AntiAddiction
