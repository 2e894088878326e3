#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/flat_widgets.h"
#include "publisher/anti_addiction/vanto_kz3_anti_addiction.h"

class AntiAddictionUI;
class AntiAddictionCtrBase;

/// One play-time notice of the anti-addiction SDK: whether play may go on, its title, the SDK's code and the text
/// shown.
class AntiAddictionData {
public:
    using EventAction = Vanto::AntiAddiction::VantoKz3EventAction;
    virtual ~AntiAddictionData() = default;

    static std::shared_ptr<AntiAddictionData> Create(const std::string& title, const std::string& content,
                                                     EventAction eventAction, int eventCode);
    bool Init(EventAction action, int code, const std::string& title, const std::string& content);
    /// Play must end, for a certified player.
    bool IsAntiTimeOver() const;
    /// Play must end, for a guest, who may still certify.
    bool IsGuestTimeOver() const;

    EventAction eventAction = EventAction::ResumeGame;
    std::string message;  ///< The title.
    int errorCode = 0;
    std::string numbers;
    std::string describe;  ///< The text shown.
};

/// A notice in the form one store channel's own anti-addiction service words it: a code, a message that is both
/// title and text, and a number. Play may always go on after it. Nothing in the game receives one yet.
class TxyybAntiAddictionData final : public AntiAddictionData {
public:
    static std::shared_ptr<TxyybAntiAddictionData> Create(int code, const std::string& msg, const std::string& number);
    bool Init(int code, const std::string& msg, const std::string& num);
};

/// The anti-addiction rules on top of the SDK: it starts the SDK, has the player certified, tells it when play is
/// online or offline, queues its play-time notices and shows them one at a time once the game scene is up, and
/// handles a guest whose time is over and a lost connection. All limits are the SDK's.
///
/// The manager is reached everywhere; without a controller (nothing has called `Init`) every call is neutral:
/// `Online` and `Offline` run their follow-up at once, `IsChineseMainland` is false and nothing is shown.
class AntiAddictionManager {
public:
    enum class AnalyticGuestType { None = 0, TimeOut = 2 };
    enum class InGameState { Online = 0, Offline = 1 };

    static AntiAddictionManager& Instance();

    /// Makes the mainland controller, which starts the SDK. The game itself never calls it.
    void Init();
    void PopupAntiAddictionUI(bool isForce);
    /// Certifies the player, then runs `action` once.
    void IndentifyUser(const std::function<void()>& action);
    /// The account SDK's login result: the player's id for certification.
    void IndentifyUser(int resultCode, const std::string* userId, bool isOfflineLogin);
    void Online(const std::function<void()>& onConnect);
    void Offline(const std::function<void()>& onDisconnect);
    bool IsChineseMainland() const;
    bool IsOfflineInGame() const { return inGameState == InGameState::Offline; }
    void SetInGameState(InGameState state) { inGameState = state; }
    bool ClearAntiPopUI();
    void ExecuteIndentifyCall();
    void AntiAddictionCallBack(const std::shared_ptr<AntiAddictionData>& data);
    void QuitGameCallback(const std::string& msg);
    /// Leaves through the game SDK's exit flow.
    void QuitGame();
    /// Forgets the controller and every state, as at the program's start.
    void ResetForTests();

    bool IsAntiAddictionInit = false;
    bool IsOnline = false;
    bool IsIndentifyUserFinish = false;
    bool IsGuestDuration = false;
    AnalyticGuestType analyticGuestType = AnalyticGuestType::None;
    InGameState inGameState = InGameState::Online;
    std::unique_ptr<AntiAddictionCtrBase> antiAddictionCtrBase;
    /// What leaving the program does once the SDK agrees; the desktop's window closes through it.
    static inline std::function<void()> quitApplication;
};

