#include "presentation/overlay_cameras.h"

#include <cmath>
#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/math/random.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/game.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "presentation/lighting_settings.h"

namespace {

constexpr float kOverlayShadowDistance = 3.0f;  // The interface only shadows itself, close up.
constexpr float kLevelSlideDistance = 150.0f;   // Units the level slides sideways behind a menu.

engine::Camera* CameraAbove(const engine::SceneObject& from) {
    for (const engine::SceneObject* o = from.Parent(); o; o = o->Parent())
        if (auto* camera = o->GetComponent<engine::Camera>()) return camera;
    return nullptr;
}

void CopyLens(const engine::Camera& from, engine::Camera& to) {
    to.SetFieldOfView(from.FieldOfView());
    to.SetNearClip(from.NearClip());
    to.SetFarClip(from.FarClip());
}

// Applies a look to the air while keeping the sun where the day put it.
void ApplyKeepingSun(const LightingState& look) {
    engine::Light* sun = LightingSettings::mainLight();
    if (!sun) return;
    engine::Quat keep = sun->Owner().Rotation();
    LightingSettings::ApplyState(look, true);
    sun->Owner().SetRotation(keep);
}

}  // namespace

void SecondaryCamera::Describe(engine::Type<SecondaryCamera>& type) {
    type.Field("vignetteShader", &SecondaryCamera::vignetteShader)
        .Field("separableBlurShader", &SecondaryCamera::separableBlurShader)
        .Field("chromAberrationShader", &SecondaryCamera::chromAberrationShader);
}

void SecondaryCamera::OnCreate() {
    parentCamera = CameraAbove(Owner());
    myCamera = GetComponent<engine::Camera>();
}

void SecondaryCamera::OnEnable() { m_isSupported = true; }

void SecondaryCamera::OnStart() {
    for (const std::string* shader : {&vignetteShader, &separableBlurShader, &chromAberrationShader}) {
        if (CheckShader(*shader)) continue;
        SetEnabled(false);
        return;
    }
}

bool SecondaryCamera::CheckShader(const std::string& shader) {
    std::filesystem::path file = engine::Resources::Root() / "Shaders" / (shader + ".frag");
    if (shader.empty() || !std::filesystem::exists(file)) {
        engine::Log::Error("Missing shader in {}", Owner().PathName());
        return false;
    }
    return true;
}

void SecondaryCamera::OnBeforeCull() {
    LightingSettings* lighting = LightingSettings::Instance();
    if (lighting && lighting->postRenderedHudLighting && LightingSettings::mainLight())
        ApplyKeepingSun(lighting->postRenderedHudLighting->settings());
    engine::Camera* parent = parentCamera.Get();
    engine::Camera* mine = myCamera.Get();
    if (parent && mine) CopyLens(*parent, *mine);
    engine::RenderSettings& air = engine::RenderSettings::Current();
    prevShadowDistance = air.shadowDistance;
    air.shadowDistance = kOverlayShadowDistance;
    if (MainCamera* main = MainCamera::Singleton()) main->UpdateAndCaptureSharingFrame();
}

void SecondaryCamera::OnBeforeRender() {
    if (engine::Camera* mine = myCamera.Get()) mine->SetClear(engine::ClearMode::DepthOnly);
}

void SecondaryCamera::OnAfterRender() {
    LightingSettings* lighting = LightingSettings::Instance();
    if (lighting && LightingSettings::mainLight()) LightingSettings::ApplyState(lighting->currentState(), true);
    engine::RenderSettings::Current().shadowDistance = prevShadowDistance;
    // The screen pass has nothing to do: the world is drawn straight to the screen, never into a target.
    const CameraState& was = MainCamera::cameraStateWas;
    if (MainCamera* main = MainCamera::Singleton()) {
        if (FieldOfViewSetter* setter = main->fieldOfViewSetter()) setter->desiredXFieldOfView = was.fov;
        main->Owner().SetPositionAndRotation(was.pos, was.rot);
    }
    MainCamera::overrideCameraState = {};
}

void WorldCamera::OnBeforeCull() {
    engine::Camera* parent = CameraAbove(Owner());
    engine::Camera* mine = GetComponent<engine::Camera>();
    Game* game = Game::Instance();
    Owner().SetLocalRotation(engine::math::Identity());
    if (!parent) return;
    float slide = game ? kLevelSlideDistance * game->levelBackAmount() : 0.0f;
    Owner().SetPosition(parent->Owner().Position() + engine::math::kRight * slide);
    if (mine) {
        CopyLens(*parent, *mine);
        mine->SetClear(engine::ClearMode::None);
    }
}

