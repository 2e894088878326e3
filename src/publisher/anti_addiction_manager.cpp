/*
 * Carries events between the anti-addiction SDK and the game in a loop: the manager forwards calls
 * to its controller, the controller registers lambdas with the SDK, and these reach a delegate
 * that sets flags on the manager and calls back through it. A play-time notice goes from the
 * delegate into the controller's queue and from there to a pop-up or the guest dialog; closing the
 * pop-up asks for the next one. Certification stores a follow-up action, which runs after the SDK
 * has accepted the player and `Online` has gone through. The flags live on the manager singleton,
 * so delegate, controller and notices see the same state. `Init` must come first, as the
 * forwarding calls find no controller before it.
 */
#include "publisher/anti_addiction_manager.h"

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/type.h"
#include "game/game.h"
#include "publisher/bridges/vanto_kz3_sdk.h"
#include "publisher/bridges/vanto_kz3_utils.h"
#include "publisher/launch/vanto_launch.h"
#include "publisher/net/vanto_json_object.h"
#include "publisher/ui/vanto_dialog_ui.h"

namespace {

using Sdk = Vanto::AntiAddiction::VantoKz3AntiAddiction;
using EventAction = Vanto::AntiAddiction::VantoKz3EventAction;

// What the player reads, as the service's own rules word it.
constexpr std::string_view kLoginFailed = "登录失败，请稍后再试";
constexpr std::string_view kCertificationFailed = "实名认证失败，请稍后再试";
constexpr std::string_view kWarmPrompt = "温馨提示";
constexpr std::string_view kQuit = "退出";
constexpr std::string_view kCertifyNow = "立即认证";

// A borrowed pointer, null until `Init` has stored a controller; the callers below test it before
// use.
AntiAddictionCtrBase* Controller() { return AntiAddictionManager::Instance().antiAddictionCtrBase.get(); }

void LogQueue(const char* what, size_t count) {
    engine::Log::Info("_AntiAddictionDataBaseList {} count:{}", what, count);
}

}  // namespace

// ---- Notices

std::shared_ptr<AntiAddictionData> AntiAddictionData::Create(const std::string& title, const std::string& content,
                                                             EventAction eventAction, int eventCode) {
    auto data = std::make_shared<AntiAddictionData>();
    data->Init(eventAction, eventCode, title, content);
    return data;
}

// The title lands in `message` and the body in `describe`, which is the field the pop-up and the
// guest dialog display.
bool AntiAddictionData::Init(EventAction action, int code, const std::string& title, const std::string& content) {
    eventAction = action;
    errorCode = code;
    message = title;
    describe = content;
    return true;
}

// The guest flag is read from the manager at the time of the call, not stored with the notice.
// With `EndGame` and `IsGuestDuration` true, this is false and `IsGuestTimeOver` is true; with
// `ResumeGame` both are false.
bool AntiAddictionData::IsAntiTimeOver() const {
    return eventAction == EventAction::EndGame && !AntiAddictionManager::Instance().IsGuestDuration;
}

bool AntiAddictionData::IsGuestTimeOver() const {
    return eventAction == EventAction::EndGame && AntiAddictionManager::Instance().IsGuestDuration;
}

// ---- The manager

AntiAddictionManager& AntiAddictionManager::Instance() {
    static AntiAddictionManager instance;
    return instance;
}

void AntiAddictionManager::Init() {
    // The flags are cleared before the controller is made, because `Create` already starts the
    // SDK: an init result that arrives during that call would otherwise be overwritten here.
    IsAntiAddictionInit = false;
    IsOnline = false;
    antiAddictionCtrBase = AntiAddictionCtrChina::Create();
}

void AntiAddictionManager::PopupAntiAddictionUI(bool isForce) {
    if (auto* c = Controller()) c->PopupAntiAddictionUI(isForce);
}

void AntiAddictionManager::IndentifyUser(const std::function<void()>& action) {
    if (auto* c = Controller()) c->IndentifyUser(action);
}

void AntiAddictionManager::IndentifyUser(int resultCode, const std::string* userId, bool isOfflineLogin) {
    // Cleared before the login result is looked at, so after a failed login the player counts as
    // not certified. The flag is set again by a successful certification or by the offline path of
    // the controller.
    IsIndentifyUserFinish = false;
    // The user is the player's login: the line says only whether there is one.
    engine::Log::Info("AntiAddictionManager -> resultCode:{}, user:{}", resultCode, userId ? "given" : "null");
    if (auto* c = Controller()) c->IndentifyUser(resultCode, userId, isOfflineLogin);
}

