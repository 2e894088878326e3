/*
 * Keeps the main camera reachable through static accessors and prepares its view around each
 * render, along with the field-of-view conversion and the one-shot sound sources. `OnCreate`
 * installs the component as the current camera and builds its sources. Before culling it records
 * its pose, takes the override, then sets angle, shadow distance and shake; the clear mode is
 * chosen just before rendering and the shadow distance is written back afterwards. The override,
 * the shakes and the render target are static, so they are not tied to one camera object's
 * lifetime.
 */
#include "presentation/camera/main_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_object.h"
#include "foundation/debug_options.h"
#include "game/game.h"
#include "presentation/capture/recorder.h"

namespace {

engine::Ref<MainCamera> s_Instance;

constexpr float kSettingsShadowDistance = 15.0f;
constexpr float kStartupShadowDistance = 6.5f;
// `AudioMixerType` values index the table below and the sources built from it, so a new group
// needs an entry at its enum value and a higher count here.
constexpr int32_t kMixerGroupCount = 5;

// The weight is not limited here, so callers clamp it first.
float Lerp(float p, float q, float t) { return p + (q - p) * t; }
float Clamp01(float v) { return engine::math::Clamp01(v); }

void SetCameraAngle(engine::SceneObject& object, float verticalDegrees) {
    if (engine::Camera* camera = object.GetComponent<engine::Camera>()) camera->SetFieldOfView(verticalDegrees);
}
float ShadowDistance() { return engine::RenderSettings::Current().shadowDistance; }
void SetShadowDistance(float distance) { engine::RenderSettings::Current().shadowDistance = distance; }
// The sky and the street cover the whole view, so only depth is cleared; without them the background is plain.
void ClearCameraBackground(engine::SceneObject& object, bool solidColour) {
    if (engine::Camera* camera = object.GetComponent<engine::Camera>())
        camera->SetClear(solidColour ? engine::ClearMode::Color : engine::ClearMode::DepthOnly);
}
// The mixer groups, in the order of AudioMixerType. All but the music sit under the effects' volume, so the
// settings' switch and a pause silence them together.
struct MixerGroup {
    const char* name;
    const char* parent;
};
constexpr MixerGroup kMixerGroups[kMixerGroupCount] = {
    {"UI", "SFX"}, {"Foley", "SFX"}, {"VO", "SFX"}, {"Vehicle", "SFX"}, {"Music", engine::AudioMixer::kMaster}};

// Adds one source per group, in table order, to the object of the audio listener among the
// children, or to the camera's own object if there is none. The sources are made even without an
// engine; only the mixer groups are then left out.
std::vector<engine::AudioSource*> MakeMixerGroupSources(engine::SceneObject& owner) {
    engine::SceneObject* at = &owner;
    if (auto* listener = owner.GetComponentInChildren<engine::AudioListener>(true)) at = &listener->Owner();
    engine::AudioMixer* mixer = engine::Engine::Exists() ? &engine::Engine::Instance().Audio().Mixer() : nullptr;
    std::vector<engine::AudioSource*> sources;
    for (const MixerGroup& g : kMixerGroups) {
        // A group may already exist, for instance from an earlier camera, and is then reused.
        if (mixer && !mixer->HasGroup(g.name)) mixer->AddGroup(g.name, g.parent);
        engine::AudioSource& source = at->AddComponent<engine::AudioSource>();
        source.mixerGroup = g.name;
        sources.push_back(&source);
    }
    return sources;
}
void PlayOneShot(engine::AudioSource* source, SoundClip* clip, float volume) { source->PlayOneShot(clip, volume); }

}  // namespace

const char* MixerGroupName(AudioMixerType group) {
    // An out-of-range value takes the nearest end: 7 gives "Music", -1 gives "UI".
    int32_t index = std::clamp(static_cast<int32_t>(group), 0, kMixerGroupCount - 1);
    return kMixerGroups[static_cast<size_t>(index)].name;
}

CameraState MainCamera::overrideCameraState;
CameraState MainCamera::cameraStateWas;
std::vector<MainCamera::CameraShaker> MainCamera::cameraShakers;

void FieldOfViewSetter::Describe(engine::Type<FieldOfViewSetter>& type) {
    type.Field("desiredXFieldOfView", &FieldOfViewSetter::desiredXFieldOfView);
}

void FieldOfViewSetter::OnStart() {
    fieldOfViewOnStart = desiredXFieldOfView;
    UpdateFeildOfView();
}

void FieldOfViewSetter::OnFrame() { UpdateFeildOfView(); }

void FieldOfViewSetter::UpdateFeildOfView() {
    if (!IsLive()) return;
    SetCameraAngle(Owner(), GetCorrectFovForXFov(desiredXFieldOfView));
}

