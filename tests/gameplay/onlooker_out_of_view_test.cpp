// An onlooker near the camera dances only while the camera could see it: one passed and left behind, or off to the
// side of the picture, holds still like a distant one, and dances again once back in view.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/math.h"
#include "engine/scene/scene_object.h"
#include "figure_fixture.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/figure.h"
#include "gameplay/spawn_bystander_biped.h"
#include "presentation/camera/main_camera.h"

namespace {

using engine::Vec3;

class OnlookerOutOfView : public gameplay_test::FigureFixture {
protected:
    /// A place on the ground `ahead` units in front of the camera, level, and `aside` to its right.
    static Vec3 FromCamera(float ahead, float aside) {
        const engine::Quat turn = MainCamera::InstanceRot();
        Vec3 forward = turn * engine::math::kForward;
        forward.y = 0.0f;
        forward = glm::normalize(forward);
        const Vec3 right = glm::cross(engine::math::kUp, forward);
        Vec3 at = MainCamera::InstancePos() + forward * ahead + right * aside;
        at.y = 0.0f;
        return at;
    }

    int SimulatedBodies(const gameplay::SpawnBystanderBiPed& b) {
        int n = 0;
        b.GetBiPed()->ForAllBodies([&](const gameplay::CharacterRigidbody& body) { n += !body.isKinematic(); });
        return n;
    }
};

TEST_F(OnlookerOutOfView, RestsWhenTheCameraCannotSeeItAndDancesWhenItCan) {
    // Onlookers are built one a frame, counted from each engine's first: a frame on, so that none finds it taken.
    Run(false, 1);
    engine::SceneObject& o = engine.CurrentScene().CreateObject("Onlooker");
    auto& b = o.AddComponent<gameplay::SpawnBystanderBiPed>();
    b.characterName = "Granny";
    // Every place is well within the distance at which a visible onlooker dances.
    const struct {
        const char* where;
        float ahead, aside;
        bool rests;
    } cases[] = {
        {"in the middle of the picture", 8.0f, 0.0f, false},
        {"behind the camera", -6.0f, 0.0f, true},
        {"beside the camera, out of the picture", 1.0f, 7.0f, true},
        {"back in the picture", 8.0f, 0.0f, false},
    };
    for (const auto& [where, ahead, aside, rests] : cases) {
        o.SetPosition(FromCamera(ahead, aside));
        Run(false, 60);
        ASSERT_TRUE(b.figure()) << where;
        EXPECT_EQ(b.figure()->isResting(), rests) << where;
        if (rests)
            EXPECT_EQ(SimulatedBodies(b), 0) << where;
        else
            EXPECT_GT(SimulatedBodies(b), 5) << where;
    }
}

}  // namespace
