/*
 * Runs the camera components' hooks by hand and checks where the camera stands after each step,
 * then checks which scene objects captured draws leave behind. Shakes and the override are static
 * members of MainCamera and so outlive a test's engine; the scene fixture empties both when it is
 * built and again when it goes. One render is BeforeCull, BeforeRender and AfterRender on the main
 * camera, and the overlay camera's hooks come after those where a test has an overlay. The capture
 * tests switch a flag on, draw, switch it off and read the children of one root object.
 */
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "foundation/debug_options.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/scene_render.h"
#include "presentation/overlay_cameras.h"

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
    // No engine frame passes in here, so a test that needs one must call RunFrame itself.
    void Render() {
        engine::ComponentHooks::BeforeCull(*camera);
        engine::ComponentHooks::BeforeRender(*camera);
        engine::ComponentHooks::AfterRender(*camera);
    }

    // The order of these members matters: object is created from engine while the members are
    // initialised, so engine has to be declared first. Both exist before the constructor's body
    // adds the components.
    engine::Engine engine;
    engine::SceneObject& object = engine.CurrentScene().CreateObject("MainCamera");
    FieldOfViewSetter* setter = nullptr;
    MainCamera* camera = nullptr;
};

}  // namespace

TEST(MainCamera, APortraitScreenWidensTheVerticalAngleToKeepTheStreetsWidth) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    // The flag is static and would reach later tests. EXPECT_NEAR does not leave the test on a
    // mismatch, so the reset at the end still runs.
    DebugOptions::Force_9x16_AspectRatio = true;
    // The vertical angle is 2 * atan(tan(horizontal / 2) * 16 / 9). For 50 degrees: tan 25 is
    // 0.466, times 16 / 9 is 0.829, whose arctangent is 39.66, doubled 79.3.
    const struct { float horizontal, vertical; } cases[] = {{50.0f, 79.3f}, {30.0f, 50.9f}, {90.0f, 121.3f}};
    for (const auto& [horizontal, vertical] : cases)
        EXPECT_NEAR(FieldOfViewSetter::GetCorrectFovForXFov(horizontal), vertical, 0.05f) << horizontal;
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
    engine::Vec3 moved = MainCamera::InstancePos() - engine::Vec3(3.0f, 2.0f, -4.0f);
    EXPECT_GT(glm::length(moved), 0.0f);
    EXPECT_LE(glm::length(moved), 0.5f + 1e-5f);
    // The object was moved but not turned, so its view runs along z and a sideways shake must
    // leave z alone.
    EXPECT_NEAR(moved.z, 0.0f, 1e-5f) << "only across the view, never along it";
    // The position is read afresh after the frame. The check below therefore asks that a second
    // render adds no movement, not that the camera has returned to its starting place.
    s.engine.RunFrame({1.0f / 60.0f, false});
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
    // Each row gets a scene of its own, so an override or a stored state from one row cannot
    // decide the next.
    for (const auto& [drag, fov, placed, kept] : cases) {
        CameraScene s;
        const engine::Vec3 target{0.0f, 9.0f, 1.0f};
        MainCamera::overrideCameraState = {target, engine::math::Euler(30.0f, 0.0f, 0.0f), fov, drag, 0.0f};
        s.Render();
        EXPECT_EQ(MainCamera::InstancePos() == target, placed) << "drag " << drag << " fov " << fov;
        // The stored state tells the two placing drags apart. At -1 the camera stands on the
        // target while cameraStateWas holds another position; at 0 the target is in both.
        EXPECT_EQ(MainCamera::cameraStateWas.pos == target, kept) << "drag " << drag << " fov " << fov;
        // The field of view follows the placing. In the last row fov is 0, so the setter must
        // still hold some other angle for the comparison to come out false.
        EXPECT_EQ(s.setter->desiredXFieldOfView == fov, placed) << "drag " << drag << " fov " << fov;
    }
}

TEST(SceneRender, DrawingOutsideACaptureMakesNoObjects) {
    engine::Engine engine;
    // Counted after the engine is built, so whatever a new scene already holds does not matter.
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
    // An ASSERT, because the lines below index the children and must not run when one is absent.
    ASSERT_EQ(meshes->ChildCount(), 2u);
    EXPECT_EQ(meshes->Child(0).Name(), "mesh1");
    EXPECT_EQ(meshes->Child(1).Name(), "mesh2");
    EXPECT_EQ(meshes->Child(1).Position(), engine::Vec3(4.0f, 5.0f, 6.0f));
    // The root pointer taken above is used again after this call: a new capture removes the
    // children but keeps their parent. Numbering starts over too, so the next draw is mesh1 and
    // not mesh3.
    SceneRender::SetCaptureFlag(true);
    EXPECT_EQ(meshes->ChildCount(), 0u) << "the next capture clears the last first";
    SceneRender::DrawMesh(nullptr, {7.0f, 8.0f, 9.0f}, engine::math::Identity(), nullptr, 0);
    SceneRender::SetCaptureFlag(false);
    ASSERT_EQ(meshes->ChildCount(), 1u);
    EXPECT_EQ(meshes->Child(0).Name(), "mesh1");
    EXPECT_EQ(SceneRender::Root()->Name(), "rootCapture");
}

