// The controller's calls into engine modules that have not joined this branch yet: physics, rendering, input,
// animation and analytics. One small function each, so that each module is met in one place.

#include "game/game.h"

// Not built yet: the engine's physics world.
void Game::SetPhysicsGravity(const engine::Vec3&) {}
void Game::SetLayerCollision(int32_t, int32_t, bool) {}
void Game::AddLaunchGroundCollider(engine::SceneObject&, const engine::Vec3&) {}

// Not built yet: the engine's renderer, cameras and quality settings.
void Game::SetShaderGlobal(const char*, const engine::Vec4&) {}
void Game::SetMainCameraCulling(uint32_t, uint32_t) {}
void Game::SetTargetFrameRate(int32_t) {}
void Game::SetQualityLevel(int32_t) {}
int32_t Game::QualityLevel() { return desiredQualityLevel(); }
float Game::ScreenAspect() { return 540.0f / 960.0f; }
void Game::SaveScreenshot() {}

// Not built yet: the engine's analytics events.
void Game::SendEngineAnalytics(const std::string&, const AnalyticsData&) {}

// Not built yet: the engine's animation. The boot animation counts as finished once its exit has begun, and the
// count-down, driven by the game clock, as ended at its longest.
bool Game::BootAnimationIsPlaying() const { return false; }
void Game::PlayBootAnimationExit() {}
bool Game::SampleCountDown(float t) { return t < 5.0f; }

// Not built yet: the engine's keys, pointer and touches. No key is ever down and no finger on the screen; Left
// Shift and Backslash wait for keys of their own.
bool Game::KeyWentDown(engine::Key) { return false; }
bool Game::KeyHeld(engine::Key) { return false; }
bool Game::LeftShiftHeld() { return false; }
bool Game::BackslashWentDown() { return false; }
bool Game::AnyPointerDown() { return false; }
bool Game::DeveloperKeysOn() { return false; }
void Game::ReadFingers(std::vector<Finger>& fingers) const { fingers.clear(); }