void VloggerCamera::Describe(engine::Type<VloggerCamera>& type) {
    type.Field("size", &VloggerCamera::size)
        .Field("anchor", &VloggerCamera::anchor)
        .Field("offset", &VloggerCamera::offset);
}

void VloggerCamera::OnStart() {
    for (engine::SceneObject* o = &Owner(); o && !attachedToBody; o = o->Parent())
        if (auto* body = o->GetComponent<gameplay::CharacterRigidbody>()) attachedToBody = body;
    cam = Owner().GetComponentInChildren<engine::Camera>(true);
}

engine::Vec4 VloggerCamera::ViewportFor(float aspect) const {
    engine::Vec2 s = aspect > 1.0f ? engine::Vec2(size.x / aspect, size.y) : engine::Vec2(size.x, size.y * aspect);
    engine::Vec2 at = anchor + s * offset;
    return {at.x, at.y, s.x, s.y};
}

bool VloggerCamera::ShouldShow() const {
    Game* game = Game::Instance();
    const gameplay::CharacterRigidbody* body = attachedToBody.Get();
    gameplay::BiPed* player = gameplay::BiPed::Instance();
    if (!game || !game->IsInGameplay() || !body || !player || body->biPed() != player) return false;
    // A figure that fell into lava films nothing worth seeing.
    const engine::SceneObject* sky = game->skySphere.Get();
    return !(player->hasFallenOver() && sky && body->Owner().Position().y < sky->Position().y);
}

void VloggerCamera::OnFrame() {
    engine::Camera* c = cam.Get();
    if (!c) return;
    bool show = ShouldShow();
    c->SetEnabled(show);
    if (show) c->SetRect(ViewportFor(Game::aspectRatio()));
}

void CopyMainCamera::OnFrame() { Copy(); }
void CopyMainCamera::OnBeforeCull() { Copy(); }

void CopyMainCamera::Copy() {
    engine::Camera* main = MainCamera::Instance();
    engine::Camera* mine = GetComponent<engine::Camera>();
    if (main && mine && main != mine) CopyLens(*main, *mine);
    if (engine::SceneObject* t = MainCamera::InstanceTransform()) {
        Owner().SetPositionAndRotation(t->Position(), t->Rotation());
        Owner().SetLocalScale(t->LocalScale());
    }
}

void TemporaryCameraOverride::Describe(engine::Type<TemporaryCameraOverride>& type) {
    type.Field("fov", &TemporaryCameraOverride::fov)
        .Field("shakeMagnitude", &TemporaryCameraOverride::shakeMagnitude)
        .Field("shakeChangeSpeed", &TemporaryCameraOverride::shakeChangeSpeed)
        .Field("drag", &TemporaryCameraOverride::drag)
        .Field("acceleration", &TemporaryCameraOverride::acceleration)
        .Field("snapOn", &TemporaryCameraOverride::snapOn);
}

void TemporaryCameraOverride::OnEnable() {
    currentCameraShakeTime = 1.0f;
    currentCameraShakeOffset = engine::Vec2(0.0f);
    makeNextFrameInstant = snapOn;
}

CameraState TemporaryCameraOverride::cameraState() const {
    const engine::SceneObject& o = Owner();
    CameraState s;
    s.pos = o.Position() + o.Up() * currentCameraShakeOffset.y + o.Right() * currentCameraShakeOffset.x;
    s.rot = o.Rotation();
    MainCamera* main = MainCamera::Singleton();
    FieldOfViewSetter* setter = main ? main->fieldOfViewSetter() : nullptr;
    s.fov = fov > 0.0f ? fov : (setter ? setter->desiredXFieldOfView : 0.0f);
    s.drag = drag;
    s.acceleration = acceleration;
    return s;
}

void TemporaryCameraOverride::OnFrame() {
    if (!MainCamera::Instance()) return;
    float frameDrag = drag;
    if (frameDrag > 0.0f && makeNextFrameInstant) frameDrag = 0.0f;
    makeNextFrameInstant = false;
    if (shakeMagnitude > 0.0f) {
        currentCameraShakeTime += engine::Time::deltaTime * shakeChangeSpeed;
        if (currentCameraShakeTime > 1.0f) {
            currentCameraShakeTime -= std::floor(currentCameraShakeTime);
            currentCameraShakeOffset = engine::Random::InsideUnitCircle() * shakeMagnitude;
        }
    } else {
        currentCameraShakeTime = 0.0f;
        currentCameraShakeOffset = engine::Vec2(0.0f);
    }
    CameraState s = cameraState();
    s.drag = frameDrag;
    MainCamera::overrideCameraState = s;
}

void TemporaryCameraOverride::OnAfterFrame() {
    if (MainCamera::Instance()) MainCamera::overrideCameraState = cameraState();
}
