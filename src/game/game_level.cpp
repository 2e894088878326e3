// What the controller asks of the level, the music, the camera followers, the lighting and the recorder.
//
// Not built yet: the level's chunks, pools and traffic, the music director, the camera and logo followers, the
// lighting director and the gameplay recorder. Each call here has the neutral answer of a street with nothing on
// it: every chunk is loaded, no car needs moving, nothing records. These are the only places where the controller
// reaches them.

#include "game/game.h"

void Game::ResetLevel(int32_t, bool) {}
bool Game::AllChunksAreLoaded() const { return true; }
bool Game::CarShouldLeaveForSettings(engine::SceneObject&) const { return false; }
void Game::ResetObstacles(const engine::Vec3&) {}
void Game::SpawnSparkle(const engine::Vec3&, float) {}
void Game::PlaySpeedupSound(int32_t, float) {}
void Game::UpdateMusic() {}
void Game::SnapCameraFollowers() {}
void Game::JumpCameraFollowerForFrames(int32_t) {}
void Game::OffsetLighting(const engine::Vec3&) {}
void Game::UpdatePositionInFrontOfCameraComponents() {}
bool Game::HasGameplayRecorder() const { return false; }
void Game::ResetGameplayRecorder() {}
bool Game::StickerEditorWantsRecording() const { return false; }
