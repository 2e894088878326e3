// A mesh that lets go of its vertices once they are in GL: drawn from GL's copy, its numbers kept, its data gone.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/assets/resources.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/render/shape_builders.h"
#include "engine/scene/scene.h"
#include "gl_test_window.h"

using namespace engine;

namespace {

const Color kGreen{0.1f, 0.8f, 0.1f, 1};

/// A green cube before a camera on a black ground.
struct GreenCube {
    // The renderer in the scene is given the addresses of these two members. They stand before the
    // scene, so they are destroyed after it.
    Mesh cube{shapes::Box(Vec3(1), 0, kGreen)};
    Material surface{"Main"};
    Scene scene;

    GreenCube() {
        // Color{} is white, so the green seen comes from the cube's own vertex colours.
        surface.SetColor("_Color", Color{});
        SceneObject& o = scene.CreateObject("Cube");
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetMesh(&cube);
        r.SetMaterial(&surface);
        SceneObject& eye = scene.CreateObject("Camera");
        // The cube reaches from -0.5 to 0.5, so its near face is 3.5 units ahead of the camera.
        eye.SetLocalPosition({0, 0, -4});
        Camera& camera = eye.AddComponent<Camera>();
        camera.SetBackgroundColor({0, 0, 0, 1});
    }

    /// The green of the picture's centre, drawn afresh.
    float CentreGreen(GLRenderer& renderer) {
        renderer.RenderCameras(scene, true);
        Image picture = CaptureScreen();
        // An empty picture counts as 0, which fails the callers' check for more than 0.3 instead
        // of reading a pixel that is not there.
        return picture.Empty() ? 0.0f : picture.ColorAt(picture.width / 2, picture.height / 2).g;
    }
};

}  // namespace

TEST(MeshLetGo, DrawsFromGlsCopyAndKeepsItsBoundsOnceItsVerticesAreGone) {
    Resources::SetRoot(WENDLE_ASSET_DIR);
    Window& window = testing_support::SharedGlWindow();
    GreenCube stage;
    // Bounds and count are noted while the vertices are still held, to compare with what the mesh
    // answers after they are gone.
    const Bounds bounds = stage.cube.GetBounds();
    const size_t triangles = stage.cube.TriangleCount();
    ASSERT_GT(triangles, 0u);
    // The setting alone drops nothing; the data goes with the draw that uploads it.
    stage.cube.SetKeepsDataAfterUpload(false);
    EXPECT_TRUE(stage.cube.HoldsData()) << "nothing is let go before the first draw";

    GLRenderer renderer(&window);
    EXPECT_GT(stage.CentreGreen(renderer), 0.3f);
    EXPECT_FALSE(stage.cube.HoldsData());
    EXPECT_THROW(stage.cube.Data(), std::logic_error) << "a read of the vertices that are gone is refused";
    EXPECT_EQ(stage.cube.TriangleCount(), triangles);
    EXPECT_EQ(stage.cube.SubMeshCount(), 1u);
    EXPECT_EQ(stage.cube.GetSubMesh(0).indexCount, triangles * 3);
    EXPECT_EQ(stage.cube.GetBounds().Center(), bounds.Center());
    EXPECT_EQ(stage.cube.GetBounds().Size(), bounds.Size());
    // The first draw still had the vertices to send. Only this second one proves that the uploaded
    // copy is enough.
    EXPECT_GT(stage.CentreGreen(renderer), 0.3f) << "drawn again from GL's copy alone";

    // New vertices are held again until they too have been sent.
    stage.cube.SetData(shapes::Box(Vec3(0.5f), 0, kGreen));
    EXPECT_TRUE(stage.cube.HoldsData());
    // A box of half the size has as many triangles, so the earlier count still serves.
    EXPECT_EQ(stage.cube.Data().TriangleCount(), triangles);
    EXPECT_GT(stage.CentreGreen(renderer), 0.3f);
    EXPECT_FALSE(stage.cube.HoldsData());
}

TEST(MeshLetGo, AMeshThatKeepsItsVerticesStillHoldsThemAfterItsDraw) {
    Resources::SetRoot(WENDLE_ASSET_DIR);
    Window& window = testing_support::SharedGlWindow();
    GreenCube stage;
    // A copy, not a reference, so that the last check does not compare the list with itself.
    const std::vector<Vec3> positions = stage.cube.Data().positions;
    GLRenderer renderer(&window);
    EXPECT_GT(stage.CentreGreen(renderer), 0.3f);
    EXPECT_TRUE(stage.cube.HoldsData());
    EXPECT_EQ(stage.cube.Data().positions, positions);
}
