// What the controller asks of the level, the music, the camera followers, the lighting and the recorder.
//
// Not built yet: the level's chunks and pools, the music director, the lighting director and the gameplay
// recorder. Until the chunks come the level is one plain street, built whole with the scene, so every chunk counts
// as loaded and nothing records.

#include <algorithm>

#include "game/game.h"
#include "level/plain_street.h"
#include "level/traffic/car.h"
#include "presentation/lag_to_transform.h"

gameplay::Ground* Game::mainPlayerGround() const {
    PlainStreet* street = PlainStreet::Instance();
    return street ? street->Lane() : nullptr;
}

void Game::ResetLevel(int32_t, bool) { ResetLanes(); }
bool Game::AllChunksAreLoaded() const { return true; }
bool Game::CarShouldLeaveForSettings(engine::SceneObject& car) const {
    const Car* driver = car.GetComponent<Car>();
    return driver && (driver->hasDecidedToCrossCrossing() || driver->isOnMainRoad);
}
void Game::ResetObstacles(const engine::Vec3&) {}
void Game::SpawnSparkle(const engine::Vec3&, float) {}
void Game::PlaySpeedupSound(int32_t, float) {}
void Game::UpdateMusic() {}

void Game::SnapCameraFollowers() {
    if (cameraMover) cameraMover->InstantUpdate();
}

void Game::JumpCameraFollowerForFrames(int32_t frames) {
    if (cameraMover) cameraMover->setToFinalForNextNFrames = std::max(cameraMover->setToFinalForNextNFrames, frames);
}

void Game::OffsetLighting(const engine::Vec3&) {}
// Not built yet: the interface objects that stand in front of the camera.
void Game::UpdatePositionInFrontOfCameraComponents() {}
bool Game::HasGameplayRecorder() const { return false; }
void Game::ResetGameplayRecorder() {}
bool Game::StickerEditorWantsRecording() const { return false; }