// On a portrait screen the horizontal angle is converted through its tangent: 50 degrees at aspect
// 0.5 gives 2 * atan(tan(25) / 0.5), about 86 degrees. A wider than square screen uses the angle
// directly as the vertical one. At aspect 1 both ways agree, so there is no jump between them. The
// device scale applies before either.
float FieldOfViewSetter::GetCorrectFovForXFov(float x) {
    if (deviceFovScale) x *= deviceFovScale();
    float aspect = Game::aspectRatio();
    if (aspect > 1.0f) return x;
    float half = x * 0.5f * engine::math::kDegToRad;
    return 2.0f * std::atan(std::tan(half) / aspect) * engine::math::kRadToDeg;
}

void MainCamera::Describe(engine::Type<MainCamera>& type) {
    type.Field("badgeSelectShadowDistance", &MainCamera::badgeSelectShadowDistance)
        .Field("sharingOverlayOrthoCamera", &MainCamera::sharingOverlayOrthoCamera);
}

// A camera created later replaces the earlier one as the instance.
void MainCamera::OnCreate() {
    s_Instance = this;
    fovSetter = GetComponent<FieldOfViewSetter>();
    audioSources = MakeMixerGroupSources(Owner());
}

// The flag is set before the search, so finding nothing is remembered too, and a recorder added
// after the first call is not picked up.
reelix::Recorder* MainCamera::sharingRecorder() {
    if (!hasLookedForRecorder) {
        hasLookedForRecorder = true;
        recorder = Owner().GetComponentInChildren<reelix::Recorder>(true);
    }
    return recorder.Get();
}

void MainCamera::UpdateAndCaptureSharingFrame() {
    if (reelix::Recorder* r = sharingRecorder()) CaptureSharingFrame(*r, Game::unscaledDeltaTime(), mainRenderTarget());
}

// The recorder goes first because it supplies the frame that the overlay is drawn into; a null
// frame means there is nothing to draw over.
void MainCamera::CaptureSharingFrame(reelix::Recorder& r, float dt, engine::Texture* source) {
    engine::RenderTexture* frame = r.UpdateAndCaptureFrame(dt, source);
    engine::Camera* overlay = sharingOverlayOrthoCamera.Get();
    if (!frame || !overlay) return;
    // Over the picture already in the frame: the overlay's own depth only. The light it is drawn in is its
    // camera's business (`SharingOverlayCamera`).
    overlay->SetClear(engine::ClearMode::DepthOnly);
    overlay->RenderOnceInto(*frame);
}

void MainCamera::OnDestroy() {
    // Another camera may have taken over by now, and destroying this one must not clear that
    // reference.
    if (s_Instance.Get() == this) s_Instance.Reset();
}

MainCamera* MainCamera::Singleton() { return s_Instance.Get(); }

engine::Camera* MainCamera::Instance() {
    MainCamera* camera = s_Instance.Get();
    return camera ? camera->GetComponent<engine::Camera>() : nullptr;
}

engine::SceneObject* MainCamera::InstanceTransform() {
    MainCamera* camera = s_Instance.Get();
    return camera ? &camera->Owner() : nullptr;
}

engine::Vec3 MainCamera::InstancePos() {
    engine::SceneObject* t = InstanceTransform();
    return t ? t->Position() : engine::Vec3(0.0f);
}

void MainCamera::SetInstancePos(const engine::Vec3& position) {
    if (engine::SceneObject* t = InstanceTransform()) t->SetPosition(position);
}

engine::Quat MainCamera::InstanceRot() {
    engine::SceneObject* t = InstanceTransform();
    return t ? t->Rotation() : engine::math::Identity();
}

void MainCamera::SetInstanceRot(const engine::Quat& rotation) {
    if (engine::SceneObject* t = InstanceTransform()) t->SetRotation(rotation);
}

engine::Vec3 MainCamera::ListenerPos() { return InstancePos(); }

// A missing camera or clip makes this a silent no-op.
void MainCamera::PlaySound(SoundClip* clip, AudioMixerType group, float volume) {
    MainCamera* camera = s_Instance.Get();
    if (!camera || !clip) return;
    if (engine::AudioSource* source = camera->GetSourceForType(group)) PlayOneShot(source, clip, volume);
}

engine::AudioSource* MainCamera::GetSourceForType(AudioMixerType group) const {
    // Also keeps the clamp below valid, as its upper bound would be -1 with no sources.
    if (audioSources.empty()) return nullptr;
    int32_t last = static_cast<int32_t>(audioSources.size()) - 1;
    int32_t index = std::clamp(static_cast<int32_t>(group), 0, last);
    return audioSources[static_cast<size_t>(index)];
}

// Stored as absolute unscaled times, so the time scale does not stretch a shake. Entries add up,
// and `ApplyShakes` removes them once they have ended.
void MainCamera::AddCameraShake(float startRadius, float endRadius, float length, float timeOffset) {
    float start = Game::unscaledTime() + timeOffset;
    cameraShakers.push_back({start, start + length, startRadius, endRadius});
}

bool MainCamera::DontDrawBackground() {
    Game* game = Game::Instance();
    return game ? game->DontDrawBackground() : DebugOptions::ForceDontDrawBackground;
}