// Without a controller the follow-up still runs, so a caller that waits for it is not left
// hanging. An empty function is accepted.
void AntiAddictionManager::Online(const std::function<void()>& onConnect) {
    if (auto* c = Controller())
        c->Online(onConnect);
    else if (onConnect)
        onConnect();
}

void AntiAddictionManager::Offline(const std::function<void()>& onDisconnect) {
    if (auto* c = Controller())
        c->Offline(onDisconnect);
    else if (onDisconnect)
        onDisconnect();
}

bool AntiAddictionManager::IsChineseMainland() const {
    return antiAddictionCtrBase && antiAddictionCtrBase->IsChineseMainland();
}

// The result says whether there was a controller to ask, not whether a pop-up was open.
// `BackGameClick` relies on this to know if it must destroy its own object.
bool AntiAddictionManager::ClearAntiPopUI() {
    if (!antiAddictionCtrBase) return false;
    antiAddictionCtrBase->ClearAntiPopUI();
    return true;
}

void AntiAddictionManager::ExecuteIndentifyCall() {
    if (auto* c = Controller()) c->ExecuteIndentifyCall();
}

void AntiAddictionManager::AntiAddictionCallBack(const std::shared_ptr<AntiAddictionData>& data) {
    if (auto* c = Controller()) c->AntiAddictionCallBack(data);
}

void AntiAddictionManager::QuitGameCallback(const std::string& msg) {
    if (auto* c = Controller()) c->QuitGameCallback(msg);
}

void AntiAddictionManager::QuitGame() {
    engine::Log::Info("AntiAddictionManager QuitGame");
    // The delegate is set before `exit()` is called, so that the answer finds it in place. The
    // result map is turned into text here and parsed again in `QuitGameCallback`, which decides
    // whether the program really closes.
    VantoKz3Account::SetExitDelegate([](int, const VantoJSONObject::Map& result) {
        AntiAddictionManager::Instance().QuitGameCallback(VantoJSONObject::Serialize(result));
    });
    VantoKz3Utils::exit();
}

// Assigning a fresh manager destroys the old controller along with its queue. `quitApplication` is
// static and therefore keeps its value.
void AntiAddictionManager::ResetForTests() { *this = AntiAddictionManager(); }

// ---- The SDK's callbacks

void AntiAddictionDelegateBase::InitDelegate(bool result, const std::string& content) {
    engine::Log::Info("AntiAddictionDelegateBase -> InitDelegate, result : {}, content : {}", result, content);
    // Written straight to the manager without going through the controller, so it also works while
    // `Init` is still building one.
    AntiAddictionManager::Instance().IsAntiAddictionInit = result;
}

void AntiAddictionDelegateBase::ExecuteIndentifyCall() { AntiAddictionManager::Instance().ExecuteIndentifyCall(); }

void AntiAddictionDelegateBase::VerifyCertificationDelegate(EventAction eventAction) {
    AntiAddictionManager& m = AntiAddictionManager::Instance();
    engine::Log::Info("AntiAddictionDelegateBase -> VerifyCertificationDelegate, eventAction:{}",
                      static_cast<int>(eventAction));
    // Cleared up front, so a refused certification does not leave the guest flag of an earlier one
    // standing.
    m.IsGuestDuration = false;
    if (eventAction == EventAction::EndGame) {
        engine::Log::Info("[vanto-games-sdk] 认证失败，需要停止游戏...");
        m.IsIndentifyUserFinish = false;
        VantoDialogUI::ShowMessageDialog(kCertificationFailed);
    } else {
        // Both flags are set before `ExecuteIndentifyCall`, since the follow-up it runs may read
        // them. A guest counts as certified here too: `IsIndentifyUserFinish` becomes true, and
        // only `IsGuestDuration` tells the two apart.
        m.IsGuestDuration = Sdk::IsGuestUser();
        m.IsIndentifyUserFinish = true;
        ExecuteIndentifyCall();
        if (m.IsGuestDuration) {
            engine::Log::Info("[vanto-games-sdk] 游客模式...");
        } else {
            engine::Log::Info("[vanto-games-sdk] 实名认证成功...");
            VantoDialogUI::OnBack(true);
        }
    }
    // The argument is the inverse of the finished flag: false after a success or a guest entry,
    // true after a refusal. It comes after the branches because they decide that flag.
    if (VantoLaunch::Instance()) VantoLaunch::RefreshLoginButton(!m.IsIndentifyUserFinish);
    m.analyticGuestType = AntiAddictionManager::AnalyticGuestType::None;
}

