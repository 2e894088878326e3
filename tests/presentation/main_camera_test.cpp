/*
 * Calls the camera's render hooks by hand and reads back where the camera stood, with shakes, with
 * overrides and with neither, then checks which scene objects SceneRender makes for drawn meshes.
 * The shakers, the override and the forced aspect ratio are static and outlive a test, so
 * CameraScene clears the first two on the way in and out, and the field-of-view test sets its flag
 * back itself. A draw is kept as an object only between switching the capture flag on and off.
 */
#include <gtest/gtest.h>

#include "collection/debug_options.h"
#include "engine/assets/resources.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "presentation/main_camera.h"
#include "presentation/scene_render.h"

namespace {

/// A camera object with its field-of-view setter and the main camera, in a fresh engine.
struct CameraScene {
    CameraScene() {
        engine::Resources::SetRoot(WENDLE_ASSET_DIR);
        object.SetPosition({3.0f, 2.0f, -4.0f});
        setter = &object.AddComponent<FieldOfViewSetter>();
        camera = &object.AddComponent<MainCamera>();
        MainCamera::cameraShakers.clear();
        MainCamera::overrideCameraState = {};
    }
    ~CameraScene() {
        MainCamera::cameraShakers.clear();
        MainCamera::overrideCameraState = {};
    }
    // Runs one render's hooks in order without an engine frame, so a test can tell what a render
    // does from what RunFrame does.
    void Render() {
        engine::ComponentHooks::BeforeCull(*camera);
        engine::ComponentHooks::BeforeRender(*camera);
        engine::ComponentHooks::AfterRender(*camera);
    }

    engine::Engine engine;
    // Must stay declared after the engine: members are initialised in declaration order, and this
    // one asks the engine for its scene.
    engine::SceneObject& object = engine.CurrentScene().CreateObject("MainCamera");
    FieldOfViewSetter* setter = nullptr;
    MainCamera* camera = nullptr;
};

}  // namespace

TEST(MainCamera, APortraitScreenWidensTheVerticalAngleToKeepTheStreetsWidth) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    DebugOptions::Force_9x16_AspectRatio = true;
    // On a 9:16 screen the vertical angle is 2 x atan(tan(horizontal / 2) x 16 / 9): for 90
    // degrees, tan 45 is 1, atan(1.778) is 60.64, and twice that is 121.3.
    const struct { float horizontal, vertical; } cases[] = {{50.0f, 79.3f}, {30.0f, 50.9f}, {90.0f, 121.3f}};
    for (const auto& [horizontal, vertical] : cases)
        EXPECT_NEAR(FieldOfViewSetter::GetCorrectFovForXFov(horizontal), vertical, 0.05f) << horizontal;
    // Reached even after a mismatch, since EXPECT_NEAR does not leave the test.
    DebugOptions::Force_9x16_AspectRatio = false;
}

TEST(MainCamera, WithoutShakesTheCameraStaysWhereTheFollowerPutIt) {
    CameraScene s;
    s.Render();
    EXPECT_EQ(MainCamera::InstancePos(), engine::Vec3(3.0f, 2.0f, -4.0f));
}

TEST(MainCamera, AShakeOfNoLengthShakesOneRenderAndIsGoneAfterIt) {
    CameraScene s;
    MainCamera::AddCameraShake(0.5f, 0.0f, 0.0f, 0.0f);
    s.Render();
    // The shake is still in the position after AfterRender, so the distance from the start is the
    // shake itself, at most the 0.5 asked for.
    engine::Vec3 moved = MainCamera::InstancePos() - engine::Vec3(3.0f, 2.0f, -4.0f);
    EXPECT_GT(glm::length(moved), 0.0f);
    EXPECT_LE(glm::length(moved), 0.5f + 1e-5f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-5f) << "only across the view, never along it";
    s.engine.RunFrame({1.0f / 60.0f, false});
    // Read after the frame, so that only the second render can make a difference.
    engine::Vec3 before = MainCamera::InstancePos();
    s.Render();
    EXPECT_EQ(MainCamera::InstancePos(), before);
    EXPECT_TRUE(MainCamera::cameraShakers.empty());
}

