#include "collection/collection_types.h"

#include "collection/badge_select_menu.h"
#include "collection/character_launcher_machine.h"
#include "collection/character_turn_table.h"
#include "collection/mission_display.h"
#include "collection/mission_landmark.h"
#include "engine/scene/type.h"

void RegisterCollectionTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<BadgeSelectMenu>("BadgeSelectMenu");
    r.Register<CharacterLauncherMachine>("CharacterLauncherMachine");
    r.Register<CharacterTurnTable>("CharacterTurnTable");
    r.Register<MissionDisplay>("MissionDisplay");
    r.Register<MissionLandmark>("MissionLandmark");
}