void AntiAddictionDelegateBase::TimeLimitNotifyDelegate(EventAction eventAction, int eventCode,
                                                        const std::string& title, const std::string& content) {
    engine::Log::Info(
        "AntiAddictionDelegateBase -> TimeLimitNotifyDelegate, eventAction:{}, eventCode:{}, title:{}, content:{}",
        static_cast<int>(eventAction), eventCode, title, content);
    AntiAddictionManager::Instance().AntiAddictionCallBack(
        AntiAddictionData::Create(title, content, eventAction, eventCode));
}

void AntiAddictionDelegateBase::PlayerDisconnectionDelegate(const std::string& title, const std::string& content) {
    engine::Log::Info("AntiAddictionDelegateBase -> PlayerDisconnectionDelegate, title:{}, content:{}", title, content);
    VantoDialogUI::ShowMessageDialog(content);
    // `IsOnline` has to be false before `Online` is called: with it still true, `Online` would
    // return at once without asking the SDK to reconnect.
    AntiAddictionManager::Instance().IsOnline = false;
    AntiAddictionManager::Instance().Online(nullptr);
}

// ---- The controller

AntiAddictionCtrBase::~AntiAddictionCtrBase() = default;

// The base starts nothing here. A plain base controller gets the SDK going through `OnResponse`,
// while the mainland one overrides this method.
void AntiAddictionCtrBase::Init() {}

void AntiAddictionCtrBase::InitAntiAddiction() {
    // The pointer is read once and captured by the lambdas, so `antiAddictionDelegate` must be set
    // before this runs. The callbacks are registered ahead of `Sdk::Init`, so that whatever the
    // start reports has a receiver.
    AntiAddictionDelegateBase* d = antiAddictionDelegate.get();
    Sdk::SetInitCallBack([d](bool result, const std::string& content) { d->InitDelegate(result, content); });
    Sdk::SetTimeLimitNotifyCallBack([d](EventAction a, int code, const std::string& title, const std::string& content) {
        d->TimeLimitNotifyDelegate(a, code, title, content);
    });
    Sdk::SetPlayerDisconnectionCallBack(
        [d](const std::string& title, const std::string& content) { d->PlayerDisconnectionDelegate(title, content); });
    Sdk::Init();
}

void AntiAddictionCtrBase::UpdateData(const std::shared_ptr<AntiAddictionData>& data) {
    // A null notice is dropped here, so `RefreshUI` can rely on the entries at the head of the
    // queue.
    if (!data) return;
    LogQueue("add", _AntiAddictionDataBaseList.size());
    _AntiAddictionDataBaseList.push_back(data);
    LogQueue("add1", _AntiAddictionDataBaseList.size());
}

void AntiAddictionCtrBase::AntiAddictionCallBack(const std::shared_ptr<AntiAddictionData>& data) {
    // A notice that arrives during offline play is discarded, not kept for later: the return comes
    // before `UpdateData`.
    if (AntiAddictionManager::Instance().IsOfflineInGame()) return;
    UpdateData(data);
    PopupAntiAddictionUI(false);
}

void AntiAddictionCtrBase::IndentifyUser(const std::function<void()>& action) {
    AntiAddictionManager& m = AntiAddictionManager::Instance();
    // The SDK is asked unless there is no network and offline entry is enabled; in that one case
    // the player counts as certified and `action` runs at once. With no network and offline entry
    // disabled, the SDK is still asked.
    if (VantoLaunch::HasNetwork() || !VantoLaunch::IsOfflineEnterGameEnable()) {
        // Stored, not run: `ExecuteIndentifyCall` takes it once certification succeeds. There is
        // one slot, so a new request replaces an action that is still waiting, even with an empty
        // one.
        indentifyUserDelegate = action;
        // An id from an earlier login is kept; the device id only fills the gap when nobody has
        // logged in.
        if (playerId.empty()) playerId = VantoKz3Utils::getDeviceId();
        AntiAddictionDelegateBase* d = antiAddictionDelegate.get();
        Sdk::VerifyCertificationInfo(playerId, [d](EventAction a) {
            if (d) d->VerifyCertificationDelegate(a);
        });
        return;
    }
    m.IsIndentifyUserFinish = true;
    if (action) action();
}