/// The receiver of the SDK's callbacks for a controller.
class AntiAddictionDelegateBase {
public:
    using EventAction = Vanto::AntiAddiction::VantoKz3EventAction;
    virtual ~AntiAddictionDelegateBase() = default;
    virtual void ExecuteIndentifyCall();
    virtual void VerifyCertificationDelegate(EventAction eventAction);
    virtual void TimeLimitNotifyDelegate(EventAction eventAction, int eventCode, const std::string& title,
                                         const std::string& content);
    virtual void PlayerDisconnectionDelegate(const std::string& title, const std::string& content);
    void InitDelegate(bool result, const std::string& content);
};
class AntiAddictionDelegateChina final : public AntiAddictionDelegateBase {
public:
    static std::unique_ptr<AntiAddictionDelegateChina> Create() {
        return std::make_unique<AntiAddictionDelegateChina>();
    }
};

class AntiAddictionCtrBase {
public:
    using EventAction = Vanto::AntiAddiction::VantoKz3EventAction;
    virtual ~AntiAddictionCtrBase();

    virtual void Init();
    virtual void InitAntiAddiction();
    virtual void UpdateData(const std::shared_ptr<AntiAddictionData>& data);
    virtual void AntiAddictionCallBack(const std::shared_ptr<AntiAddictionData>& data);
    virtual void IndentifyUser(const std::function<void()>& action);
    virtual void IndentifyUser(int resultCode, const std::string* userId, bool isOfflineLogin);
    virtual void ExecuteIndentifyCall();
    virtual void PopupAntiAddictionUI(bool isForce);
    virtual void RefreshUI();
    virtual void ClearAntiPopUI();
    virtual void QuitGameCallback(const std::string& msg);
    virtual bool IsChineseMainland() const;
    virtual void Online(const std::function<void()>& onConnect);
    virtual void Offline(const std::function<void()>& onDisconnect);
    /// The region service's answer: with status 1 (success) and "isChina" in the answer's object, whether the
    /// device is in the mainland, and then the SDK's start when it is. Any other answer changes nothing.
    void OnResponse(int status, const std::string& actionApi, const std::string& data);

    bool isChinaIPAddress = false;
    std::string playerId;
    std::function<void()> indentifyUserDelegate;
    std::unique_ptr<AntiAddictionDelegateBase> antiAddictionDelegate;
    std::vector<std::shared_ptr<AntiAddictionData>> _AntiAddictionDataBaseList;
    bool isPoping = false;
    engine::Ref<AntiAddictionUI> _antiAddictionUI;
};

/// The mainland controller: it starts the SDK at once, and a guest whose time is over is asked to certify.
class AntiAddictionCtrChina final : public AntiAddictionCtrBase {
public:
    static std::unique_ptr<AntiAddictionCtrChina> Create();
    void Init() override;
    void RefreshUI() override;
    /// Shows the guest's time-over dialog for a guest notice at the head of the queue; whether it did.
    bool IsGuest(const std::shared_ptr<AntiAddictionData>& head);
};

/// A dialog that says why play ends, with one button that leaves the program. Nothing in the game shows it yet.
class AntiAddictionExitDialog final : public engine::Component {
public:
    static void Describe(engine::Type<AntiAddictionExitDialog>& type);
    void RefreshDialog(const std::string& desc);
    void OnQuitClick();

    engine::Ref<engine::FlatText> descTxt;
};

/// The notice pop-up, made from "Vanto/AntiAddiction/AntiAddictionUI": the notice's text with a Back button, or a
/// Quit button when play must end.
class AntiAddictionUI final : public engine::Component {
public:
    static void Describe(engine::Type<AntiAddictionUI>& type);
    static constexpr const char* kTemplatePath = "Vanto/AntiAddiction/AntiAddictionUI";

    /// A pop-up made from the template in `scene`, showing nothing yet; nullptr (with a warning) without one.
    static AntiAddictionUI* Create(engine::Scene& scene);

    void RefreshView(const std::shared_ptr<AntiAddictionData>& data);
    void QuitGameClick();
    void BackGameClick();

    engine::Ref<engine::FlatText> ContentText;
    engine::Ref<engine::SceneObject> QuitButton;
    engine::Ref<engine::SceneObject> BackButton;
    std::shared_ptr<AntiAddictionData> antiAddictionData;
};
