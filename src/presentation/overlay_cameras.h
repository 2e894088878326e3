#pragma once

#include <memory>
#include <string>

#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "presentation/camera/main_camera.h"
#include "presentation/lighting_settings.h"

namespace engine {
class Camera;
}

/// The overlay camera, a child of the main camera: draws the 3D interface in its own even light after the world,
/// then closes the frame by putting the main camera back where the follower left it (so render-only overrides
/// and shakes never pile up) and ending the one-frame override. With the developer's post-processing on, it also
/// runs the look's screen effects (the death zoom's tunnel) over the finished picture.
class SecondaryCamera final : public engine::Component {
public:
    static void Describe(engine::Type<SecondaryCamera>& type);

    bool isSupported() const { return m_isSupported; }
    /// Whether the screen pass has anything to do for these effects.
    static bool WantsScreenPass(const LightingState::ScreenEffects& effects);
    /// Queues the screen pass over the frame drawn so far, through `target` (a picture of the screen's size); the
    /// result replaces the frame. Nothing before the materials are made.
    void ApplyScreenEffects(const LightingState::ScreenEffects& effects, engine::RenderTexture& target);

    /// Shaders of the screen pass, by name under "Shaders/".
    std::string vignetteShader = "Vignette";
    std::string separableBlurShader = "SeparableBlur";
    std::string chromAberrationShader = "ChromaticAberration";

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnBeforeCull() override;
    void OnBeforeRender() override;
    void OnAfterRender() override;

    bool CheckShader(const std::string& shader);
    void MakeMaterials();
    void EnsureTemporaries(int width, int height);
    void BlurInto(engine::RenderTexture& half, float aspect);

    engine::Ref<engine::Camera> parentCamera;
    std::unique_ptr<engine::Material> m_VignetteMaterial, m_SeparableBlurMaterial, m_ChromAberrationMaterial;
    std::unique_ptr<engine::Material> m_CopyMaterial;  ///< The aberration shader's plain pass.
    std::unique_ptr<engine::RenderTexture> m_finished, m_half, m_halfTemporary;  ///< Kept from frame to frame.
    engine::MaterialPropertyBlock m_blurDown, m_blurAcross, m_vignetteValues, m_aberrationValues;
    engine::Ref<engine::Camera> myCamera;
    float prevShadowDistance = 18.0f;
    bool m_isSupported = true;
};

/// On the camera that draws the sharing overlay into a captured frame (the main camera's `sharingOverlayOrthoCamera`):
/// while it draws, the sun shines from where it stands at the start of the game, so the overlay looks the same in
/// every frame of a clip, whatever the day or the menus have done to the light.
class SharingOverlayCamera final : public engine::Component {
public:
    static void Describe(engine::Type<SharingOverlayCamera>&) {}

private:
    void OnBeforeRender() override;
    void OnAfterRender() override;

    engine::Quat sunWas{1.0f, 0.0f, 0.0f, 0.0f};
    bool turnedSun = false;
};

/// Slides the level out of view to the side while menus are in, by drawing it from a camera moved away.
class WorldCamera final : public engine::Component {
public:
    static void Describe(engine::Type<WorldCamera>&) {}

private:
    void OnBeforeCull() override;
};

namespace gameplay {
class CharacterRigidbody;
}

/// A little picture-in-picture view carried by a body of the player's figure: a corner of the screen filmed from the
/// figure itself while walking. It goes dark outside play and once the fallen figure has sunk out of sight.
class VloggerCamera final : public engine::Component {
public:
    static void Describe(engine::Type<VloggerCamera>& type);

    /// The view's corner of the screen for a screen `aspect` (width over height): x, y, width, height in screen
    /// fractions. Equal sizes make a square on screen whichever way the screen is turned.
    engine::Vec4 ViewportFor(float aspect) const;

    engine::Vec2 size{0.3f, 0.3f};    ///< Screen fractions, before the correction for the screen's shape.
    engine::Vec2 anchor{0.0f, 0.0f};  ///< Screen fractions from the bottom left.
    engine::Vec2 offset{0.0f, 0.0f};  ///< In view sizes from the anchor.

private:
    void OnStart() override;
    void OnFrame() override;
    bool ShouldShow() const;

    engine::Ref<gameplay::CharacterRigidbody> attachedToBody;
    engine::Ref<engine::Camera> cam;
};

/// Mirrors the main camera on another camera: same lens, same place.
class CopyMainCamera final : public engine::Component {
public:
    static void Describe(engine::Type<CopyMainCamera>&) {}

private:
    void OnFrame() override;
    void OnBeforeCull() override;
    void Copy();
};

/// While enabled, this object's place becomes the main camera's view for the frame, optionally shaking. With a
/// drag of -1 it is shown only while rendering; 0 snaps the camera follower onto it; above 0 the follower flies
/// there with that drag.
class TemporaryCameraOverride final : public engine::Component {
public:
    static void Describe(engine::Type<TemporaryCameraOverride>& type);

    CameraState cameraState() const;

    float fov = 0.0f;               ///< Horizontal degrees; 0 or less keeps the main camera's.
    float shakeMagnitude = 0.0f;    ///< Units.
    float shakeChangeSpeed = 0.0f;  ///< New shake offsets a second of game time.
    float drag = -1.0f;
    float acceleration = 20.0f;
    bool snapOn = false;  ///< The first frame snaps the follower there, whatever the drag.

private:
    void OnEnable() override;
    void OnFrame() override;
    void OnAfterFrame() override;

    engine::Vec2 currentCameraShakeOffset{0.0f};
    float currentCameraShakeTime = 0.0f;
    bool makeNextFrameInstant = false;
};