void AntiAddictionCtrBase::IndentifyUser(int resultCode, const std::string* userId, bool isOfflineLogin) {
    if (resultCode != 1) {
        VantoDialogUI::ShowMessageDialog(kLoginFailed);
        return;
    }
    // A null and an empty id are treated alike. For example, `resultCode` 1 with a null `userId`
    // certifies the player under the device id.
    playerId = userId && !userId->empty() ? *userId : VantoKz3Utils::getDeviceId();
    // An offline login only records the id and leaves certification to a later call.
    if (!isOfflineLogin) IndentifyUser(std::function<void()>());
}

void AntiAddictionCtrBase::ExecuteIndentifyCall() {
    engine::Log::Info("ExecuteIndentifyCall");
    // The stored action is taken inside the callback, so when going online fails it stays in its
    // slot and a later call can still run it.
    Online([this] {
        // Copied out first: running it may hand over a new one.
        std::function<void()> call = std::move(indentifyUserDelegate);
        // A moved-from `std::function` has unspecified contents, so it is emptied explicitly. This
        // must happen before `call()`, or it would wipe an action stored by that call.
        indentifyUserDelegate = nullptr;
        if (call) call();
    });
}

void AntiAddictionCtrBase::PopupAntiAddictionUI(bool) {
    if (!AntiAddictionManager::Instance().IsOfflineInGame()) RefreshUI();
}

void AntiAddictionCtrBase::RefreshUI() {
    // Each of these conditions leaves the notice in the queue for a later call. `isPoping` keeps
    // it to one at a time: with two notices waiting, the first is shown and the second stays until
    // `ClearAntiPopUI` resets the flag.
    if (_AntiAddictionDataBaseList.empty() || !Game::Instance() || isPoping || !engine::Engine::Exists()) return;
    if (!_antiAddictionUI.Get()) {
        AntiAddictionUI* ui = AntiAddictionUI::Create(engine::Engine::Instance().CurrentScene());
        if (!ui) return;  // The notice waits.
        _antiAddictionUI = ui;
    }
    // The pop-up keeps its own shared pointer to the notice, so erasing the queue entry afterwards
    // does not free what is on screen.
    _antiAddictionUI->RefreshView(_AntiAddictionDataBaseList.front());
    LogQueue("remove", _AntiAddictionDataBaseList.size());
    _AntiAddictionDataBaseList.erase(_AntiAddictionDataBaseList.begin());
    LogQueue("1 remove", _AntiAddictionDataBaseList.size());
    isPoping = true;
}

void AntiAddictionCtrBase::ClearAntiPopUI() {
    AntiAddictionUI* ui = _antiAddictionUI.Get();
    if (!ui) return;
    if (engine::Scene* scene = ui->GetScene()) scene->Destroy(ui->Owner());
    // Resetting the flag lets the next `RefreshUI` through, and dropping the reference makes that
    // call build a new pop-up. The queue itself is left alone.
    isPoping = false;
    _antiAddictionUI = nullptr;
}

void AntiAddictionCtrBase::QuitGameCallback(const std::string& msg) {
    engine::Log::Info("[vanto-games-sdk] Quit game callback, msg = {}", msg);
    VantoJSONObject::Value value = VantoJSONObject::Deserialize(msg);
    const VantoJSONObject::Map* map = value.AsMap();
    const VantoJSONObject::Value* code = map ? map->Find("code") : nullptr;
    // Only an integer `code` of 1 lets the program close: {"code":1} goes on to `Offline`, while
    // {"code":"1"}, {"code":0} or text that is not an object ends here and the game keeps running.
    if (!code || code->GetKind() != VantoJSONObject::Value::Kind::Integer || code->AsInteger() != 1) return;
    // The SDK is told that play has ended before the program closes. If the player is not online,
    // `Offline` runs this function at once.
    Offline([] {
        if (AntiAddictionManager::quitApplication) AntiAddictionManager::quitApplication();
    });
}

bool AntiAddictionCtrBase::IsChineseMainland() const {
    return VantoLaunch::IsChinaChannel() && Sdk::IsChineseMainland();
}

