// The controller's calls into engine modules: physics, rendering, input, animation and analytics. One small
// function each, so that each module is met in one place.

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/time.h"
#include "game/game.h"
#include "presentation/camera/main_camera.h"
#include "publisher/analytics/vanto_current_analytics.h"

namespace {

constexpr float kPortraitAspect = 540.0f / 960.0f;  // Before the window has said its size.

bool IsLayer(int32_t layer) { return layer >= 0 && layer < engine::PhysicsWorld::kLayerCount; }

const engine::Input* EngineInput() {
    return engine::Engine::Exists() ? &engine::Engine::Instance().GetInput() : nullptr;
}

}  // namespace

void Game::SetPhysicsGravity(const engine::Vec3& g) {
    if (engine::Engine::Exists()) engine::Engine::Instance().Physics().SetGravity(g);
}

void Game::SetLayerCollision(int32_t a, int32_t b, bool collide) {
    if (!engine::Engine::Exists() || !IsLayer(a) || !IsLayer(b)) return;
    engine::Engine::Instance().Physics().SetLayerCollision(a, b, collide);
}

// The floor the prize machine's pieces land on; a unit box, scaled by its object.
void Game::AddLaunchGroundCollider(engine::SceneObject& ground, const engine::Vec3& centre) {
    auto* box = ground.GetComponent<engine::BoxCollider>();
    if (!box) box = &ground.AddComponent<engine::BoxCollider>();
    box->SetCenter(centre);
}

void Game::SetShaderGlobal(const char* name, const engine::Vec4& value) {
    engine::Graphics::SetGlobalVector(name, value);
}

void Game::SetMainCameraCulling(uint32_t removeMask, uint32_t addMask) {
    engine::Camera* camera = MainCamera::Instance();
    if (camera) camera->SetCullingMask((camera->CullingMask() & ~removeMask) | addMask);
}

namespace {
constexpr int32_t kLowestQuality = 0;
constexpr int32_t kShadowQuality = 2;
}  // namespace

void Game::SetTargetFrameRate(int32_t framesPerSecond) {
    if (engine::Engine::Exists()) engine::Engine::Instance().SetTargetFrameRate(framesPerSecond);
}
// The lowest quality draws no shadows; the game's other level does.
void Game::SetQualityLevel(int32_t level) { engine::RenderSettings::Current().shadows = level > kLowestQuality; }
int32_t Game::QualityLevel() { return engine::RenderSettings::Current().shadows ? kShadowQuality : kLowestQuality; }

float Game::ScreenAspect() {
    const engine::Input* input = EngineInput();
    if (!input || input->ScreenWidth() <= 0 || input->ScreenHeight() <= 0) return kPortraitAspect;
    return static_cast<float>(input->ScreenWidth()) / static_cast<float>(input->ScreenHeight());
}

// The developer's key for store pictures: the last drawn frame, named by the local time so that none is overwritten.
void Game::SaveScreenshot() {
    if (!engine::Engine::Exists() || engine::Engine::Instance().DataFolder().empty()) return;
    engine::Image frame = engine::CaptureScreen();
    if (frame.Empty()) {
        engine::Log::Warning("Game -> SaveScreenshot: nothing has been drawn yet");
        return;
    }
    std::string stamp = engine::FormatWallTime(engine::Clocks::Local().Now());
    std::erase_if(stamp, [](char c) { return c == '-' || c == ':' || c == 'T'; });
    std::filesystem::path file =
        engine::Engine::Instance().DataFolder() / fmt::format("Screenshot-{}-{}.png", stamp, engine::Time::frameCount);
    std::string error;
    if (engine::WritePng(file, frame, &error))
        engine::Log::Info("Game -> SaveScreenshot: {}", file.string());
    else
        engine::Log::Warning("Game -> SaveScreenshot: {}", error);
}

void Game::SendEngineAnalytics(const std::string& name, const AnalyticsData& data) {
    VantoJSONObject::Map values;
    for (const auto& [key, value] : data) values.Set(key, value);
    VantoCurrentAnalytics::OrbisCustomEvent(name, values);
}

namespace {
constexpr const char* kBootExitState = "IconOut";
constexpr const char* kCountDownState = "CountDownTimer";

engine::Animator* AnimatorOf(const engine::Ref<engine::SceneObject>& object) {
    return object ? object->GetComponent<engine::Animator>() : nullptr;
}
}  // namespace

bool Game::BootAnimationIsPlaying() const {
    const engine::Animator* animator = AnimatorOf(bootupAnimation);
    return animator && animator->IsPlaying(kBootExitState);
}

// A boot animation without its exit simply counts as finished: play must never wait for a clip that is not there.
void Game::PlayBootAnimationExit() {
    engine::Animator* animator = AnimatorOf(bootupAnimation);
    if (animator && animator->HasState(kBootExitState)) animator->Play(kBootExitState);
}

bool Game::SampleCountDown(float t) {
    engine::Animator* animator = AnimatorOf(countdownAnimation);
    if (!animator || !animator->HasState(kCountDownState) || t >= animator->StateLength(kCountDownState)) return false;
    float before = animator->Hold(kCountDownState, t);
    if (before != t) animator->FireEvents(before, t);
    return true;
}

bool Game::KeyWentDown(engine::Key key) {
    const engine::Input* input = EngineInput();
    return input && input->GetKeyDown(key);
}

bool Game::KeyHeld(engine::Key key) {
    const engine::Input* input = EngineInput();
    return input && input->GetKey(key);
}

// The engine has no Left Shift or Backslash key yet: neither is ever down.
bool Game::LeftShiftHeld() { return false; }
bool Game::BackslashWentDown() { return false; }

bool Game::AnyPointerDown() {
    const engine::Input* input = EngineInput();
    return input && !input->Touches().empty();
}

bool Game::DeveloperKeysOn() {
    const engine::Input* input = EngineInput();
    return input && input->DeveloperKeys();
}

void Game::ReadFingers(std::vector<Finger>& fingers) const {
    fingers.clear();
    const engine::Input* input = EngineInput();
    if (!input) return;
    for (const engine::Touch& t : input->Touches()) {
        Finger f;
        f.id = t.id;
        f.began = t.phase == engine::TouchPhase::Began;
        f.down = t.phase != engine::TouchPhase::Ended;
        f.overInterface = f.began && input->IsOverInterface(t.position);
        fingers.push_back(f);
    }
}
