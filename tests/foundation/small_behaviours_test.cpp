/*
 * Covers three small scene behaviours: frame-by-frame mesh animation, joints described by
 * specially named marker objects, and timed removal of an object. The animation is driven directly
 * with a time step and a frame count, without a scene. The joint tests build a small hierarchy and
 * read markers out of it, while the removal test runs a whole engine so that scaled time passes as
 * it does in play.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/scene/time.h"
#include "foundation/destroy_after_time.h"
#include "foundation/frame_animation.h"
#include "foundation/joint_marker.h"
#include "foundation/utils.h"

using engine::SceneObject;
using engine::Vec3;

TEST(FrameAnimation, APassThroughThreeFramesHoldsTheLast) {
    FrameAnimation face;
    face.autoPlayLength = 0.75f;
    face.Enable(3);
    // A pass of 0.75 s over three frames gives 0.25 s a frame. The first call already returns 0,
    // so a call shows the current position before moving on.
    const int32_t shown[] = {0, 1, 2, 2, 2};
    for (int32_t expected : shown) EXPECT_EQ(face.AfterFrame(0.25f, 3).frame, expected);
    // The position stops at 3, the frame count, one past the last index; the frame shown is held
    // at 2.
    EXPECT_EQ(face.overrideFrame, 3.0f);
}

TEST(FrameAnimation, LoopsOrEndsTheObjectAtTheEndOfAPass) {
    FrameAnimation looping;
    looping.autoPlayLength = 0.75f;
    looping.loopAutoPlay = true;
    looping.Enable(3);
    // These three calls show 0, 1 and 2 and use up the pass, so the next one starts again at 0.
    for (int i = 0; i < 3; ++i) looping.AfterFrame(0.25f, 3);
    EXPECT_EQ(looping.AfterFrame(0.25f, 3).frame, 0) << "wrapped round";

    FrameAnimation once;
    once.autoPlayLength = 0.75f;
    once.killAfterAutoPlay = true;
    once.Enable(3);
    EXPECT_FALSE(once.AfterFrame(0.25f, 3).release);
    EXPECT_FALSE(once.AfterFrame(0.25f, 3).release);
    FrameAnimation::Shown last = once.AfterFrame(0.25f, 3);
    // Release comes with the call that shows the last frame, not one call later, so frame 2 is
    // still seen.
    EXPECT_TRUE(last.release);
    EXPECT_EQ(last.frame, 2);
}

TEST(FrameAnimation, LeavesTheMeshAloneWithoutAPositionOrWithoutFrames) {
    FrameAnimation still;
    // With no automatic play and no position set, -1 means there is no frame to apply.
    EXPECT_EQ(still.AfterFrame(0.25f, 3).frame, -1);
    FrameAnimation empty;
    empty.autoPlayLength = 1.0f;
    empty.randomStartingFrame = true;
    empty.Enable(0);
    EXPECT_EQ(empty.AfterFrame(0.25f, 0).frame, -1) << "no frame to show, not frame -1";
}

TEST(FrameAnimation, FramesFromModelChildrenStaySortedAfterTheNeutralOne) {
    const struct {
        // The prefix must be followed by something: "Frame_" alone yields no name rather than an
        // empty one.
        const char* child;
        std::optional<std::string> frame;
    } names[] = {{"Frame_Blink", "Blink"}, {"Frame_", std::nullopt}, {"Face", std::nullopt}, {"", std::nullopt}};
    for (const auto& [child, frame] : names) EXPECT_EQ(FrameNameOfChild(child), frame) << child;

    std::vector<std::string> frames{"Normal"};
    for (const char* added : {"B", "A", "C"}) {
        // B goes to 1, A also to 1 and pushes B along, then C goes to 3. The search covers only
        // the names after index 0.
        size_t at = FrameInsertIndex(frames, added);
        frames.insert(frames.begin() + static_cast<std::ptrdiff_t>(at), added);
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"Normal", "A", "B", "C"}));
    EXPECT_EQ(FrameInsertIndex({"Zed"}, "A"), 1u) << "frame 0 stays first whatever its name";
}

namespace {

/// Root
///   Body (at 0, 1, 0)
///     <marker> (at 0, 0.5, 0 in Body)
///   Thigh (at 0, -1, 0)
struct Rig {
    // Members are initialised in declaration order, so root must stay above the two references
    // that are made from it.
    SceneObject root{"Root"};
    SceneObject& body = root.AppendDetachedChild(std::make_unique<SceneObject>("Body"));
    SceneObject& thigh = root.AppendDetachedChild(std::make_unique<SceneObject>("Thigh"));
    // The marker becomes a child of Body, which gives it both the parent and the grandparent that
    // a joint needs.
    SceneObject& Marker(const char* name) {
        SceneObject& m = body.AppendDetachedChild(std::make_unique<SceneObject>(name));
        m.SetLocalPosition({0, 0.5f, 0});
        return m;
    }
    Rig() {
        body.SetLocalPosition({0, 1, 0});
        thigh.SetLocalPosition({0, -1, 0});
    }
};

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_TRUE(Utils::IsAbout(actual, expected, 0.001f)) << actual.x << ", " << actual.y << ", " << actual.z;
}

}  // namespace

TEST(JointMarker, HingesTheMarkersBodyOntoItsNamedTarget) {
    Rig rig;
    // The quarter turn makes Body's axes differ from the world's, so an axis left in the wrong
    // space would fail the checks below.
    rig.body.SetLocalRotation(engine::math::AngleAxis(90, engine::math::kUp));
    std::optional<JointMarker> joint = ReadJointMarker(rig.Marker("joint_Thigh"));
    ASSERT_TRUE(joint);
    EXPECT_EQ(joint->body, &rig.body);
    EXPECT_EQ(joint->connected, &rig.thigh);
    ExpectNear(joint->anchor, {0, 0.5f, 0});
    // The marker is at height 1 + 0.5 = 1.5 in Root. Thigh is at -1, so the same point lies 1.5 -
    // (-1) = 2.5 above it. The turn about the vertical does not move it.
    ExpectNear(joint->connectedAnchor, {0, 2.5f, 0});
    // The axes are stored in Body's space, so they are turned back to world directions before
    // comparing.
    ExpectNear(rig.body.TransformDirection(joint->primaryAxis), -engine::math::kRight);
    ExpectNear(rig.body.TransformDirection(joint->secondaryAxis), engine::math::kForward);
}

TEST(JointMarker, AMarkerThatNamesNoReachableTargetMakesNoJoint) {
    Rig rig;
    EXPECT_FALSE(ReadJointMarker(rig.Marker("joint_")));
    EXPECT_FALSE(ReadJointMarker(rig.Marker("joint")));
    EXPECT_FALSE(ReadJointMarker(rig.Marker("joint_Shin")));
    // Thigh exists beside this marker, but the marker's parent is Root, which has no parent of its
    // own, so the lookup has nowhere to start.
    SceneObject& topMarker = rig.root.AppendDetachedChild(std::make_unique<SceneObject>("joint_Thigh"));
    EXPECT_FALSE(ReadJointMarker(topMarker)) << "no grandparent";
    EXPECT_FALSE(ReadJointMarker(rig.root)) << "no parent";
}

TEST(DestroyAfterTime, ReleasesItsObjectOnceTheScaledTimeHasPassed) {
    engine::Engine engine;
    auto frame = [&engine] { engine.RunFrame({0.25f, false}); };
    SceneObject& spark = engine.CurrentScene().CreateObject("Sparkle");
    // The clock sums steps of a sixtieth of a second, so twelve quarter seconds come to 3 s give or take a little.
    spark.AddComponent<DestroyAfterTime>().afterTime = 2.9f;
    // The reference turns false once its object is destroyed, so it can be tested where the plain
    // C++ reference would dangle.
    engine::Ref<SceneObject> ref(&spark);
    for (int i = 0; i < 11; ++i) frame();
    EXPECT_TRUE(ref) << "2.75 s";
    frame();
    EXPECT_FALSE(ref) << "3 s, the first frame past 2.9 s";

    SceneObject& frozen = engine.CurrentScene().CreateObject("Frozen");
    frozen.AddComponent<DestroyAfterTime>().afterTime = 0.5f;
    engine::Ref<SceneObject> frozenRef(&frozen);
    // The time scale is static and shared by whatever runs later in the process, so it is saved
    // here and put back after the loop.
    float scale = engine::Time::timeScale;
    engine::Time::timeScale = 0.0f;
    // Eight frames make 2 s of unscaled time, four times the limit of 0.5 s.
    for (int i = 0; i < 8; ++i) frame();
    engine::Time::timeScale = scale;
    EXPECT_TRUE(frozenRef) << "no scaled time, no release";
}
