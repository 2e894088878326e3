// The developer panel's actions: what each button does to the game, the save and its services.

#include <chrono>

#include "collection/character_launcher_machine.h"
#include "collection/mission.h"
#include "collection/mission_stand.h"
#include "collection/wendle_rewards.h"
#include "engine/platform/screen.h"
#include "foundation/debug_options.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "gameplay/biped.h"
#include "gameplay/challenges.h"
#include "ui/developer_panel.h"
#include "ui/text/translations.h"

namespace {

constexpr int32_t kGiftCoins = 100;
constexpr int32_t kDistanceStep = 100;
// Used as the time left until the next free gift, whereas the advert wait below is the time passed
// since the last advert.
constexpr std::chrono::seconds kSoonDelivery{10};
constexpr std::chrono::hours kAdvertWait{1};
constexpr int kCaptureWidth = 1440;
constexpr int kCaptureHeight = 1920;

// Shifts the saved distance and stops at zero, so 60 moved by -100 becomes 0. The scene is then
// reloaded so that it starts with the new value.
void MoveBestDistance(int32_t by) {
    InventoryItem* distance = Inventory::Instance().DistanceReached();
    if (distance) distance->SetValue(std::max(0, distance->Value() + by));
    if (Game* game = Game::Instance()) game->ReloadScene();
}

}  // namespace

// Replaces the panel's whole action list and then asks for the panel. The handlers keep this game
// and the inventory by reference after the method returns, so both must outlive the list or it
// must be wired again.
void Game::WireDeveloperPanel() {
    using Action = DebugPanelOptions::Action;
    Inventory& inventory = Inventory::Instance();
    // Each entry pairs a name with a handler. Those given {} hold no handler at all, while the
    // promotions hold one that does nothing when called.
    DebugPanelOptions::Instance().actions = {
        Action{"ResetProgress",
               [this] {
                   // A living player is knocked over first. The save is deleted before the reload,
                   // so the new scene starts from the emptied inventory and not from old values.
                   if (PlayerExists() && !HasPlayerDied()) PlayerFallsOverByStretch();
                   Inventory::DeleteAll();
                   ReloadScene();
               }},
        Action{"Give100Coins", [&inventory] { inventory.Coins->Add(kGiftCoins); }},
        Action{"ResetGamesCount", [&inventory] { inventory.Games->SetValue(0); }},
        // Not built yet: the advert facade's test screens; the button waits for them.
        Action{"AdsTestSuite", {}},
        Action{"MakeNextDeliveryAvailable",
               [&inventory] {
                   // A gift timer that has never been set is left alone, so the button brings a
                   // running wait forward but does not start one.
                   if (inventory.TimeOfNextFreeGift->HasBeenSet()) inventory.TimeOfNextFreeGift->SetToNow();
               }},
        Action{"MakeNextDeliveryAvailableIn10Seconds",
               [&inventory] {
                   // The same condition as for the immediate delivery, but with ten seconds left
                   // to wait, so the countdown's last moments can be watched.
                   if (inventory.TimeOfNextFreeGift->HasBeenSet())
                       inventory.TimeOfNextFreeGift->SetTimeUntil(kSoonDelivery);
               }},
        Action{"MakeNextAdAvailable", [&inventory] { inventory.TimeOfLastAdWatch->SetTimeSince(kAdvertWait); }},
        Action{"SetWindowToCaptureSize",
               [] {
                   DebugOptions::Force_9x16_AspectRatio = true;
                   engine::Screen::SetResolution(kCaptureWidth, kCaptureHeight);
               }},
        Action{"CycleLanguage", [] { Translations::CycleLanguage(); }},
        Action{"ResurectPlayer",
               [this] {
                   // Revives only a player who exists and has died; at any other time the button
                   // does nothing.
                   gameplay::BiPed* player = gameplay::BiPed::Instance();
                   if (player && HasPlayerDied()) player->StartRevive();
               }},
        Action{"DistancePlus100", [] { MoveBestDistance(kDistanceStep); }},
        Action{"DistanceMinus100", [] { MoveBestDistance(-kDistanceStep); }},
        Action{"SpawnMissionStand",
               [] {
                   // Places a stand at the world origin, but only while no mission is active, so a
                   // mission in progress is not disturbed.
                   Mission* missions = Mission::Instance();
                   if (missions && !missions->HasActiveMission()) MissionStand::ResetScene(engine::Vec3(0.0f), false);
               }},
        Action{"CompleteMission",
               [] {
                   if (Mission* missions = Mission::Instance()) missions->ForceComplete();
               }},
        // A race against the player's own last run (or a scripted one), through the prepare screen.
        Action{"TestChallenge",
               [this] {
                   // The panel is hidden before the challenge starts, so that it does not stay
                   // over the prepare screen.
                   DebugOptions::HidePanel();
                   StartTestChallenge();
               }},
        Action{"TestReward", [] { WendleRewards::DEBUG_ClaimReward(); }},
        Action{"ResetAdventCalender",
               [&inventory] {
                   // Both values go together: the count returns to zero and the next gift falls
                   // due now, so the calendar can be opened again from its start.
                   // ProgressAdventDay moves the time alone and keeps the count.
                   inventory.TimeOfNextHolidayGift->SetToNow();
                   inventory.HolidayGiftsOpened->SetValue(0);
               }},
        Action{"ProgressAdventDay", [&inventory] { inventory.TimeOfNextHolidayGift->SetToNow(); }},
        // Not built yet: the advert placements.
        Action{"TestRewardedVideoAd", {}},
        Action{"TestInterstitialVideoAd", {}},
        // The two promotions have nothing to offer.
        Action{"TestStarterPromo", [] {}},
        Action{"TestRetainedPromo", [] {}},
        Action{"TriggerCapsuleReward",
               [this] {
                   // The machine is looked up when the button is pressed, not when the panel is
                   // wired, so it may come and go; without one the press does nothing.
                   if (CharacterLauncherMachine* machine = launcherMachine.Get()) machine->GiveCapsulePrize();
               }},
    };
    // Comes last, so the actions are already in place when the panel is created.
    DeveloperPanel::CreateIfEnabled();
}
