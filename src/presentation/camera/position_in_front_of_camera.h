#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "presentation/camera/main_camera.h"

/// Keeps a 3D interface object at a fixed place relative to a named camera view. The view's state is worked out
/// rather than read from the moving camera, so the object already stands where it belongs while the camera is still
/// flying there.
class PositionInFrontOfCamera final : public engine::Component {
public:
    enum class CameraType : int32_t {
        Main = 0,
        Menu = 1,
        LauncherSelect = 2,
        CharacterSelect = 3,
        CharacterPieceUnlocked = 4,
        Tutorial = 5,
        CharacterSetsSelect = 6,
        CheckpointStart = 7,
        StartupCamera = 8,
        PauseMenu = 9,
        WorldSelect = 10,
        StickerEditor = 11,
        BadgeSelect = 12,
    };

    static void Describe(engine::Type<PositionInFrontOfCamera>& type);

    void UpdateTransform();
    /// Places every enabled one; the camera director calls this after each camera move.
    static void UpdateAll();

    static CameraState GetCameraStateForType(CameraType type);
    /// Where the camera stands and what it looks at for the view of a screen that lies above the camera: the world
    /// carousel's. False for a view that no such screen gives. The menus give this at start-up.
    static inline bool (*screenView)(CameraType type, engine::Vec3& outPosition, engine::Vec3& outLookAt) = nullptr;
    /// The world point for an offset from a view. The offset's z and y, from -1 to 1, are screen fractions with
    /// the world-x flag; otherwise the offset is a point in the view's space, x and y stretched with the aspect.
    static engine::Vec3 GetPositionInFrontOfCamera(const CameraState& state, const engine::Vec3& offsetFromCamera,
                                                   bool useWorldPosForX, bool useWorldPosForY, bool scaleWithAspect);
    /// An offset in the view's own space (not one of screen fractions) moved so that what stands there keeps its
    /// place on the screen's safe area as it had it on the whole screen: clear of a notch at the top.
    static engine::Vec3 IntoSafeArea(const engine::Vec3& offsetFromCamera);
    /// Screen fractions kept to the centred square of a landscape (x) or portrait (y) screen.
    static engine::Vec2 ConfineToSquare(engine::Vec2 fraction, float aspect, bool portraitToo);

    CameraType cameraType = CameraType::Main;
    engine::Vec3 offsetFromCamera{0.0f};
    bool useWorldPosForX = false;
    bool useWorldPosForY = false;
    bool scaleWithAspect = false;
    float lookAtCameraAmount = 0.0f;  ///< 0..1, how far the object turns to face away from the camera.

private:
    void OnEnable() override;
    void OnDisable() override;

    bool lookAtCameraAmountHasEverBeenAboveZero = false;
    engine::Quat startingRotation = engine::math::Identity();
    bool started = false;
};
