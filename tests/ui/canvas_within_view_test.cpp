// A page that stands in front of the camera and fits its canvas to the screen must be no larger than the camera sees
// at its distance: a larger one is cut at the edges, the more so the taller or wider the screen, and the buttons in
// its corners go first.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/math/math.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "game/game_test_support.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/position_in_front_of_camera.h"
#include "ui/screen_fit.h"

namespace {

constexpr float kSlack = 1e-3f;  // Of the view's width: rounding in the authored sizes.

void CollectCanvases(const engine::SceneObject& root, const std::string& where,
                     std::vector<std::pair<std::string, const engine::SceneObject*>>& outCanvases) {
    if (root.GetComponent<SizeCanvasToAspectRatio>() && root.GetComponent<PositionInFrontOfCamera>())
        outCanvases.emplace_back(where + ": " + root.Name(), &root);
    for (size_t i = 0; i < root.ChildCount(); ++i) CollectCanvases(root.Child(i), where, outCanvases);
}

}  // namespace

TEST(CanvasWithinView, EveryPageInFrontOfTheCameraFitsItsView) {
    testing_support::GameScene scene;
    scene.Frames(2);
    const auto* fov = MainCamera::InstanceTransform()->GetComponent<FieldOfViewSetter>();
    ASSERT_NE(fov, nullptr);
    // The short side of the screen spans this angle: the width of a portrait one, the height of a landscape one.
    const float halfAngle = 0.5f * fov->desiredXFieldOfView * engine::math::kDegToRad;

    std::vector<std::pair<std::string, const engine::SceneObject*>> canvases;
    CollectCanvases(scene.engine.CurrentScene().Root(), "the game scene", canvases);
    for (const std::string& path : engine::Resources::AllPaths()) {
        if (path.rfind("Vanto/", 0) != 0 && path.rfind("Interface/", 0) != 0) continue;
        engine::Asset* asset = engine::Resources::Load(path);
        if (asset && asset->GetTypeInfo().IsA(engine::TypeOf<engine::Template>()))
            CollectCanvases(static_cast<engine::Template*>(asset)->Root(), path, canvases);
    }
    ASSERT_GE(canvases.size(), 3u) << "the pages were not found";
    for (const auto& [name, canvas] : canvases) {
        const auto& size = *canvas->GetComponent<SizeCanvasToAspectRatio>();
        const auto& place = *canvas->GetComponent<PositionInFrontOfCamera>();
        if (place.useWorldPosForX) continue;  // Placed on the street, not at a distance from the camera.
        const float seen = 2.0f * place.offsetFromCamera.z * std::tan(halfAngle);
        EXPECT_LE(size.baseSize * size.scale, seen * (1.0f + kSlack))
            << name << " is " << size.baseSize * size.scale << " across its short side, the view " << seen;
    }
}
