/*
 * Most tests here run the renderer with its drawing switched off and check the frame's statistics:
 * what is culled, how submeshes, shadows and cameras add up, and in which order camera hooks run.
 * The fixture builds one camera and adds boxes on request, and Frame runs the cameras and returns
 * the counts. Screen size, queued draws and render settings are global, so they are set or cleared
 * around the tests. Two tests stand apart from the fixture, on camera projection and on a
 * renderer's bounds.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/shape_builders.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// One journal for all recorders, so that the order between cameras shows as well as the order
// within one. A test clears it before its frame.
std::vector<std::string> hookJournal;

/// Notes the camera hooks it receives, and can change the air before its camera draws.
class CameraHookRecorder final : public Component {
public:
    std::string label;
    // Below zero means the recorder leaves the fog as it finds it.
    float fogEndWhenRendering = -1.0f;
    float fogEndSeen = 0.0f;

protected:
    void OnBeforeCull() override { hookJournal.push_back(label + ".cull"); }
    void OnBeforeRender() override {
        hookJournal.push_back(label + ".render");
        // Written before it is read back, so fogEndSeen holds this camera's own value if it set
        // one, otherwise what was there already.
        if (fogEndWhenRendering >= 0.0f) RenderSettings::Current().fogEnd = fogEndWhenRendering;
        fogEndSeen = RenderSettings::Current().fogEnd;
    }
    void OnAfterRender() override { hookJournal.push_back(label + ".after"); }
};

/// A scene with a camera at the origin looking along +z, and unit boxes to put in front of it or not.
class RendererCounts : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the type is registered by the time a test
    // adds one.
    static void SetUpTestSuite() { TypeRegistry::Instance().Register<CameraHookRecorder>("CameraHookRecorder"); }

    void SetUp() override {
        // This renderer is made without a window, so the screen size is given by hand.
        Graphics::SetScreenSize(540, 960);
        // Draws left queued by another test would be counted in this one's first frame.
        Graphics::ClearQueuedDraws();
        material.SetShader("Main");
        camera = &scene.CreateObject("Camera").AddComponent<Camera>();
    }

    MeshRenderer& AddBox(const Vec3& position, int layer = 0) {
        SceneObject& o = scene.CreateObject("Box");
        o.SetLocalPosition(position);
        o.SetLayer(layer);
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetMesh(&box);
        r.SetMaterial(&material);
        return r;
    }

    RenderStats Frame() {
        // False runs culling, counting and hooks without drawing.
        renderer.RenderCameras(scene, false);
        return Graphics::LastFrameStats();
    }

    Scene scene;
    GLRenderer renderer;
    Mesh box{shapes::Box(Vec3(1.0f), 0.0f, Color{})};
    Material material;
    Camera* camera = nullptr;
};

// Six faces of two triangles each; the box has no rounding that would add more.
constexpr int kBoxTriangles = 12;

}  // namespace

TEST_F(RendererCounts, CullsByBoundsAndLayerMask) {
    const struct {
        std::string name;
        Vec3 position;
        int layer;
        uint32_t mask;
        int draws;
    } cases[] = {
        {"in front", {0, 0, 5}, 0, ~0u, 1},
        {"behind", {0, 0, -5}, 0, ~0u, 0},
        {"far off to the side", {50, 0, 5}, 0, ~0u, 0},
        {"beyond the far plane", {0, 0, 2000}, 0, ~0u, 0},
        {"just touching the edge of the view", {0, 0, 0.3f - 0.49f}, 0, ~0u, 1},
        {"on a layer the camera sees", {0, 0, 5}, 5, 1u << 5, 1},
        {"on a layer the camera ignores", {0, 0, 5}, 5, ~(1u << 5), 0},
    };
    // The box at the edge has its centre at z -0.19, behind the camera, yet its far side reaches
    // 0.31 and it still counts. Culling must therefore go by the bounds, not the centre.
    for (const auto& c : cases) {
        MeshRenderer& r = AddBox(c.position, c.layer);
        camera->SetCullingMask(c.mask);
        RenderStats stats = Frame();
        EXPECT_EQ(stats.drawCalls, c.draws) << c.name;
        EXPECT_EQ(stats.triangles, c.draws * kBoxTriangles) << c.name;
        // Switched off while still in the scene, so that being disabled is what removes the draw.
        r.SetEnabled(false);
        EXPECT_EQ(Frame().drawCalls, 0) << c.name << ", disabled";
        scene.Destroy(r.Owner());
        // Carries out the destruction asked for above, so that the next case starts without this
        // box.
        scene.RunDestruction();
    }
}

TEST_F(RendererCounts, CountsEverySubmeshCameraAndShadowPass) {
    // The false keeps the two boxes as separate submeshes, which is why the renderer below gets
    // two materials.
    MeshData twoParts =
        CombineMeshes(std::vector<MeshInstance>{{&box.Data(), Mat4(1.0f)},
                                                {&box.Data(), math::TRS(Vec3(2, 0, 0), math::Identity(), Vec3(1))}},
                      false);
    Mesh twoPartMesh(twoParts);
    Material second;
    MeshRenderer& pair = AddBox({0, 0, 6});
    pair.SetMesh(&twoPartMesh);
    pair.SetMaterials({&material, &second});
    EXPECT_EQ(Frame().drawCalls, 2) << "one draw per submesh";

    MeshRenderer& ghost = AddBox({0, 0, 8});
    ghost.SetShadowsOnly(true);
    EXPECT_EQ(Frame().drawCalls, 2) << "a shadows-only renderer is not seen without a shadow";

    SceneObject& sun = scene.CreateObject("Sun");
    sun.SetLocalEuler({50, 30, 0});
    sun.AddComponent<Light>().SetShadows(true);
    RenderStats lit = Frame();
    EXPECT_EQ(lit.shadowDrawCalls, 3) << "both submeshes and the shadows-only one cast";
    // The shadow draws are part of the total: 2 seen and 3 cast make 5, and 5 times 12 gives 60
    // triangles.
    EXPECT_EQ(lit.drawCalls, 2 + 3);
    EXPECT_EQ(lit.triangles, 5 * kBoxTriangles);

    pair.SetCastShadows(false);
    // The pair no longer casts, which leaves the shadows-only box.
    EXPECT_EQ(Frame().shadowDrawCalls, 1);

    SceneObject& overlay = scene.CreateObject("Overlay");
    overlay.AddComponent<Camera>().SetDepth(1);
    RenderStats two = Frame();
    EXPECT_EQ(two.cameras, 2);
    // Each camera draws the two submeshes and has a shadow pass of its own with one caster, so 3
    // draws for each and 6 in all.
    EXPECT_EQ(two.drawCalls, 2 * (2 + 1));
}

TEST_F(RendererCounts, ImmediateDrawsLastOneFrameForEveryCamera) {
    scene.CreateObject("Second").AddComponent<Camera>().SetDepth(1);
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color{1, 0, 0, 1});
    Graphics::DrawMesh(&box, math::TRS(Vec3(0, 0, 5), math::Identity(), Vec3(1)), &material, 0, &block);
    Graphics::DrawMesh(nullptr, Mat4(1.0f), &material, 0);
    // Behind the camera: this one is queued like the first but culled when the frame is drawn.
    Graphics::DrawMesh(&box, math::TRS(Vec3(0, 0, -5), math::Identity(), Vec3(1)), &material, 0);
    // Changed after the call on purpose; the queued draw must still hold the red it was given.
    block.SetColor("_Color", Color{0, 1, 0, 1});
    ASSERT_EQ(Graphics::QueuedDraws().size(), 2u) << "a missing mesh is not queued";
    EXPECT_EQ(Graphics::QueuedDraws()[0].block.FindVector("_Color")->x, 1.0f) << "the block is copied at the call";
    EXPECT_EQ(Frame().drawCalls, 2) << "the one in view, once per camera";
    EXPECT_EQ(Frame().drawCalls, 0) << "gone the next frame";
}

TEST_F(RendererCounts, CameraHooksRunInDepthOrderWithoutDrawing) {
    hookJournal.clear();
    auto& main = camera->Owner().AddComponent<CameraHookRecorder>();
    main.label = "main";
    main.fogEndWhenRendering = 50.0f;
    camera->SetDepth(0);
    SceneObject& overlayObject = scene.CreateObject("Overlay");
    auto& overlayCamera = overlayObject.AddComponent<Camera>();
    // Made later but with the lower depth, so it has to run before the main camera.
    overlayCamera.SetDepth(-1);
    auto& overlay = overlayObject.AddComponent<CameraHookRecorder>();
    overlay.label = "first";
    overlay.fogEndWhenRendering = 10.0f;
    auto& disabled = scene.CreateObject("Off").AddComponent<Camera>();
    disabled.Owner().AddComponent<CameraHookRecorder>().label = "off";
    // Its recorder must leave no entry in the journal.
    disabled.SetEnabled(false);

    Frame();
    EXPECT_EQ(hookJournal, (std::vector<std::string>{"first.cull", "first.render", "first.after", "main.cull",
                                                     "main.render", "main.after"}));
    EXPECT_EQ(overlay.fogEndSeen, 10.0f);
    EXPECT_EQ(main.fogEndSeen, 50.0f) << "settings may change between cameras";
    // The hooks changed the global fog, so the defaults are put back for the tests that follow.
    RenderSettings::Current() = RenderSettings{};
}

TEST(CameraProjection, ScreenPointsAndRaysAgree) {
    Graphics::SetScreenSize(540, 960);
    Scene scene;
    SceneObject& o = scene.CreateObject("Camera");
    o.SetLocalPosition({1, 2, -3});
    o.SetLocalEuler({20, 10, 0});
    Camera& camera = o.AddComponent<Camera>();
    const struct {
        std::string name;
        Vec4 rect;
        bool orthographic;
    } cases[] = {
        {"full screen", {0, 0, 1, 1}, false},
        {"bottom-left quarter", {0, 0, 0.5f, 0.5f}, false},
        {"top band, orthographic", {0, 0.75f, 1, 0.25f}, true},
    };
    for (const auto& c : cases) {
        camera.SetRect(c.rect);
        camera.SetOrthographic(c.orthographic);
        // A point straight ahead lands in the centre of the camera's rectangle whatever the
        // projection, and its z is the distance ahead, 10.
        Vec3 ahead = o.Position() + o.Forward() * 10.0f;
        Vec3 centre = camera.WorldToScreenPoint(ahead);
        // The view's centre, in pixels from the top left of a 540 x 960 screen.
        EXPECT_NEAR(centre.x, 540 * (c.rect.x + c.rect.z / 2), 0.01f) << c.name;
        // The rectangle counts from the bottom and the screen from the top, hence the 1 minus. The
        // bottom-left quarter has its centre at (135, 720), the top band at (270, 120).
        EXPECT_NEAR(centre.y, 960 * (1 - c.rect.y - c.rect.w / 2), 0.01f) << c.name;
        EXPECT_NEAR(centre.z, 10.0f, 1e-4f) << c.name;
        Vec3 somewhere = o.Position() + o.Rotation() * Vec3(1.5f, -0.7f, 8.0f);
        Vec3 screen = camera.WorldToScreenPoint(somewhere);
        Ray ray = camera.ScreenPointToRay(Vec2(screen));
        Vec3 toPoint = somewhere - ray.origin;
        // Taking away the part of toPoint that runs along the ray leaves its distance from the
        // ray, which should be nearly zero. This needs a direction of length 1.
        EXPECT_LT(glm::length(toPoint - ray.direction * glm::dot(toPoint, ray.direction)), 1e-3f) << c.name;
    }
}

TEST(MeshRendererBounds, ANewMeshWhereAFreedOneLayIsMeasuredAfresh) {
    Engine engine;
    SceneObject& o = engine.CurrentScene().CreateObject("Prop");
    MeshRenderer& renderer = o.AddComponent<MeshRenderer>();
    // Both meshes in one piece of storage, so that the second has the first one's address.
    alignas(Mesh) unsigned char storage[sizeof(Mesh)];
    Mesh* small = new (storage) Mesh(shapes::Box({1, 1, 1}, 0.0f, Color{}));
    renderer.SetMesh(small);
    EXPECT_NEAR(renderer.WorldBounds().Size().x, 1.0f, 1e-4f);
    // The renderer still holds this address, and the next mesh is built at the same place, so
    // comparing pointers could not tell the two apart.
    small->~Mesh();
    Mesh* large = new (storage) Mesh(shapes::Box({4, 1, 1}, 0.0f, Color{}));
    ASSERT_EQ(static_cast<void*>(large), static_cast<void*>(small));
    renderer.SetMesh(large);
    EXPECT_NEAR(renderer.WorldBounds().Size().x, 4.0f, 1e-4f);
    // The renderer lets go of the mesh first. The destructor is then called by hand, because the
    // storage is a plain byte array that destroys nothing itself.
    renderer.SetMesh(nullptr);
    large->~Mesh();
}
