// What the end-of-run menu, below this library, asks of the advert facade, the advert manager and the loyalty
// service.

#include "events/end_of_run_adverts.h"

#include <optional>

#include "collection/catalogue/character_slice_properties.h"
#include "collection/character_launcher_machine.h"
#include "collection/character_turn_table.h"
#include "collection/delivery_truck.h"
#include "collection/mission.h"
#include "collection/mission_stand.h"
#include "events/vanto_activity_control.h"
#include "events/vanto_ad_manager.h"
#include "events/vanto_control.h"
#include "events/wendle_ads.h"
#include "foundation/inventory.h"
#include "game/game.h"
#include "game/world/world.h"
#include "publisher/vanto_loyalty.h"
#include "ui/main_buttons.h"

namespace {

int32_t ValueOf(const InventoryItem* item) { return item ? item->Value() : 0; }

std::string CharacterOfRow(const CharacterTurnTable& table, int type) {
    const collection::CharacterSliceProperties* slice = table.Row(type).selectedSlice();
    return slice && slice->characterProperties ? slice->characterProperties->name : std::string();
}

/// What the run's summary says, from the pieces that know it; nothing without a turntable to name the figure.
std::optional<LoyaltyWalkFacts> WalkFacts(int32_t revivedIndex) {
    Game* game = Game::Instance();
    const CharacterTurnTable* table = CharacterTurnTable::Instance();
    if (!game || !table) return std::nullopt;
    const World* world = World::Instance();
    LoyaltyWalkFacts facts;
    facts.worldType = game->currentWorldType();
    facts.coinsNow = ValueOf(Inventory::Instance().Coins);
    facts.revivedIndex = revivedIndex;
    facts.bestScore = world ? ValueOf(world->BestScore) : 0;
    facts.distanceReached = world ? ValueOf(world->DistanceReached) : 0;
    facts.chunkLength = Game::LengthPerChunk();
    if (const VantoControl* control = game->vantoControl) {
        facts.startingPoint = control->startingPoint;
        facts.runtime = Game::unscaledTime() - control->startingTime;
    }
    facts.coinDoubler = Game::CoinDoublerOwned();
    facts.legs = CharacterOfRow(*table, 0);
    facts.body = CharacterOfRow(*table, 1);
    facts.head = CharacterOfRow(*table, 2);
    return facts;
}

}  // namespace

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
    MainButtons::walkCompleted = [](int32_t revivedIndex) {
        return VantoLoyalty::TrackWalkCompleted([revivedIndex] { return WalkFacts(revivedIndex); });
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
