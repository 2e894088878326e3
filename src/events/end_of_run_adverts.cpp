// What the end-of-run menu, below this library, asks of the advert facade and the advert manager.

#include "events/end_of_run_adverts.h"

#include "collection/character_launcher_machine.h"
#include "collection/delivery_truck.h"
#include "collection/mission.h"
#include "collection/mission_stand.h"
#include "events/vanto_activity_control.h"
#include "events/vanto_ad_manager.h"
#include "events/vanto_control.h"
#include "events/wendle_ads.h"
#include "game/game.h"
#include "ui/main_buttons.h"

void InstallEndOfRunAdverts() {
    MainButtons::Adverts& a = MainButtons::adverts;
    a.incentivisedAvailable = WendleAds::IsIncentivisedAvailable;
    a.showIncentivised = WendleAds::ShowIncentivised;
    a.fetchIncentivised = WendleAds::FetchIncentivised;
    a.interstitialAvailable = WendleAds::IsInterstitialAvailable;
    a.showInterstitial = WendleAds::ShowInterstitial;
    a.fetchInterstitial = WendleAds::FetchInterstitial;
    a.canShowInterstitial = [] {
        Game* game = Game::Instance();
        return game && game->adPrefs.CanShowInterstitial();
    };
    a.claimVideo = [] { VantoAdManager::AdPosition = std::string(VantoAdManager::ADPOSITION_REVIVE_COIN); };
    a.placementPays = [] {
        VantoAdManager* manager = VantoAdManager::instance();
        if (manager) return manager->isVantoAdLogic();
        VantoAdManager::AdPosition.clear();
        return false;
    };
    // An activity revive video that closes or fails unpaid must not leave the run's clock stopped for good.
    a.videoClosed = [] { VantoActivityControl::Instance().ReviveVideoEnded(); };
    a.coinAmounts = [] {
        Game* game = Game::Instance();
        return game && game->vantoControl ? game->vantoControl->coinsEarned : VantoControl().coinsEarned;
    };
    CharacterLauncherMachine::videoButtons = {
        [] {
            if (VantoAdManager* m = VantoAdManager::instance()) {
                m->showGachaAdButton();
                m->showGachaAdButtonRetry();
            }
        },
        [] {
            if (VantoAdManager* m = VantoAdManager::instance()) m->refreshGachaAdButton();
        },
        [] {
            if (VantoAdManager* m = VantoAdManager::instance()) m->controlGachaAdButtonObj(false);
        },
        [] {
            if (VantoAdManager* m = VantoAdManager::instance()) m->refreshGachaAdButtonRetry();
        },
        [](bool paid) {
            if (VantoAdManager* m = VantoAdManager::instance()) m->isVantoPurchaseLaunch = paid;
        },
    };
    // The free gift, doubled for a video: the panel takes the coins over and pays them itself.
    DeliveryTruck::offerToDoubleGift = [](int32_t coins) {
        VantoAdManager* m = VantoAdManager::instance();
        return m && m->OfferToDoubleFreeGift(coins);
    };
    a.prizeVideoOffered = [] {
        VantoAdManager* m = VantoAdManager::instance();
        return m && m->isShowGachaAdButtonEndGame();
    };
    a.prizeMachineOpened = [] {
        if (VantoAdManager* m = VantoAdManager::instance()) m->refreshGachaAdButton();
    };
    a.freeGiftOfferUp = [] {
        VantoAdManager* m = VantoAdManager::instance();
        return m && m->isShowFreeGiftAdButton;
    };
    // The mission stand's video doubles the mission's reward, once: paying it clears the offer.
    MissionStand::offerDoubleReward = [] {
        if (VantoAdManager* m = VantoAdManager::instance()) m->showMissionAdButton();
    };
    Mission::takeDoubleReward = [] {
        VantoAdManager* m = VantoAdManager::instance();
        if (!m || !m->isMissionDoubleCoin()) return false;
        m->SetIsMissionDoubleCoin(false);
        return true;
    };
    // The tester's video pays nothing: neither a placement's reward nor the end screen's offer.
    VantoControl::forgetAdvertPurpose = [] {
        VantoAdManager::AdPosition.clear();
        if (MainButtons* menu = MainButtons::Instance()) menu->ForgetVideoPurpose();
    };
    // The menu hears every advert from the start; before it exists what arrives is dropped.
    WendleAds::SetIncentivisedDisplayListener([](const std::string& state, const std::string& tag) {
        if (MainButtons* menu = MainButtons::Instance()) menu->IncentivisedAdListener(state, tag);
    });
    WendleAds::SetInterstitialDisplayListener([](const std::string& state, const std::string& tag) {
        if (MainButtons* menu = MainButtons::Instance()) menu->InterstitialAdListener(state, tag);
    });
}
