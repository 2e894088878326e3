/*
 * Reports a landmark to the active mission once World's MissionDistance value goes past it.
 * OnEnable starts the check anew, and OnFrame does nothing more after landmarkSeen is set.
 */
#include "collection/mission_landmark.h"

#include "collection/mission.h"
#include "engine/scene/scene_object.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/world.h"

void MissionLandmark::Describe(engine::Type<MissionLandmark>& type) {
    type.Field("missionTag", &MissionLandmark::missionTag);
}

void MissionLandmark::OnEnable() {
    landmarkSeen = false;
    readyForCheck = false;
}

void MissionLandmark::OnFrame() {
    if (landmarkSeen) return;
    World* world = World::Instance();
    Game* game = Game::Instance();
    if (!world || !world->MissionDistance || !game) return;
    int32_t mark = world->MissionDistance->Value();
    if (!readyForCheck) {
        Mission* missions = Mission::Instance();
        if (!missions || !missions->HasActiveMission()) return;
        distance = game->GetDistanceForWorldPosition(Owner().Position().z);
        readyForCheck = true;
        // With the landmark at 300, a mark of 350 here closes it without a report; a mark of 250
        // leaves it open until the value reaches 301.
        landmarkSeen = distance < mark;
        return;
    }
    if (distance < mark) {
        if (Mission* missions = Mission::Instance())
            missions->OnAction(MissionInfo::ActionType::Landmark, 1.0f, missionTag);
        landmarkSeen = true;
    }
}
