/*
 * Enters the publisher layer's described types in the engine's type registry, each under a string
 * equal to its class name without the namespace. The same function joins layers by filling static
 * hooks of other classes, so that a quit, a language change, a loyalty report or a request for an
 * audio advert ends in the engine or in a publisher class. The hooks are static, so one run serves
 * the whole program, and a report raised before that run does not reach the functions set here.
 */
#include "publisher/publisher_types.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/type.h"
#include "presentation/sound/play_music_with_steps.h"
#include "publisher/analytics/loyalty_reports.h"
#include "publisher/anti_addiction/vanto_kz3_anti_addiction.h"
#include "publisher/anti_addiction/vanto_kz3_sample.h"
#include "publisher/anti_addiction_manager.h"
#include "publisher/async/vanto_async.h"
#include "publisher/async/vanto_queues.h"
#include "publisher/audio/audio_adverts.h"
#include "publisher/launch/vanto_launch.h"
#include "publisher/privacy/privacy_pop_up_config.h"
#include "publisher/privacy/vanto_privacy_policy.h"
#include "publisher/ui/vanto_dialog_ui.h"
#include "publisher/vadz/vanto_kz3_vadz.h"
#include "publisher/vanto_community_sdk_manager.h"
#include "publisher/vanto_gdpr_control.h"
#include "publisher/vanto_loyalty.h"
#include "ui/you_died_animator.h"

void RegisterPublisherTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<VantoCommunitySDKManager>("VantoCommunitySDKManager");
    r.Register<VantoCommunityCallback>("VantoCommunityCallback");
    r.Register<VantoLoyaltyCallback>("VantoLoyaltyCallback");
    r.Register<AntiAddictionUI>("AntiAddictionUI");
    r.Register<AntiAddictionExitDialog>("AntiAddictionExitDialog");
    // The names carry no namespace, so another class called Sample or Dialog would need a
    // different string here.
    r.Register<Vanto::AntiAddiction::Sample>("Sample");
    r.Register<Vanto::AntiAddiction::Dialog>("Dialog");
    // Leaving the program is what closing its window does.
    AntiAddictionManager::quitApplication = [] {
        // The quit is fed in as an input event, so the program ends along the same path as a
        // closed window; without an engine there is no input to feed, and the request does
        // nothing.
        if (engine::Engine::Exists())
            engine::Engine::Instance().GetInput().Feed({.kind = engine::InputEvent::Kind::Quit});
    };
    LanguageChangeButton::localeFollowsLanguage = VantoLoyalty::ChangeToThisLanguage;
    r.Register<Vanto::AntiAddiction::VantoKz3AntiDelegate>("VantoKz3AntiDelegate");
    LoyaltyReports::action = [](std::string_view action, const AnalyticsParams& data) {
        VantoLoyalty::trackAction(action, data);
    };
    // `amount` and `balance` have the same type, so swapping them would still compile; keep the
    // order the same on both sides.
    LoyaltyReports::balance = [](std::string_view type, int64_t amount, int64_t balance, std::string_view why) {
        VantoLoyalty::trackBalance(type, amount, balance, why);
    };
    r.Register<VantoLoyaltyEndGameButton>("VantoLoyaltyEndGameButton");
    r.Register<Vanto::Async::VantoQueueManager>("VantoQueueManager");
    r.Register<Vanto::Async::VantoSyncQueue>("VantoSyncQueue");
    r.Register<Vanto::Async::VantoAsyncQueue>("VantoAsyncQueue");
    r.Register<Vanto::VADZ::VantoKz3VadzCallback>("VantoKz3VadzCallback");
    r.Register<Vanto::VADZ::VantoVadzAdRevenue>("VantoVadzAdRevenue");
    r.Register<Vanto::VADZ::VantoAdSettings>("VantoAdSettings");
    r.Register<AudioAdvertsCallback>("AudioAdvertsCallback");
    r.Register<VantoLaunch>("VantoLaunch");
    PlayMusicWithSteps::requestAudioAdvert = VantoLaunch::ShowAudioAds;
    r.Register<PrivacyPopUpTexts>("PrivacyPopUpTexts");
    r.Register<PrivacyPopUpConfig>("PrivacyPopUpConfig");
    r.Register<VantoPrivacyPolicy>("VantoPrivacyPolicy");
    r.Register<OpenHyperLink>("OpenHyperLink");
    r.Register<VantoDialogUI>("VantoDialogUI");
    r.Register<VantoGDPRControl>("VantoGDPRControl");
}
