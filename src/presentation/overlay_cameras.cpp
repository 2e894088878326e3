/*
 * Draws the views layered over the main one: an overlay with its own light and lens, the level's
 * camera, a small inset that films the player, and a follower of the main camera. The overlay
 * borrows shared state, namely the render settings, the lights and the main camera's pose, so its
 * hooks work in pairs: what is changed before the cull or render is put back after it. The overlay
 * also closes the frame by running the screen effects over the finished picture and clearing the
 * camera override. A temporary override therefore has to publish its pose again on every frame it
 * wants to hold.
 */
#include "presentation/overlay_cameras.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/math/random.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/debug_options.h"
#include "game/game.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "presentation/lighting_settings.h"

namespace {

constexpr float kOverlayShadowDistance = 3.0f;  // The interface only shadows itself, close up.
constexpr float kLevelSlideDistance = 150.0f;   // Units the level slides sideways behind a menu.
constexpr float kBlurStep = 1.0f / 256.0f;      // Of the picture's height, between the blur's taps.
constexpr const char* kCopyPass = "_COPY";

// The search starts at the parent, so a camera on the object itself is never returned; the nearest
// ancestor's camera wins, and null means there is none.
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
    // Read before ApplyState, which turns the sun when its second argument is true; read
    // afterwards, the day's angle would already be lost.
    engine::Quat keep = sun->Owner().Rotation();
    LightingSettings::ApplyState(look, true);
    sun->Owner().SetRotation(keep);
}

}  // namespace

// Turns the sun to the start-up look's direction for this camera's render. The flag is cleared
// first, so that each early return leaves OnAfterRender with nothing to undo.
void SharingOverlayCamera::OnBeforeRender() {
    turnedSun = false;
    engine::Light* sun = LightingSettings::mainLight();
    const LightingSettings* lighting = LightingSettings::Instance();
    if (!sun || !lighting || !lighting->startupSettings) return;
    const engine::Vec3 direction = lighting->startupSettings->settings().direction;
    if (direction == engine::Vec3(0.0f)) return;  // The start keeps the day's sun: so does the overlay.
    // Saved just before the turn, because sunWas is the sole record of the rotation that
    // OnAfterRender restores.
    sunWas = sun->Owner().Rotation();
    sun->Owner().SetRotation(engine::math::LookRotation(direction));
    turnedSun = true;
}

void SharingOverlayCamera::OnAfterRender() {
    engine::Light* sun = LightingSettings::mainLight();
    if (turnedSun && sun) sun->Owner().SetRotation(sunWas);
    turnedSun = false;
}

void SecondaryCamera::Describe(engine::Type<SecondaryCamera>& type) {
    type.Field("vignetteShader", &SecondaryCamera::vignetteShader)
        .Field("separableBlurShader", &SecondaryCamera::separableBlurShader)
        .Field("chromAberrationShader", &SecondaryCamera::chromAberrationShader);
}

// The parent camera is looked up once here, so moving the object under another camera later does
// not change whose lens is copied.
void SecondaryCamera::OnCreate() {
    parentCamera = CameraAbove(Owner());
    myCamera = GetComponent<engine::Camera>();
}

void SecondaryCamera::OnEnable() { m_isSupported = true; }

// Materials are made only when all three shaders are found. If one is missing the component turns
// itself off and the material pointers are never filled, which ApplyScreenEffects checks for
// through m_CopyMaterial.
void SecondaryCamera::OnStart() {
    for (const std::string* shader : {&vignetteShader, &separableBlurShader, &chromAberrationShader}) {
        if (CheckShader(*shader)) continue;
        SetEnabled(false);
        return;
    }
    MakeMaterials();
}

void SecondaryCamera::MakeMaterials() {
    auto make = [this](const std::string& shader) {
        auto m = engine::MakeAsset<engine::Material>(shader);
        m->SetName(shader + " (" + Owner().Name() + ")");
        // Screen passes replace what is there: no depth, no culling, no blending.
        m->SetDepthTest(false);
        m->SetDepthWrite(false);
        m->SetCull(engine::CullMode::Off);
        return m;
    };
    m_VignetteMaterial = make(vignetteShader);
    m_SeparableBlurMaterial = make(separableBlurShader);
    m_ChromAberrationMaterial = make(chromAberrationShader);
    // The plain copy is a second material on the aberration shader, told apart by its keyword, so
    // it needs no shader file of its own.
    m_CopyMaterial = make(chromAberrationShader);
    m_CopyMaterial->EnableKeyword(kCopyPass);
}

// A name maps to a file under the resource root: "Blur" looks for Shaders/Blur.frag. An empty name
// counts as missing.
bool SecondaryCamera::CheckShader(const std::string& shader) {
    std::filesystem::path file = engine::Resources::Root() / "Shaders" / (shader + ".frag");
    if (shader.empty() || !std::filesystem::exists(file)) {
        engine::Log::Error("Missing shader in {}", Owner().PathName());
        return false;
    }
    return true;
}

