#include "events/vanto_activity_control.h"

#include <string>

#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "publisher/analytics/vanto_current_analytics.h"

void VantoActivityControl::fixedFrameCountUpdate(const gameplay::BiPed& player) {
    World* world = World::Instance();
    Game* game = Game::Instance();
    if (!world || !world->isActivityWorldType(WorldType::AllWorlds) || !game || !game->IsInGameplay()) return;
    if (!isStartGame() || playerDied || player.hasFallenOver() || player.isReversingDeath()) return;
    ++fixedFrameCount;
}

void VantoActivityControl::TakePresent() {
    ++presentCount;
    if (InventoryItem* saved = Inventory::Instance().VantoActivityPresentCounts) saved->Add(1);
}

void VantoActivityControl::ReportPresentTaken() const {
    VantoCurrentAnalytics::CustomEvent(VantoCurrentAnalytics::VantoAnalytics_Moxbellow, {{"PresentCount", 1}});
    VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Moxbellow, {{"PresentCount", "1"}});
}

void VantoActivityControl::Win() {
    isWon = true;
    if (InventoryItem* saved = Inventory::Instance().VantoActivityPresentCounts) saved->Add(getCurrentPresentCounts());
}

void VantoActivityControl::ReportWin() const {
    int presents = getCurrentPresentCounts();
    VantoCurrentAnalytics::CustomEvent(VantoCurrentAnalytics::VantoAnalytics_Moxbellow, {{"PresentCount", presents}});
    VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Moxbellow,
                                              {{"PresentCount", std::to_string(presents)}});
    if (!currentMissionInfo) return;
    using Action = MissionInfo::ActionType;
    const char* key = currentMissionInfo->action == Action::Time ? "FinishedCountTime" : "FinishedCountStep";
    const char* revived = playerDied ? "Revived" : "NoRevive";
    VantoCurrentAnalytics::CustomEvent(VantoCurrentAnalytics::VantoAnalytics_Moxbellow, {{key, revived}});
    VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Moxbellow, {{key, revived}});
}
