#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/game.h"
#include "presentation/camera/main_camera.h"
#include "presentation/small_behaviours.h"
#include "presentation/ui_camera.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Stage {
    Stage() {
        engine::Resources::SetRoot(WENDLE_ASSET_DIR);
        Game::SetUnscaledDeltaTime(kFrame);
    }
    ~Stage() {
        Game::SetUnscaledDeltaTime(0.0f);
        engine::Time::timeScale = 1.0f;
    }
    engine::SceneObject& Object(const char* name) { return engine.CurrentScene().CreateObject(name); }
    engine::Engine engine;
};

}  // namespace

TEST(MoveOverTime, DriftsOnTheGameClockWhateverTheTimeScale) {
    Stage s;
    engine::Time::timeScale = 0.0f;
    auto& mover = s.Object("Balloon").AddComponent<MoveOverTime>();
    mover.movementSpeed = {0.0f, 1.5f, 0.0f};
    mover.SetEnabled(false);
    mover.SetEnabled(true);
    for (int i = 0; i < 60; ++i) engine::ComponentHooks::Frame(mover);
    EXPECT_NEAR(mover.Owner().LocalPosition().y, 1.5f, 1e-4f);
    mover.acceleration = {0.0f, 0.0f, 2.0f};
    mover.SetEnabled(false);
    mover.SetEnabled(true);
    for (int i = 0; i < 60; ++i) engine::ComponentHooks::Frame(mover);
    EXPECT_NEAR(mover.Owner().LocalPosition().z, 1.0f, 1e-4f) << "half a t squared, exactly";
}

TEST(FaceCamera, FacesAwayFromTheCameraByItsAmount) {
    Stage s;
    engine::SceneObject& camera = s.Object("MainCamera");
    camera.AddComponent<engine::Camera>();
    camera.AddComponent<MainCamera>();
    camera.SetPosition({5.0f, 0.0f, 0.0f});
    engine::SceneObject& parent = s.Object("Sign");
    parent.SetRotation(engine::math::Euler(0.0f, 30.0f, 0.0f));
    engine::SceneObject& face = s.Object("Face");
    face.SetParent(&parent, false);
    auto& facer = face.AddComponent<FaceCamera>();
    facer.amount = 0.0f;
    engine::ComponentHooks::AfterFrame(facer);
    EXPECT_NEAR(glm::dot(face.Rotation(), parent.Rotation()), 1.0f, 1e-5f) << "amount 0: the parent's turn";
    facer.amount = 1.0f;
    engine::ComponentHooks::AfterFrame(facer);
    EXPECT_NEAR(face.Forward().x, -1.0f, 1e-4f) << "forward points away from the camera";

    // With an interface camera, the interface turns to the camera that draws it.
    engine::SceneObject& overlay = s.Object("Overlay");
    overlay.AddComponent<engine::Camera>();
    overlay.AddComponent<UICamera>();
    overlay.SetPosition({0.0f, 0.0f, -5.0f});
    engine::ComponentHooks::AfterFrame(facer);
    EXPECT_NEAR(face.Forward().z, 1.0f, 1e-4f);
}

// Sparks keep flying while play is stopped, and the burnt-out effect clears away the object it names.
TEST(ParticleTimeUnscaled, RunsWithTimeStoppedAndClearsItsAncestorWhenDone) {
    Stage s;
    engine::Time::timeScale = 0.0f;
    engine::SceneObject& holder = s.Object("Burst");
    engine::SceneObject& sparks = s.Object("Sparks");
    sparks.SetParent(&holder, false);
    auto& system = sparks.AddComponent<engine::ParticleSystem>();
    auto& clock = sparks.AddComponent<ParticleTimeUnscaled>();
    clock.killAncestor = 2;  // More than there are: the top of the chain goes.
    system.Emit(3);
    s.engine.RunFrame({kFrame, false});
    Game::SetUnscaledDeltaTime(kFrame);
    engine::ComponentHooks::Frame(clock);
    EXPECT_GT(system.SystemTime(), 0.0f);
    system.SetEmissionEnabled(false);
    engine::Ref<engine::SceneObject> watched = &holder;
    for (int i = 0; i < 60 * 6; ++i) {
        Game::SetUnscaledDeltaTime(kFrame);
        engine::ComponentHooks::Frame(clock);
        if (system.ParticleCount() == 0 && system.SystemTime() >= system.Duration()) break;
    }
    s.engine.RunFrame({kFrame, false});
    EXPECT_FALSE(watched) << "the holder was destroyed";
}