// Sets up the interface's light, lens and shadow reach before anything is culled. OnAfterRender
// undoes the look and the shadow distance, so the two must run as a pair.
void SecondaryCamera::OnBeforeCull() {
    LightingSettings* lighting = LightingSettings::Instance();
    if (lighting && lighting->postRenderedHudLighting && LightingSettings::mainLight())
        ApplyKeepingSun(lighting->postRenderedHudLighting->settings());
    engine::Camera* parent = parentCamera.Get();
    engine::Camera* mine = myCamera.Get();
    if (parent && mine) CopyLens(*parent, *mine);
    engine::RenderSettings& air = engine::RenderSettings::Current();
    // Kept before the overwrite below; taken after it, the short overlay distance would be
    // restored as if it were the world's.
    prevShadowDistance = air.shadowDistance;
    air.shadowDistance = kOverlayShadowDistance;
    if (MainCamera* main = MainCamera::Singleton()) main->UpdateAndCaptureSharingFrame();
}

void SecondaryCamera::OnBeforeRender() {
    if (engine::Camera* mine = myCamera.Get()) mine->SetClear(engine::ClearMode::DepthOnly);
}

void SecondaryCamera::OnAfterRender() {
    LightingSettings* lighting = LightingSettings::Instance();
    // Puts the world's look back in place of the interface's. The saved shadow distance is written
    // after this, so it has the last word.
    if (lighting && LightingSettings::mainLight()) LightingSettings::ApplyState(lighting->currentState(), true);
    engine::RenderSettings::Current().shadowDistance = prevShadowDistance;
    const LightingState::ScreenEffects effects =
        lighting ? lighting->currentState().screenEffects : LightingState::ScreenEffects{};
    // The request follows this frame's effects, while the pass below runs whenever a target
    // exists. With all effects at zero it then amounts to plain copies.
    MainCamera::SetWantsMainRenderTarget(DebugOptions::PostProcessing && WantsScreenPass(effects));
    if (engine::RenderTexture* target = MainCamera::mainRenderTarget()) ApplyScreenEffects(effects, *target);
    // Returns the main camera to the pose and field of view held in cameraStateWas, undoing what
    // was set for this frame's rendering.
    const CameraState& was = MainCamera::cameraStateWas;
    if (MainCamera* main = MainCamera::Singleton()) {
        if (FieldOfViewSetter* setter = main->fieldOfViewSetter()) setter->desiredXFieldOfView = was.fov;
        main->Owner().SetPositionAndRotation(was.pos, was.rot);
    }
    MainCamera::overrideCameraState = {};
}

// The vignette radius alone does not ask for a pass, since it only shapes a vignette that has some
// strength.
bool SecondaryCamera::WantsScreenPass(const LightingState::ScreenEffects& e) {
    return e.chromaticAberration > 0.0f || e.vignette != 0.0f || e.blur != 0.0f;
}

// Textures are remade only when the size changes, so a steady screen size allocates nothing. The
// halves are held to at least 1, because a side of 1 would otherwise divide down to 0.
void SecondaryCamera::EnsureTemporaries(int width, int height) {
    auto ensure = [](std::unique_ptr<engine::RenderTexture>& t, int w, int h) {
        if (t && t->Width() == w && t->Height() == h) return;
        t = engine::MakeAsset<engine::RenderTexture>(w, h);
    };
    ensure(m_finished, width, height);
    ensure(m_half, std::max(1, width / 2), std::max(1, height / 2));
    ensure(m_halfTemporary, std::max(1, width / 2), std::max(1, height / 2));
}

// Blurs in two passes, down into the spare half-size texture and then across back into the first.
// The step across is divided by the aspect to cover the same distance on screen: at aspect 2 it is
// 1/512 of the width, which equals 1/256 of the height.
void SecondaryCamera::BlurInto(engine::RenderTexture& half, float aspect) {
    m_blurDown.SetVector("offsets", {0.0f, kBlurStep, 0.0f, 0.0f});
    m_blurAcross.SetVector("offsets", {kBlurStep / aspect, 0.0f, 0.0f, 0.0f});
    engine::Graphics::Blit(&half, m_halfTemporary.get(), m_SeparableBlurMaterial.get(), &m_blurDown);
    engine::Graphics::Blit(m_halfTemporary.get(), &half, m_SeparableBlurMaterial.get(), &m_blurAcross);
}