void AntiAddictionCtrBase::Online(const std::function<void()>& onConnect) {
    engine::Log::Info("AntiAddictionCtrBase -> Online, Call");
    AntiAddictionManager& m = AntiAddictionManager::Instance();
    // Already online, or outside the mainland, there is nothing to ask the SDK, so the follow-up
    // runs straight away. `IsOnline` is not touched, so outside the mainland it does not become
    // true here.
    if (m.IsOnline || !IsChineseMainland()) {
        if (onConnect) onConnect();
        return;
    }
    // `onConnect` is captured by value because the answer may come after this method has returned.
    // On a false result neither the flag changes nor the follow-up runs.
    Sdk::Online([onConnect](bool result, const std::string& content) {
        engine::Log::Info("AntiAddictionCtrBase -> Online, result:{}, content:{}", result, content);
        if (!result) return;
        AntiAddictionManager::Instance().IsOnline = true;
        if (onConnect) onConnect();
    });
}

void AntiAddictionCtrBase::Offline(const std::function<void()>& onDisconnect) {
    engine::Log::Info("AntiAddictionCtrBase -> Offline, Call");
    AntiAddictionManager& m = AntiAddictionManager::Instance();
    // The mirror of `Online`: a player who is not online has nothing to close, so the follow-up
    // runs at once. Otherwise it waits for the SDK to confirm.
    if (!m.IsOnline || !IsChineseMainland()) {
        if (onDisconnect) onDisconnect();
        return;
    }
    Sdk::Offline([onDisconnect](bool result, const std::string& content) {
        engine::Log::Info("AntiAddictionCtrBase -> Offline, result:{}, content:{}", result, content);
        if (!result) return;
        AntiAddictionManager::Instance().IsOnline = false;
        if (onDisconnect) onDisconnect();
    });
}

void AntiAddictionCtrBase::OnResponse(int status, const std::string& actionApi, const std::string& data) {
    engine::Log::Info("status = {}, actionApi = {}, data = {}", status, actionApi, data);
    constexpr int kSucceeded = 1;
    if (status != kSucceeded) return;
    // An answer that is not an object, or has no "isChina", says nothing of the region.
    const VantoJSONObject::Value answer = VantoJSONObject::Deserialize(data);
    const VantoJSONObject::Map* fields = answer.AsMap();
    const VantoJSONObject::Value* isChina = fields ? fields->Find("isChina") : nullptr;
    if (!isChina) return;
    // With status 1, {"isChina":1} stores true and {"isChina":0} stores false. An answer without
    // the field has already returned above and leaves the earlier value.
    isChinaIPAddress = isChina->ToInt32() == 1;
    if (IsChineseMainland()) InitAntiAddiction();
}

std::unique_ptr<AntiAddictionCtrChina> AntiAddictionCtrChina::Create() {
    auto controller = std::make_unique<AntiAddictionCtrChina>();
    controller->Init();
    return controller;
}

void AntiAddictionCtrChina::Init() {
    // The delegate is made first because `InitAntiAddiction` hands its pointer to the SDK's
    // callbacks. The queue is emptied before the start too, so a notice raised during it is not
    // lost.
    antiAddictionDelegate = AntiAddictionDelegateChina::Create();
    _AntiAddictionDataBaseList.clear();
    isChinaIPAddress = true;
    InitAntiAddiction();
}

void AntiAddictionCtrChina::RefreshUI() {
    if (_AntiAddictionDataBaseList.empty()) return;
    // A guest notice is consumed by its dialog and must not reach the base method, which would
    // show the entry behind it in the same call. Other notices take the ordinary pop-up path.
    if (IsGuest(_AntiAddictionDataBaseList.front())) return;
    AntiAddictionCtrBase::RefreshUI();
}

bool AntiAddictionCtrChina::IsGuest(const std::shared_ptr<AntiAddictionData>& head) {
    // `head` has to be the first entry of the queue, because the erase below removes whatever
    // stands first.
    if (!head || !head->IsGuestTimeOver()) return false;
    VantoDialogUI::ShowMessageDialog(
        kWarmPrompt, head->describe, kQuit, kCertifyNow,
        [](int code) {
            AntiAddictionManager& m = AntiAddictionManager::Instance();
            if (code == VantoDialogUI::kCancel) {
                m.QuitGame();
            } else {
                // The request comes before the `TimeOut` mark because
                // `VerifyCertificationDelegate` resets `analyticGuestType` to `None`: an answer
                // given within the call would otherwise erase the mark.
                m.IndentifyUser(std::function<void()>());
                m.analyticGuestType = AntiAddictionManager::AnalyticGuestType::TimeOut;
            }
        },
        true);
    LogQueue("guest end", _AntiAddictionDataBaseList.size());
    // `RefreshUI` passes the front entry by reference, so `head` must not be used after this line;
    // its text is read above.
    _AntiAddictionDataBaseList.erase(_AntiAddictionDataBaseList.begin());
    LogQueue("1 guest end", _AntiAddictionDataBaseList.size());
    return true;
}