// With no light anywhere in the scene there is nothing to face: the object keeps its own rotation.
TEST(FaceTowardsTheLight, WithNoLightKeepsItsRotation) {
    Stage s;
    engine::SceneObject& sign = s.Object("Sign");
    const engine::Quat turned = engine::math::Euler(0.0f, 30.0f, 0.0f);
    sign.SetRotation(turned);
    sign.AddComponent<FaceTowardsTheLight>();
    for (int i = 0; i < 3; ++i) s.engine.RunFrame({kFrame, false});
    EXPECT_NEAR(glm::dot(sign.Rotation(), turned), 1.0f, 1e-6f);
}

TEST(CutHoleIfInFrontOfCamera, WithNoHoleNothingChanges) {
    // The last hole is kept for the whole process: a game scene run earlier may have cut one moments ago.
    CutHoleIfInFrontOfCamera::lastIntersectionAtTime = -100.0f;
    Stage s;
    CutHoleIfInFrontOfCamera::lastIntersectionAtTime = -100.0f;  // As the game starts, whatever ran before.
    engine::SceneObject& wall = s.Object("Wall");
    wall.SetPosition({2.0f, 0.0f, 0.0f});
    auto& renderer = wall.AddComponent<engine::MeshRenderer>();
    auto& hole = wall.AddComponent<CutHoleIfInFrontOfCamera>();
    s.engine.RunFrame({kFrame, false});
    for (int i = 0; i < 10; ++i) engine::ComponentHooks::AfterFrame(hole);
    EXPECT_EQ(hole.onAmount(), 0.0f);
    EXPECT_TRUE(renderer.PropertyBlock().Empty());
}

// Scenery on the camera's side of the street turns to its see-through version at 4 a second up to half, as soon as a
// hole has been cut, and back at a quarter a second once none has been for three seconds; scenery behind the figure
// never does.
TEST(CutHoleIfInFrontOfCamera, FadesInFastAndOutSlowlyOnlyInFrontOfTheFigure) {
    Stage s;
    auto* toy = engine::Resources::Load<engine::Material>("Materials/Toy");
    ASSERT_NE(toy, nullptr);
    auto wallAt = [&](float x) -> CutHoleIfInFrontOfCamera& {
        engine::SceneObject& wall = s.Object("Wall");
        wall.SetPosition({x, 0.0f, 0.0f});
        wall.AddComponent<engine::MeshRenderer>().SetMaterial(toy);
        return wall.AddComponent<CutHoleIfInFrontOfCamera>();
    };
    CutHoleIfInFrontOfCamera& front = wallAt(2.0f);
    CutHoleIfInFrontOfCamera& behind = wallAt(-1.0f);
    s.engine.RunFrame({kFrame, false});
    auto afterFrames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            engine::ComponentHooks::AfterFrame(front);
            engine::ComponentHooks::AfterFrame(behind);
        }
    };
    auto* frontRenderer = front.Owner().GetComponent<engine::MeshRenderer>();

    CutHoleIfInFrontOfCamera::lastIntersectionAtTime = Game::unscaledTime();
    afterFrames(3);
    EXPECT_NEAR(front.onAmount(), 3 * 4.0f * kFrame, 1e-5f);
    EXPECT_TRUE(frontRenderer->GetMaterial()->IsKeywordEnabled("_CUTOUT_ON"));
    const float* scalar = frontRenderer->PropertyBlock().FindFloat("_CuttoutMaskScalar");
    ASSERT_NE(scalar, nullptr);
    EXPECT_EQ(*scalar, front.onAmount());
    afterFrames(10);
    EXPECT_EQ(front.onAmount(), 0.5f);
    EXPECT_EQ(behind.onAmount(), 0.0f);
    EXPECT_EQ(behind.Owner().GetComponent<engine::MeshRenderer>()->GetMaterial(), toy);

    CutHoleIfInFrontOfCamera::lastIntersectionAtTime = -100.0f;
    afterFrames(60);
    EXPECT_NEAR(front.onAmount(), 0.5f - 60 * 0.25f * kFrame, 1e-4f);
    afterFrames(61);  // Two seconds, and a frame for the rounding of 120 steps.
    EXPECT_EQ(front.onAmount(), 0.0f);
    EXPECT_EQ(frontRenderer->GetMaterial(), toy) << "its own material back";
    EXPECT_TRUE(frontRenderer->PropertyBlock().Empty());
}
