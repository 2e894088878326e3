#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "publisher/audio/audio_adverts.h"

namespace engine {
class SceneObject;
}

/// The controller of the launch scene: it starts the analytics service, asks the age once, starts the publisher's
/// game SDK, advertising SDK and audio adverts with consent flags from that age, shows an app-open advert if one
/// is ready three seconds later, and loads the game scene.
class VantoLaunch final : public engine::Component {
public:
    static void Describe(engine::Type<VantoLaunch>& type);

    static constexpr std::string_view TAG = "[VantoLaunch]";
    static constexpr std::string_view PLACEMENT_GAME_LAUNCH = "game_launch";
    static constexpr std::string_view PLACEMENT_START_GAME = "start_game";
    static constexpr std::string_view kGameScene = "Game";
    static constexpr float kAdvertWaitSeconds = 3.0f;
    // Consent thresholds, the same in every SDK.
    static constexpr int kUnderAgeBelow = 13;
    static constexpr int kConsentAbove = 15;
    static constexpr int kDoNotSellBelow = 16;

    /// The controller's data; it outlives the launch scene, so the game scene can still show audio adverts.
    struct Shared;
    static Shared* Instance();

    static bool HasNetwork();
    static bool IsChinaChannel();
    /// Puts the publish channel in place of the one the game SDK reports at the launch scene's start.
    static void SetChannelCodeForTests(std::string code);
    static bool IsOfflineEnterGameEnable();
    static void RefreshLoginButton(bool isShowButton);
    /// Shows an audio advert when the unit has one; with no unit, nothing.
    static void ShowAudioAds();
    /// An audio advert is playing: the game's own sound stays silent until it ends.
    static bool IsAudioAdvertPlaying();
    static bool IsChineseMainland();
    static const std::string& ChannelCode();

    /// Loads the game scene; what a scene load means is the app's, so it is handed in.
    static void SetSceneLoader(std::function<void(std::string_view scene)> loader);

    /// The age answer: consent flags and the start of every SDK, then the wait for the app-open advert.
    void OnAge(int age);

    void Login();
    void StartGame();
    void ShowButton();

private:
    void OnCreate() override;
    void OnStart() override;

    void StartAdvertising(int age);
    void StartAudioAdverts();
    engine::Routine WaitForAdvert();

    engine::Ref<engine::SceneObject> loginObj, loadObj, loginButtonObj;
    bool isCanPlayGame = false;
};

/// The start-up's data that lives for the whole process.
struct VantoLaunch::Shared {
    engine::Ref<VantoLaunch> controller;
    std::string channelCode;
    bool isLaunchIdentify = false;
    bool isChineseIP = false;
    std::string openAdPlacement;
    std::shared_ptr<AudioAdverts::Unit> adUnit;
    bool audioAdvertPlaying = false;
    int tempSFXVolume = 0;  ///< The saved volumes as the playing audio advert began.
    int tempMusicVolume = 0;
    bool appOpenHandlersOn = false;
    bool gameSceneRequested = false;
    int appOpenHandlerIds[5] = {};
};
