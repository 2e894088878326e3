#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/render_texture.h"
#include "engine/scene/component.h"
#include "foundation/media_types.h"

namespace engine {
class Camera;
class AudioSource;
class Texture;
}  // namespace engine
namespace reelix {
class Recorder;
}

/// A camera target, or the main camera's one-frame override. Valid when its field of view is above zero, so an
/// all-zero state means "none". As an override its drag picks the mode: negative shows it for the render only,
/// 0 snaps the follower onto it, positive makes the follower fly to it with that drag.
struct CameraState {
    engine::Vec3 pos{0.0f};
    engine::Quat rot{0.0f, 0.0f, 0.0f, 0.0f};
    float fov = 0.0f;  ///< Horizontal degrees.
    float drag = 0.0f;
    float acceleration = 0.0f;

    bool IsValid() const { return fov > 0.0f; }
};

/// The mixer groups that one-shot sounds play through; the names are the groups' names.
enum class AudioMixerType : int32_t { UI = 0, Foley = 1, VO = 2, Vehicle = 3, Music = 4 };
/// The engine mixer's name of a group ("UI", "Foley", ...); the music director plays through "Music" too.
const char* MixerGroupName(AudioMixerType group);

/// Turns a horizontal field of view into the camera's own angle, so that a portrait screen shows the same width
/// of street as a landscape one.
class FieldOfViewSetter final : public engine::Component {
public:
    static void Describe(engine::Type<FieldOfViewSetter>& type);

    void UpdateFeildOfView();
    /// The camera's vertical angle for a horizontal one, degrees.
    static float GetCorrectFovForXFov(float x);

    /// The device's factor on every horizontal angle: the world table's tablet or TV scale on such a device. The
    /// table lies above the camera, so the game gives this at start-up; without it angles are used as they are.
    static inline float (*deviceFovScale)() = nullptr;

    float desiredXFieldOfView = 50.0f;  ///< Horizontal degrees.
    float fieldOfViewOnStart = 0.0f;

private:
    void OnStart() override;
    void OnFrame() override;
    void OnBeforeCull() override { UpdateFeildOfView(); }
};

/// The one game camera: gives everyone the camera and its place, plays one-shot sounds on one source per mixer
/// group, adds queued shakes to each render and applies the one-frame override. Every static operation is safe
/// without a main camera and then does nothing or answers a neutral value.
class MainCamera final : public engine::Component {
public:
    /// A shake of the view, radii in world units, times on the game clock.
    struct CameraShaker {
        float startTime = 0.0f;
        float endTime = 0.0f;
        float startRadius = 0.0f;
        float endRadius = 0.0f;
    };

    static void Describe(engine::Type<MainCamera>& type);

    /// The engine's camera on the main camera's object, or nullptr.
    static engine::Camera* Instance();
    /// The main camera component itself, or nullptr.
    static MainCamera* Singleton();
    /// The field-of-view setter beside it, or nullptr.
    FieldOfViewSetter* fieldOfViewSetter() const { return fovSetter.Get(); }
    /// The main camera's object, or nullptr.
    static engine::SceneObject* InstanceTransform();
    static engine::Vec3 InstancePos();
    static void SetInstancePos(const engine::Vec3& position);
    static engine::Quat InstanceRot();
    static void SetInstanceRot(const engine::Quat& rotation);
    static engine::Vec3 ListenerPos();
    static void PlaySound(SoundClip* clip, AudioMixerType group, float volume);
    static void AddCameraShake(float startRadius, float endRadius, float length, float timeOffset);
    /// The picture the frame is copied into for the overlay camera's screen pass, while a pass is wanted; nullptr
    /// otherwise. Made, resized and dropped by `SetWantsMainRenderTarget`.
    static engine::RenderTexture* mainRenderTarget() { return s_mainRenderTarget.get(); }
    static void SetWantsMainRenderTarget(bool wanted);
    /// The sticker editor is more than half in, or the developer hides the background.
    static bool DontDrawBackground();

    /// The source of a mixer group, the index clamped; none without sources.
    engine::AudioSource* GetSourceForType(AudioMixerType group) const;
    /// Feeds the recorder among this camera's children the frame's unscaled time and `mainRenderTarget`; with no
    /// target the recorder captures nothing. Called by the overlay camera before it culls.
    void UpdateAndCaptureSharingFrame();
    /// Feeds `recorder` a frame of `source` (bottom row first, as the graphics side draws); a frame it captures gets
    /// the sharing overlay drawn over it by `sharingOverlayOrthoCamera`, after this frame's cameras.
    void CaptureSharingFrame(reelix::Recorder& recorder, float dt, engine::Texture* source);
    /// The recorder fed each frame, or nullptr.
    reelix::Recorder* sharingRecorder();

    static CameraState overrideCameraState;
    /// Where the camera was before this render's override and shake; the overlay camera puts it back there.
    static CameraState cameraStateWas;
    static std::vector<CameraShaker> cameraShakers;
    /// The close views of the menus above the camera (the prize machine's last view, the delivery truck) lean each
    /// render's shadow distance towards their own: given the distance so far and the camera's height, the distance
    /// once they have. Given by the collection at start-up; without it the menus' distance stands.
    static inline float (*closeUpShadowDistance)(float distance, float cameraHeight) = nullptr;

    float badgeSelectShadowDistance = 1.75f;
    /// Draws the sharing overlay into a captured frame; it never draws to the screen.
    engine::Ref<engine::Camera> sharingOverlayOrthoCamera;

private:
    void OnCreate() override;
    void OnBeforeCull() override;
    void OnBeforeRender() override;
    void OnAfterRender() override;
    void OnDestroy() override;

    void RecordStateWas();
    void ApplyOverride();
    void ApplyShadowDistance();
    void ApplyShakes();

    static std::unique_ptr<engine::RenderTexture> s_mainRenderTarget;

    engine::Ref<FieldOfViewSetter> fovSetter;
    engine::Ref<reelix::Recorder> recorder;
    bool hasLookedForRecorder = false;  ///< The children are searched once, when they are all there.
    std::vector<engine::AudioSource*> audioSources;
    float prevShadowDistance = 0.0f;
};
