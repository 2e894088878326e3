/*
 * Registers the obstacle, web, slab sound and prop types with the engine under their names, gives
 * the slab styles readable names, and finishes by installing the obstacle driver.
 */
#include "level/obstacles/obstacle_types.h"

#include "engine/scene/type.h"
#include "level/obstacles/obstacle.h"
#include "level/obstacles/obstacle_driver.h"
#include "level/obstacles/obstacle_effect.h"
#include "level/obstacles/paver_sounds.h"
#include "level/obstacles/player_relative_props.h"
#include "level/obstacles/web_builder.h"

void RegisterObstacleTypes() {
    // The numbers are written by hand, so each has to stay equal to the enumerator of that name.
    // `COUNT` is listed too, as it stands for a name that is no style.
    engine::SetEnumNames<PaverSoundTag::Style>(
        {{"PAVEMENT", 0}, {"CLOTH", 1}, {"METAL", 2}, {"WOOD", 3}, {"DIRT", 4}, {"COUNT", 5}});
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<Obstacle>("Obstacle");
    r.Register<ObstacleEffect>("ObstacleEffect");
    r.Register<ObstacleDriver>("ObstacleDriver");
    r.Register<WebSkin>("WebSkin");
    r.Register<PaverSoundTag>("PaverSoundTag");
    r.Register<KeepAboveInFrontFoot>("KeepAboveInFrontFoot");
    r.Register<KeepAbovePlayersHead>("KeepAbovePlayersHead");
    r.Register<KeepAtHeight>("KeepAtHeight");
    r.Register<KeepKinematicUntilPlayerMoves>("KeepKinematicUntilPlayerMoves");
    r.Register<LaunchAtPlayer>("LaunchAtPlayer");
    r.Register<ChanceToDisable>("ChanceToDisable");
    // The paving and the cracks reach the obstacles through these.
    ObstacleDriver::Install();
}
