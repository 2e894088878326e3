// What the edition controller asks of the game: the interstitial gate's facts from the saves, the clocks and the
// world (the controller holds the rule itself), and a place for the holiday calendar it sets up.
#include <chrono>

#include "engine/scene/time.h"
#include "events/holiday_menu.h"
#include "events/vanto_control.h"
#include "events/vanto_halloween_menu.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/world.h"
#include "publisher/vanto_loyalty.h"

namespace {

/// Seconds since a saved date; a date never set lies far in the past.
double SecondsSince(const SavedDate* date) {
    if (!date) return 0.0;
    return std::chrono::duration<double>(date->TimeSince()).count();
}

}  // namespace

bool Game::ADPrefs::CanShowInterstitial() const {
    Game* game = Game::Instance();
    if (!game || !game->vantoControl) return false;
    Inventory& inventory = Inventory::Instance();
    World* world = World::Instance();
    VantoControl::InterstitialFacts facts;
    facts.activityWorld = world && world->isActivityWorldType(game->currentWorldType());
    facts.secondsSinceStart = engine::Time::unscaledTime;
    facts.secondsSinceAdFreeStart = SecondsSince(inventory.VantoLoyaltyRemoveAdsForXSeconds);
    facts.adFreeSeconds = VantoLoyalty::removeAdsXSeconds;
    facts.totalDistance = inventory.TotalDistanceReached ? inventory.TotalDistanceReached->Value() : 0;
    facts.secondsSinceRewardedAd = SecondsSince(inventory.TimeOfLastAdWatch);
    facts.secondsSinceInterstitial = SecondsSince(inventory.TimeOfLastInterstitial);
    return game->vantoControl->CanShowInterstitial(facts);
}

void Game::UseHolidayCalendar(engine::SceneObject* stuff, HolidayMenu* menu) {
    holidayStuff = stuff;
    holidayMenu = menu;
}

void Game::UseHalloweenMenu(engine::SceneObject* stuff, VantoHalloweenMenu* menu) {
    vantoHalloweenStuff = stuff;
    vantoHalloweenMenu = menu;
}
