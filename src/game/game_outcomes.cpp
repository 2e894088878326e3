// The controller wires the meta-game to what play announces, once, when the game scene is created. Within one
// kind of outcome the listeners hear it in the order in which they are added here, which is the order the game's
// rules fix: the score first, then the wallet, the missions, analytics, the live events and the services.

#include <string>

#include "collection/mission.h"
#include "collection/unlockable.h"
#include "engine/scene/type.h"
#include "events/vanto_control.h"
#include "foundation/inventory.h"
#include "foundation/outcomes.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/checkpoint.h"
#include "gameplay/fall_outcomes.h"
#include "level/traffic/car.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "publisher/vanto_loyalty.h"

namespace {

using gameplay::BiPed;
using Death = BiPed::DeathType;

// The activity world counts how its runs fail, by joint or by stretch, whichever figure fell.
void ReportActivityFailure(Death type) {
    World* world = World::Instance();
    if (!world || !world->isActivityWorldType(WorldType::AllWorlds)) return;
    if (type != Death::Crack && type != Death::Stretch) return;
    VantoCurrentAnalytics::CustomEvent(VantoCurrentAnalytics::VantoAnalytics_Moxbellow,
                                       {{"FailedCount", BiPed::DeathTypeName(type)}});
    VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Moxbellow,
                                              {{"FailedCount", BiPed::DeathTypeName(type)}});
}

// Past the tutorial every death is counted by its kind; during it only the two a beginner meets.
void ReportDeath(const Game& game, Death type) {
    using Analytics = VantoCurrentAnalytics;
    if (game.hasPassedTutorial()) {
        Analytics::customEventMetrics(Analytics::VantoMetrics_Death,
                                      {{engine::EnumName(game.currentWorldType()), BiPed::DeathTypeName(type)}});
    } else if (type == Death::Stretch) {
        Analytics::customEventMetrics(Analytics::VantoMetrics_TutorialsDeath_Stretch);
    } else if (type == Death::Crack) {
        Analytics::customEventMetrics(Analytics::VantoMetrics_TutorialsDeath_Crack);
    }
}

}  // namespace

void Game::ListenToOutcomes() {
    m_outcomes->Clear();
    ListenToSteps();
    ListenToFallsAndRevives();
}

void Game::ListenToSteps() {}

void Game::ListenToFallsAndRevives() {
    using namespace gameplay;
    Outcomes& o = *m_outcomes;
    // The same-joint revive rule keeps the joint; it is asked while the run ends.
    o.Listen<PlayerTouchedJoint>([this](const PlayerTouchedJoint& touched) {
        if (vantoControl) vantoControl->vantoCurrentCrack = touched.crackIndex;
    });

    // The loyalty service's walk summary counts burns and slips of any figure; the activity its failures; only the
    // player's fall ends the run, unless the world stands the figure up again by itself.
    o.Listen<FigureFell>([](const FigureFell& fell) {
        if (fell.deathType == Death::Burned) ++VantoLoyalty::burned;
        if (fell.deathType == Death::Ice) ++VantoLoyalty::slipped;
    });
    o.Listen<FigureFell>([](const FigureFell& fell) { ReportActivityFailure(fell.deathType); });
    o.Listen<FigureFell>([this](const FigureFell& fell) {
        if (!fell.isPlayer || fell.willAutoRevive) return;
        PlayerDied();
        ReportDeath(*this, fell.deathType);
    });

    o.Listen<ReviveBegan>([](const ReviveBegan&) { Car::RemoveAllCars(); });
    o.Listen<ReviveEnded>([this](const ReviveEnded&) { Resurect(); });

    Checkpoint::unlockAhead = &Unlockable::IsThereAnUnlockAhead;
    o.Listen<CheckpointCoinsPaid>([](const CheckpointCoinsPaid& paid) {
        Mission::Instance().OnAction(MissionInfo::ActionType::Coins, paid.coins, "");
        VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_CoinGet,
                                                  {{"Checkpoint", std::to_string(paid.coins)}});
    });
    o.Listen<CheckpointCrossed>([this](const CheckpointCrossed&) {
        Mission::Instance().OnAction(MissionInfo::ActionType::Checkpoint, 1, "");
        Inventory& inventory = Inventory::Instance();
        if (inventory.CheckpointsInCurrentWorld)
            inventory.CheckpointsInCurrentWorld->SetValue(inventory.CheckpointsInCurrentWorld->Value() + 1);
        VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Game,
                                                  {{engine::EnumName(currentWorldType()), "1"}});
    });
}