std::unique_ptr<engine::RenderTexture> MainCamera::s_mainRenderTarget;

// Repeated calls with an unchanged screen size keep the same texture. A change of size, an empty
// screen or `wanted` being false destroys it, so a pointer from `mainRenderTarget` must not be
// held across this call.
void MainCamera::SetWantsMainRenderTarget(bool wanted) {
    engine::Vec2 screen = engine::Graphics::ScreenSize();
    int width = static_cast<int>(screen.x), height = static_cast<int>(screen.y);
    engine::RenderTexture* t = s_mainRenderTarget.get();
    if (!wanted || width <= 0 || height <= 0 || (t && (t->Width() != width || t->Height() != height)))
        s_mainRenderTarget.reset();
    // Tests the owning pointer rather than `t`, which dangles after the reset above.
    if (wanted && width > 0 && height > 0 && !s_mainRenderTarget) {
        s_mainRenderTarget = engine::MakeAsset<engine::RenderTexture>(width, height);
        s_mainRenderTarget->SetName("MainRenderTarget");
    }
}

// The order matters. The pose is recorded before anything alters it, and the override sets the
// desired angle before the setter applies it. The shadow distance is worked out from the
// overridden height, and the shake comes last so that it adds to the override and stays out of
// `cameraStateWas`.
void MainCamera::OnBeforeCull() {
    RecordStateWas();
    ApplyOverride();
    if (fovSetter) fovSetter->UpdateFeildOfView();
    ApplyShadowDistance();
    ApplyShakes();
}

void MainCamera::RecordStateWas() {
    cameraStateWas.pos = Owner().Position();
    cameraStateWas.rot = Owner().Rotation();
    // Without a setter the angle is 0, which makes the recorded state invalid by `IsValid`.
    cameraStateWas.fov = fovSetter ? fovSetter->desiredXFieldOfView : 0.0f;
}

void MainCamera::ApplyOverride() {
    const CameraState& o = overrideCameraState;
    // A positive drag is not applied here: the camera director flies the follower to it.
    if (!o.IsValid() || o.drag > 0.0f) return;
    // With a negative drag `cameraStateWas` keeps the pose from before this line, so the override
    // can be undone after the render.
    Owner().SetPositionAndRotation(o.pos, o.rot);
    if (fovSetter) fovSetter->desiredXFieldOfView = o.fov;
    // A snapping override stays after the render: the overlay camera restores to it.
    if (o.drag == 0.0f) RecordStateWas();
}

void MainCamera::ApplyShadowDistance() {
    Game* game = Game::Instance();
    if (!game) return;
    // Kept for `OnAfterRender`. Without it each render would blend from the previous render's
    // result and the setting would drift.
    prevShadowDistance = ShadowDistance();
    // The weight peaks when `settingsMenuAmount` is 1 and is zero at 0 and at 2. At 0.5, a
    // distance of 25 becomes 20, halfway to 15.
    float a =
        Lerp(prevShadowDistance, kSettingsShadowDistance, Clamp01(1.0f - std::fabs(1.0f - game->settingsMenuAmount)));
    float b = Lerp(kStartupShadowDistance, a, Clamp01(game->startupCameraTransitionOutAmount));
    float c = closeUpShadowDistance ? closeUpShadowDistance(b, Owner().Position().y) : b;
    // Blended last, so a fully open badge menu overrides the results of the steps above.
    SetShadowDistance(Lerp(c, badgeSelectShadowDistance, Clamp01(game->badgeSelectMenuAmount)));
}

void MainCamera::ApplyShakes() {
    float now = Game::unscaledTime();
    engine::Vec2 offset{0.0f};
    // Walks backwards so that erasing an entry shifts only those already visited.
    for (size_t i = cameraShakers.size(); i-- > 0;) {
        const CameraShaker& s = cameraShakers[i];
        if (s.endTime < now) {
            cameraShakers.erase(cameraShakers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A shake of no length would divide zero by zero. Otherwise the radius runs from start to
        // end: from 0.4 to 0 over 0.5 s, it is 0.2 after 0.25 s.
        float t = s.endTime == s.startTime ? 0.0f : Clamp01((now - s.startTime) / (s.endTime - s.startTime));
        // A new random point is drawn at each render, so the view jitters rather than following a
        // path.
        offset += engine::Random::InsideUnitCircle() * (s.startRadius + (s.endRadius - s.startRadius) * t);
    }
    if (offset == engine::Vec2(0.0f)) return;
    engine::SceneObject& o = Owner();
    // The shift is along the camera's own right and up axes, so the view does not move nearer or
    // farther.
    o.SetPosition(o.Position() + o.Right() * offset.x + o.Up() * offset.y);
}

// Chosen anew for each render, so showing or hiding the background takes effect without a separate
// notification.
void MainCamera::OnBeforeRender() { ClearCameraBackground(Owner(), DontDrawBackground()); }

void MainCamera::OnAfterRender() { SetShadowDistance(prevShadowDistance); }
