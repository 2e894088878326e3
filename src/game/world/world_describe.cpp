// The authored fields of a world asset, in the order a world's file lists them.

#include "game/world/world.h"

namespace {

// Pairs each enumerator's name with its number for the three enums that world assets use. The
// world types come from kWorldTypeNames, the same table that LoadWorlds walks and
// RegisterWorldTypes names them from, so a world added there gets its name here without further
// work. The other two lists are written out by hand.
void NameTheEnums() {
    std::vector<std::pair<std::string, int>> worldTypes;
    // The number is the enumerator's value, not its place in the table: RandomWorld is the eighth
    // row but goes in as 9998. The name is a string_view in the table and is copied into a
    // std::string here.
    for (const WorldTypeName& t : kWorldTypeNames) worldTypes.emplace_back(t.name, static_cast<int>(t.type));
    engine::SetEnumNames<WorldType>(worldTypes);
    // These numbers repeat the values of ScoreType and ComboType in world.h, and the compiler does
    // not compare them. An enumerator added or renumbered there needs the same change here, or its
    // name would stand for another rule.
    engine::SetEnumNames<World::ScoreType>({{"PAVER", 0}, {"COLLECTED", 1}, {"TIMED", 2}, {"COLLECTEDTIME", 3}});
    engine::SetEnumNames<World::ComboType>({{"OFF", 0}, {"NORMAL", 1}, {"UNTIMED", 2}, {"SPEEDUP", 3}});
}

}  // namespace

// Ties each authored key to the member it fills. The keys are plain strings, so renaming a member
// leaves its key as it was, and changing a key parts it from the files that use it.
// DistanceReached, BestScore, BestScoreWithoutRevive and MissionDistance have no entry because
// they are not authored: BindSavedItems takes them from the inventory once the asset is loaded.
void World::Describe(engine::Type<World>& type) {
    // Comes first so that the names are known before worldType, scoreType and comboType, the enum
    // fields below, are described.
    NameTheEnums();
    // Of these fields, worldType decides how a loaded world is found: GetWorldForType compares it
    // and not the folder the asset came from, so two worlds with the same value would leave the
    // later one unreachable by type.
    type.Field("opponentPlayerOffset", &World::opponentPlayerOffset)
        .Field("environments", &World::environments)
        .Field("difficulties", &World::difficulties)
        .Field("weathers", &World::weathers)
        .Field("checkpointAsset", &World::checkpointAsset)
        .Field("useCheckpointCameras", &World::useCheckpointCameras)
        .Field("playerCameraTransitionDist", &World::playerCameraTransitionDist)
        .Field("cameraDistanceScale", &World::cameraDistanceScale)
        .Field("gameplayCameraPositions", &World::gameplayCameraPositions)
        .Field("gameplayCameraOffsets", &World::gameplayCameraOffsets)
        .Field("androidLeaderboardID_BestScore", &World::androidLeaderboardID_BestScore)
        .Field("androidLeaderboardID_DistanceReached", &World::androidLeaderboardID_DistanceReached)
        .Field("forceNumberOfChunksToLoad", &World::forceNumberOfChunksToLoad)
        .Field("checkpointCompleteOverrideSound", &World::checkpointCompleteOverrideSound)
        .Field("checkpointNormalCoinsAmount", &World::checkpointNormalCoinsAmount)
        .Field("checkpointGoldCoinsAmount", &World::checkpointGoldCoinsAmount)
        .Field("reachedCheckpointSound", &World::reachedCheckpointSound)
        .Field("worldType", &World::worldType)
        .Field("minimapMesh", &World::minimapMesh)
        .Field("minimapMeshOffset", &World::minimapMeshOffset)
        .Field("title", &World::title)
        .Field("info", &World::info)
        .Field("unlockRequirement", &World::unlockRequirement)
        .Field("unlockRequirementInsertNumber", &World::unlockRequirementInsertNumber)
        .Field("chunksPerSpeedupTile", &World::chunksPerSpeedupTile)
        .Field("paverSounds", &World::paverSounds)
        .Field("everIncreasingCheckpointSize", &World::everIncreasingCheckpointSize)
        .Field("endGameAtEndOfCheckpoint", &World::endGameAtEndOfCheckpoint)
        .Field("chunkLength", &World::chunkLength)
        .Field("checkpointLength", &World::checkpointLength)
        .Field("disableCheckpointSpawnsBeforeDistance", &World::disableCheckpointSpawnsBeforeDistance)
        .Field("scoreType", &World::scoreType)
        .Field("comboType", &World::comboType)
        .Field("playerFrictionIfBellowGround", &World::playerFrictionIfBellowGround)
        .Field("hasSeenItemName", &World::hasSeenItemName)
        .Field("scoreStartDistance", &World::scoreStartDistance)
        .Field("minUpsellDistance", &World::minUpsellDistance)
        .Field("allowOtherPlayers", &World::allowOtherPlayers)
        .Field("allowCars", &World::allowCars)
        .Field("allowCoffee", &World::allowCoffee)
        .Field("allowSpeedCheckpoints", &World::allowSpeedCheckpoints)
        .Field("charaterRemoveCPOffset", &World::charaterRemoveCPOffset)
        .Field("noOverStretchDeath", &World::noOverStretchDeath)
        .Field("maxStretchLength", &World::maxStretchLength)
        .Field("noPaverDrawing", &World::noPaverDrawing)
        .Field("noStepEffects", &World::noStepEffects)
        .Field("noRedStepEffect", &World::noRedStepEffect)
        .Field("alwaysDrawCracks", &World::alwaysDrawCracks)
        .Field("showCheckpointGoalText", &World::showCheckpointGoalText)
        .Field("missionMinTimeToWait", &World::missionMinTimeToWait)
        .Field("characterDepthOffset", &World::characterDepthOffset)
        .Field("characterStandSmall", &World::characterStandSmall)
        .Field("characterStandLarge", &World::characterStandLarge)
        .Field("achievementId", &World::achievementId)
        .Field("deliveryTruckHeight", &World::deliveryTruckHeight)
        .Field("incrementalSpeeds", &World::incrementalSpeeds)
        .Field("footSpeedScale", &World::footSpeedScale)
        .Field("speedupSounds", &World::speedupSounds)
        .Field("forceTutorialAtStart", &World::forceTutorialAtStart)
        .Field("unlockableSpawnOffset", &World::unlockableSpawnOffset)
        .Field("checkpointOffset", &World::checkpointOffset);
}