void SecondaryCamera::ApplyScreenEffects(const LightingState::ScreenEffects& e, engine::RenderTexture& target) {
    if (!m_CopyMaterial) return;
    int width = target.Width(), height = target.Height();
    EnsureTemporaries(width, height);
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // Distances from the middle are measured in the shorter side, so the tunnel stays round on any screen.
    engine::Vec2 side = aspect > 1.0f ? engine::Vec2(aspect, 1.0f) : engine::Vec2(1.0f, 1.0f / aspect);
    // At 1600 by 800 the aspect is 2, side is (2, 1) and the scale starts (3, 2); at 800 by 1600
    // it starts (2, 3).
    engine::Vec4 screenScale(side.x + 1.0f, side.y + 1.0f, 2.0f, 2.0f);
    engine::Graphics::GrabFrame(&target);
    if (e.vignette == 0.0f && e.blur == 0.0f) {
        // The copy is needed even with nothing to darken or blur, because the aberration pass
        // reads from m_finished.
        engine::Graphics::Blit(&target, m_finished.get(), m_CopyMaterial.get());
    } else {
        bool blurred = e.blur != 0.0f;
        if (blurred) {
            engine::Graphics::Blit(&target, m_half.get(), m_CopyMaterial.get());
            BlurInto(*m_half, aspect);
        }
        // Set to null when there is no blur, since the material lives across frames and would
        // otherwise keep an earlier blurred picture.
        m_VignetteMaterial->SetTexture("_VignetteTex", blurred ? m_half.get() : nullptr);
        // Turns an amount into a steepening strength: 0 gives 0, 0.5 gives 1 and 0.75 gives 3. The
        // blur below uses the same curve.
        m_vignetteValues.SetFloat("_Intensity", 1.0f / (1.0f - e.vignette) - 1.0f);
        m_vignetteValues.SetFloat("_Blur", 1.0f / (1.0f - e.blur) - 1.0f);
        m_vignetteValues.SetFloat("_VignetteRadius", e.vignetteRadius);
        m_vignetteValues.SetVector("_ScreenScale", screenScale);
        engine::Graphics::Blit(&target, m_finished.get(), m_VignetteMaterial.get(), &m_vignetteValues);
    }
    m_aberrationValues.SetVector("_ScreenScale", screenScale);
    m_aberrationValues.SetFloat("_ChromaticAberration", e.chromaticAberration);
    engine::Graphics::Blit(m_finished.get(), &target, m_ChromAberrationMaterial.get(), &m_aberrationValues);
    engine::Graphics::Blit(&target, nullptr, m_CopyMaterial.get());
}

// Follows the parent's position and lens, but moves along the world's right axis as the level goes
// back: an amount of 0.5 shifts it 75 units.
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
        // Keeps what earlier cameras have drawn, so the level is added to the picture instead of
        // replacing it.
        mine->SetClear(engine::ClearMode::None);
    }
}

void VloggerCamera::Describe(engine::Type<VloggerCamera>& type) {
    type.Field("size", &VloggerCamera::size)
        .Field("anchor", &VloggerCamera::anchor)
        .Field("offset", &VloggerCamera::offset);
}

void VloggerCamera::OnStart() {
    // Walks up from this object itself and stops at the first body found.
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
    // The body must belong to the current player, so the same rig on another figure stays dark.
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
// Copied again just before the cull, to pick up any move of the main camera made since OnFrame.
void CopyMainCamera::OnBeforeCull() { Copy(); }

void CopyMainCamera::Copy() {
    engine::Camera* main = MainCamera::Instance();
    engine::Camera* mine = GetComponent<engine::Camera>();
    // The lens is skipped when this is the main camera itself.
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
    // Starting at 1 makes the first frame with a positive step pass the limit and draw a fresh
    // offset at once.
    currentCameraShakeTime = 1.0f;
    currentCameraShakeOffset = engine::Vec2(0.0f);
    makeNextFrameInstant = snapOn;
}

CameraState TemporaryCameraOverride::cameraState() const {
    const engine::SceneObject& o = Owner();
    CameraState s;
    // The shake moves along the object's own up and right, so it stays in the picture's plane and
    // never pushes the view forwards or back.
    s.pos = o.Position() + o.Up() * currentCameraShakeOffset.y + o.Right() * currentCameraShakeOffset.x;
    s.rot = o.Rotation();
    MainCamera* main = MainCamera::Singleton();
    FieldOfViewSetter* setter = main ? main->fieldOfViewSetter() : nullptr;
    // A field of view of 0 or less means keep the one the main camera's setter wants.
    s.fov = fov > 0.0f ? fov : (setter ? setter->desiredXFieldOfView : 0.0f);
    s.drag = drag;
    s.acceleration = acceleration;
    return s;
}

void TemporaryCameraOverride::OnFrame() {
    if (!MainCamera::Instance()) return;
    float frameDrag = drag;
    // The first frame after enabling drops the drag to 0 when snapOn is set; the flag is then
    // cleared, so later frames use the normal drag.
    if (frameDrag > 0.0f && makeNextFrameInstant) frameDrag = 0.0f;
    makeNextFrameInstant = false;
    if (shakeMagnitude > 0.0f) {
        currentCameraShakeTime += engine::Time::deltaTime * shakeChangeSpeed;
        if (currentCameraShakeTime > 1.0f) {
            // Keeps the fraction, so 1.1 carries on from 0.1. A long frame that reaches 2.3 still
            // picks just one new offset.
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

// Publishes the pose again in case the object moved after OnFrame. This also puts the normal drag
// back in place of a snap's 0.
void TemporaryCameraOverride::OnAfterFrame() {
    if (MainCamera::Instance()) MainCamera::overrideCameraState = cameraState();
}