TEST(SceneRender, ACapturedDrawDrawsOnWithItsMeshMaterialAndOverrides) {
    engine::Engine engine;
    engine::Mesh mesh;
    engine::Material material;
    engine::MaterialPropertyBlock overrides;
    overrides.SetFloat("_Glow", 0.5f);
    SceneRender::SetCaptureFlag(true);
    SceneRender::DrawMesh(&mesh, engine::Mat4(1.0f), &material, 0, nullptr, 0, &overrides, true, true);
    SceneRender::SetCaptureFlag(false);
    engine::SceneObject* meshes = SceneRender::MeshRoot();
    ASSERT_EQ(meshes->ChildCount(), 1u);
    auto* renderer = meshes->Child(0).GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetMesh(), &mesh);
    EXPECT_EQ(renderer->GetMaterial(), &material);
    // FindFloat hands back a pointer, checked for null before it is read, so a lost override fails
    // the test instead of crashing it.
    const float* glow = renderer->PropertyBlock().FindFloat("_Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(*glow, 0.5f);
    SceneRender::SetCaptureFlag(true);
}

namespace {

/// The main camera with the overlay camera under it, rendered in the engine's order: main, then overlay.
struct CameraWithOverlay : CameraScene {
    // The base is built first, so the engine and the main camera's object already exist when the
    // overlay is hung under it.
    CameraWithOverlay() {
        overlayObject.SetParent(&object, false);
        overlayObject.AddComponent<engine::Camera>();
        overlay = &overlayObject.AddComponent<SecondaryCamera>();
    }
    void RenderBoth() {
        Render();
        engine::ComponentHooks::BeforeCull(*overlay);
        engine::ComponentHooks::BeforeRender(*overlay);
        engine::ComponentHooks::AfterRender(*overlay);
    }
    engine::SceneObject& overlayObject = engine.CurrentScene().CreateObject("Overlay");
    SecondaryCamera* overlay = nullptr;
};

}  // namespace

// Shakes and render-only overrides move the camera for one render; the overlay puts it back each frame, so they
// never add up in what the follower sees.
TEST(SecondaryCamera, EveryFrameEndsWithTheCameraBackWhereTheFollowerLeftIt) {
    CameraWithOverlay s;
    const engine::Vec3 home{3.0f, 2.0f, -4.0f};
    MainCamera::AddCameraShake(0.5f, 0.5f, 100.0f, 0.0f);
    // The shake is added once and then rendered five times. An offset left behind by one render
    // would show at the end of that same pass.
    for (int frame = 0; frame < 5; ++frame) {
        s.RenderBoth();
        // Compared exactly, not within a tolerance: putting the remembered position back meets
        // this, while subtracting an offset could leave a rounding error.
        EXPECT_EQ(MainCamera::InstancePos(), home) << frame;
    }
    CameraState override;
    override.pos = {0.0f, 9.0f, 0.0f};
    override.rot = engine::math::Identity();
    override.fov = 30.0f;
    override.drag = -1.0f;
    MainCamera::overrideCameraState = override;
    s.Render();
    // The tolerance is a whole unit because the shake added above may still be moving the camera
    // around the override's position.
    EXPECT_NEAR(glm::length(MainCamera::InstancePos() - override.pos), 0.0f, 1.0f) << "shown while rendering";
    // Only the overlay's last hook is run here. That step alone has to put the camera back and end
    // the override.
    engine::ComponentHooks::AfterRender(*s.overlay);
    EXPECT_EQ(MainCamera::InstancePos(), home);
    EXPECT_FALSE(MainCamera::overrideCameraState.IsValid()) << "the override ends with the frame";
}

TEST(TemporaryCameraOverride, SnappingOnMakesOnlyTheFirstEarlyWriteInstant) {
    CameraScene s;
    s.object.AddComponent<engine::Camera>();
    engine::SceneObject& spot = s.engine.CurrentScene().CreateObject("Spot");
    spot.SetPosition({1.0f, 5.0f, 2.0f});
    auto& o = spot.AddComponent<TemporaryCameraOverride>();
    o.drag = 0.4f;
    o.snapOn = true;
    // The component was added before drag and snapOn were set. Switching it off and on again makes
    // it start with those values in place.
    o.SetEnabled(false);
    o.SetEnabled(true);
    // Frame makes the early write and AfterFrame the late one. With a drag of 0.4 the override's
    // drag reads 0 after the first Frame, which places the camera at once, then 0.4 after
    // AfterFrame, and 0.4 again after the second Frame.
    engine::ComponentHooks::Frame(o);
    EXPECT_EQ(MainCamera::overrideCameraState.drag, 0.0f);
    EXPECT_EQ(MainCamera::overrideCameraState.pos, spot.Position());
    engine::ComponentHooks::AfterFrame(o);
    EXPECT_EQ(MainCamera::overrideCameraState.drag, 0.4f);
    engine::ComponentHooks::Frame(o);
    EXPECT_EQ(MainCamera::overrideCameraState.drag, 0.4f);
}