TEST(MainCamera, AnOverridePlacesTheCameraByItsDrag) {
    const struct {
        float drag, fov;
        bool placed, kept;
    } cases[] = {
        {-1.0f, 40.0f, true, false},  // For this render only: the overlay puts the camera back.
        {0.0f, 40.0f, true, true},    // Snaps, and stays after the render.
        {0.5f, 40.0f, false, false},  // The follower flies there instead.
        {0.0f, 0.0f, false, false},   // Not valid: no override at all.
    };
    for (const auto& [drag, fov, placed, kept] : cases) {
        CameraScene s;
        // Differs from the object's starting place, so a camera that was never moved cannot pass
        // for a placed one.
        const engine::Vec3 target{0.0f, 9.0f, 1.0f};
        MainCamera::overrideCameraState = {target, engine::math::Euler(30.0f, 0.0f, 0.0f), fov, drag, 0.0f};
        s.Render();
        EXPECT_EQ(MainCamera::InstancePos() == target, placed) << "drag " << drag << " fov " << fov;
        // The recorded state tells the two placing drags apart: at -1 the camera stands at the
        // target but the record does not, at 0 both do.
        EXPECT_EQ(MainCamera::cameraStateWas.pos == target, kept) << "drag " << drag << " fov " << fov;
        EXPECT_EQ(s.setter->desiredXFieldOfView == fov, placed) << "drag " << drag << " fov " << fov;
    }
}

TEST(SceneRender, DrawingOutsideACaptureMakesNoObjects) {
    engine::Engine engine;
    size_t before = engine.CurrentScene().ObjectCount();
    for (int i = 0; i < 20; ++i)
        SceneRender::DrawMesh(nullptr, engine::Vec3(float(i)), engine::math::Identity(), nullptr, 0);
    EXPECT_EQ(engine.CurrentScene().ObjectCount(), before);
}

TEST(SceneRender, ACaptureKeepsEachDrawAsAnObjectUntilTheNextCapture) {
    engine::Engine engine;
    SceneRender::SetCaptureFlag(true);
    SceneRender::DrawMesh(nullptr, {1.0f, 2.0f, 3.0f}, engine::math::Identity(), nullptr, 0);
    SceneRender::DrawMesh(nullptr, {4.0f, 5.0f, 6.0f}, engine::math::Identity(), nullptr, 0);
    SceneRender::SetCaptureFlag(false);
    engine::SceneObject* meshes = SceneRender::MeshRoot();
    // Stops the test here if a draw is missing, because the lines below index both children.
    ASSERT_EQ(meshes->ChildCount(), 2u);
    EXPECT_EQ(meshes->Child(0).Name(), "mesh1");
    EXPECT_EQ(meshes->Child(1).Name(), "mesh2");
    EXPECT_EQ(meshes->Child(1).Position(), engine::Vec3(4.0f, 5.0f, 6.0f));
    // Switching the flag on empties the mesh root at once, before any draw, but keeps the root
    // itself, so the pointer taken above stays usable. Names then count from mesh1 again.
    SceneRender::SetCaptureFlag(true);
    EXPECT_EQ(meshes->ChildCount(), 0u) << "the next capture clears the last first";
    SceneRender::DrawMesh(nullptr, {7.0f, 8.0f, 9.0f}, engine::math::Identity(), nullptr, 0);
    SceneRender::SetCaptureFlag(false);
    ASSERT_EQ(meshes->ChildCount(), 1u);
    EXPECT_EQ(meshes->Child(0).Name(), "mesh1");
    EXPECT_EQ(SceneRender::Root()->Name(), "rootCapture");
}