std::shared_ptr<TxyybAntiAddictionData> TxyybAntiAddictionData::Create(int code, const std::string& msg,
                                                                       const std::string& number) {
    auto data = std::make_shared<TxyybAntiAddictionData>();
    data->Init(code, msg, number);
    return data;
}

// The base `Init` is not called, so `eventAction` keeps its default `ResumeGame` and both
// time-over checks are false for this kind of notice.
bool TxyybAntiAddictionData::Init(int code, const std::string& msg, const std::string& num) {
    errorCode = code;
    message = msg;
    describe = msg;
    numbers = num;
    return true;
}

// ---- The exit dialog

void AntiAddictionExitDialog::Describe(engine::Type<AntiAddictionExitDialog>& type) {
    // The strings are independent of the C++ names: renaming a member does not change the name it
    // is registered under.
    type.Field("descTxt", &AntiAddictionExitDialog::descTxt)
        .Method("OnQuitClick", &AntiAddictionExitDialog::OnQuitClick);
}

void AntiAddictionExitDialog::RefreshDialog(const std::string& desc) {
    engine::FlatText* text = descTxt.Get();
    if (!text) return;
    // The description is shown literally, as in the notice pop-up.
    text->markup = false;
    text->SetText(desc);
}

void AntiAddictionExitDialog::OnQuitClick() {
    // Leaves directly, without the SDK's exit flow or the `Offline` report that `QuitGame` leads
    // to. Nothing happens while no `quitApplication` is set.
    if (AntiAddictionManager::quitApplication) AntiAddictionManager::quitApplication();
}

// ---- The pop-up

void AntiAddictionUI::Describe(engine::Type<AntiAddictionUI>& type) {
    type.Field("ContentText", &AntiAddictionUI::ContentText)
        .Field("QuitButton", &AntiAddictionUI::QuitButton)
        .Field("BackButton", &AntiAddictionUI::BackButton)
        .Method("QuitGameClick", &AntiAddictionUI::QuitGameClick)
        .Method("BackGameClick", &AntiAddictionUI::BackGameClick);
}

AntiAddictionUI* AntiAddictionUI::Create(engine::Scene& scene) {
    auto* original = engine::Resources::Load<engine::Template>(kTemplatePath);
    if (!original) {
        engine::Log::Warning("AntiAddictionUI -> there is no template {}", kTemplatePath);
        return nullptr;
    }
    engine::SceneObject& clone = scene.Instantiate(original->Root(), nullptr);
    AntiAddictionUI* ui = clone.GetComponent<AntiAddictionUI>();
    if (!ui) {
        // The copy is already in the scene at this point, so it is destroyed again; otherwise an
        // object that nobody refers to would stay behind. The caller then gets null and keeps its
        // notice queued.
        scene.Destroy(clone);
        engine::Log::Warning("AntiAddictionUI -> the template {} has no pop-up", kTemplatePath);
    }
    return ui;
}

void AntiAddictionUI::RefreshView(const std::shared_ptr<AntiAddictionData>& data) {
    antiAddictionData = data;
    if (!data) return;
    if (engine::FlatText* text = ContentText.Get()) {
        // The service's words are shown as they stand: no markup is read from them.
        text->markup = false;
        text->SetText(data->describe);
    }
    // Exactly one of the two buttons is active. A certified player with an `EndGame` notice sees
    // only Quit; any other notice, a guest's `EndGame` included, gives Back.
    if (engine::SceneObject* quit = QuitButton.Get()) quit->SetActive(data->IsAntiTimeOver());
    if (engine::SceneObject* back = BackButton.Get()) back->SetActive(!data->IsAntiTimeOver());
}

void AntiAddictionUI::QuitGameClick() { AntiAddictionManager::Instance().QuitGame(); }

void AntiAddictionUI::BackGameClick() {
    AntiAddictionManager& m = AntiAddictionManager::Instance();
    // The pop-up's own object is destroyed in this call, so the lines after it use only the
    // manager, which then shows the next waiting notice. The fallback below serves a pop-up that
    // exists without a controller.
    if (m.ClearAntiPopUI()) {
        m.PopupAntiAddictionUI(false);
        return;
    }
    if (engine::Scene* scene = GetScene()) scene->Destroy(Owner());
}
