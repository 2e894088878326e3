// The soft mark under a landed foot: in its step's colour, red on a joint, parted round the joint's gap.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "figure_fixture.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "level/careful_walker.h"
#include "presentation/camera/scene_render.h"

using gameplay::Crack;
using gameplay::Foot;
using gameplay_test::FigureFixture;

namespace {

// Walks the fixture's figure with real steps, then captures what a single foot draws and compares
// it piece by piece. LandOneStep lets a CarefulWalker decide the button until a lifted foot has
// come down, and returns that foot. Draw raises SceneRender's capture flag around one
// DrawFootStepEffect call and reads the meshes back as Piece values, each a stretch along z with
// two colours. A test can then move footStepEffectPosition by hand to put the mark on or off a
// joint without walking there.
struct Piece {
    float start, end;
    engine::Vec4 color, outline;
};

class FootMark : public FigureFixture {
protected:
    // Takes one careful step and waits until the landed foot's mark has fully faded in.
    Foot& LandOneStep() {
        Foot* lifted = nullptr;
        level::CarefulWalker walker(legs(), *lane);
        // The limit of 600 steps keeps a figure that never lifts a foot from hanging the test.
        for (int i = 0; i < 600 && !legs().hasFallenOver(); ++i) {
            Step(walker.Decide());
            // The foot is remembered when it first leaves the ground, because currentFoot passes
            // to the other foot as the walk goes on. Landing counts only after that, since a foot
            // that has not stepped yet is attached to the ground as well.
            if (!lifted && legs().isFootInTheAir()) lifted = legs().currentFoot();
            if (lifted && lifted->isAttachedToGround()) break;
        }
        EXPECT_FALSE(legs().hasFallenOver());
        if (!lifted) throw std::runtime_error("no foot was lifted");
        Run(false, 12);
        EXPECT_TRUE(lifted->isAttachedToGround());
        EXPECT_TRUE(lifted->hasClaimedScoreForLastStep);
        return *lifted;
    }

    // What one foot draws this frame.
    std::vector<Piece> Draw(Foot& f) {
        SceneRender::SetCaptureFlag(true);
        f.DrawFootStepEffect();
        SceneRender::SetCaptureFlag(false);
        std::vector<Piece> pieces;
        engine::SceneObject* meshes = SceneRender::MeshRoot();
        for (size_t i = 0; meshes && i < meshes->ChildCount(); ++i) {
            engine::SceneObject& o = meshes->Child(i);
            auto* r = o.GetComponent<engine::MeshRenderer>();
            // Other captured meshes are passed over, so the number of pieces counts foot marks
            // only.
            if (!r || r->GetMesh() != GlobalReferences::Instance()->FootStepEffectMesh) continue;
            EXPECT_EQ(r->GetMaterial(), GlobalReferences::Instance()->footEffectMaterial);
            // The colours are read from each renderer's property block, as the material itself is
            // shared by the pieces.
            const engine::Vec4* c = r->PropertyBlock().FindVector("_Color");
            const engine::Vec4* oc = r->PropertyBlock().FindVector("_OutlineColor");
            EXPECT_TRUE(c && oc);
            if (!c || !oc) continue;
            // A piece's origin is its near end and its z scale is its length: at z 2.0 with scale
            // 0.26 it runs to 2.26.
            pieces.push_back({o.Position().z, o.Position().z + o.LocalScale().z, *c, *oc});
        }
        return pieces;
    }
};

TEST_F(FootMark, ALandedFootDrawsItsMarkRoundAJointsGapRedOnlyOnTheJoint) {
    Foot& f = LandOneStep();
    EXPECT_NEAR(f.footStepEffectPosition, f.solePos().z - f.footLength / 2.0f, 1e-4f) << "the mark lies under the sole";
    const engine::Color plain = f.footStepEffectColor;

    Crack& joint = lane->CrackAt(kFirstJointAhead + 1);
    // Each piece reaches this far into the gap. With a gap from 0.60 to 0.65 the first ends near
    // 0.601 and the second starts near 0.649.
    const float inset = 1.0f / 1024.0f;
    // With a foot of about 0.26 the first mark starts 0.13 before the gap and ends 0.13 past its
    // near edge. That is beyond the 0.05 gap, so a second piece of about 0.08 remains.
    const struct {
        float start;
        bool onJoint;
    } cases[] = {
        {joint.minPos() - f.footLength / 2.0f, true},    // straddling the gap
        {joint.minPos() - f.footLength - 0.02f, false},  // wholly on the slab before it
    };
    for (const auto& [start, onJoint] : cases) {
        f.footStepEffectPosition = start;
        std::vector<Piece> pieces = Draw(f);
        const float end = start + f.footLength;
        if (onJoint) {
            ASSERT_EQ(pieces.size(), 2u) << "the gap is left empty";
            EXPECT_NEAR(pieces[0].start, start, 1e-4f);
            EXPECT_NEAR(pieces[0].end, joint.minPos() + inset, 1e-4f);
            EXPECT_NEAR(pieces[1].start, joint.maxPos() - inset, 1e-4f);
            EXPECT_NEAR(pieces[1].end, end, 1e-4f);
        } else {
            ASSERT_EQ(pieces.size(), 1u);
            EXPECT_NEAR(pieces[0].start, start, 1e-4f);
            EXPECT_NEAR(pieces[0].end, end, 1e-4f);
        }
        engine::Vec4 want = onJoint ? engine::Vec4(1.0f, 0.0f, 0.0f, 1.0f) : plain.ToVec4();
        for (const Piece& p : pieces) {
            // Outline and fill share one colour and differ in alpha: a fully faded-in mark has an
            // opaque outline and a fill of alpha 0.
            EXPECT_EQ(p.outline, engine::Vec4(want.x, want.y, want.z, 1.0f)) << "faded fully in " << start;
            EXPECT_EQ(p.color, engine::Vec4(want.x, want.y, want.z, 0.0f));
        }
    }
}

TEST_F(FootMark, OnlyTheStandingFootOfTheLastStepDrawsAndNotWhereTheWorldHasNoMarks) {
    Foot& f = LandOneStep();
    Foot& other = *legs().nextFoot();
    ASSERT_NE(&other, &f);
    ASSERT_EQ(Draw(f).size(), 1u);
    // A negative position stands for a foot without a mark.
    EXPECT_LT(other.footStepEffectPosition, 0.0f);
    EXPECT_TRUE(Draw(other).empty()) << "a foot that has not landed this run has no mark";

    World* world = World::Instance();
    ASSERT_NE(world, nullptr);
    world->noStepEffects = true;
    EXPECT_TRUE(Draw(f).empty()) << "a world without step marks";
    // Switched back because the draws below expect marks again.
    world->noStepEffects = false;

    ASSERT_EQ(&LandOneStep(), &other);
    EXPECT_EQ(Draw(other).size(), 1u);
    EXPECT_TRUE(Draw(f).empty()) << "the old mark faded as the other foot came down";

    Run(true, 6);
    ASSERT_EQ(legs().currentFoot(), &f);
    ASSERT_FALSE(f.isAttachedToGround());
    // The position is still a valid one here, so the empty result comes from the foot being in the
    // air.
    EXPECT_GE(f.footStepEffectPosition, 0.0f);
    EXPECT_TRUE(Draw(f).empty()) << "a lifted foot leaves no mark";
}

}  // namespace
