// A web across a joint holds the player's foot instead of ending the run, and lets it go only to a press held
// without a break; any other walker still falls there.
#include <gtest/gtest.h>

#include "figure_fixture.h"
#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "level/careful_walker.h"

using gameplay::Crack;
using gameplay::Foot;

namespace {

class WebHold : public gameplay_test::FigureFixture {
protected:
    /// Every joint ahead is webbed; the walker takes one clean step, then puts its next foot in the web.
    Foot& CatchAFoot() {
        for (size_t i = kFirstJointAhead; i < lane->CrackCount(); ++i)
            lane->CrackAt(i).crackType = Crack::CrackType::WEB;
        level::CarefulWalker walker(legs(), *lane);
        for (int i = 0; i < 600 && walker.StepsTaken() < 1; ++i) Step(walker.Decide());
        walker.AimAtJoint(true);
        for (int i = 0; i < 600 && !Held() && !legs().hasFallenOver(); ++i) Step(walker.Decide());
        EXPECT_NE(Held(), nullptr) << "caught";
        Run(false, 10);
        return Held() ? *Held() : foot(0);
    }
    Foot* Held() {
        for (auto& f : legs().feet())
            if (f->IsStuckToGround()) return f.get();
        return nullptr;
    }
};

TEST_F(WebHold, TheWebHoldsTheFootUntilAPressHeldLongEnoughPullsItFree) {
    Foot& caught = CatchAFoot();
    ASSERT_FALSE(legs().hasFallenOver()) << "a web is no death for the player";
    Crack* web = caught.stuckToGroundCrack;
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->crackType, Crack::CrackType::WEB);
    // The other foot goes first; then the held one is the next to lift.
    level::CarefulWalker walker(legs(), *lane);
    for (int i = 0; i < 600 && (legs().currentFoot() != &caught || legs().hasLiftedCurrentFoot); ++i)
        Step(walker.Decide());
    ASSERT_TRUE(caught.IsStuckToGround());
    // A press let go before the web gives resets it: only a press held without a break frees the foot.
    Run(true, Crack::WebStickTime / 2);
    EXPECT_TRUE(caught.IsStuckToGround());
    EXPECT_TRUE(caught.isAttachedToGround());
    Step(false);
    EXPECT_EQ(caught.stuckToGroundTimer, Crack::WebStickTime);
    int held = 0;
    for (; held < 200 && caught.IsStuckToGround(); ++held) Step(true);
    EXPECT_GE(held, Crack::WebStickTime) << "the web let go early";
    EXPECT_LE(held, Crack::WebStickTime + 2);
    EXPECT_EQ(caught.stuckToGroundCrack, nullptr) << "the web was told";
    Run(true, 10);
    EXPECT_FALSE(caught.isAttachedToGround()) << "the freed foot lifts in the same press";
    EXPECT_FALSE(legs().hasFallenOver());
}

TEST_F(WebHold, OnlyThePlayerIsHeldAndAnyOtherJointStillKills) {
    struct Case {
        Crack::CrackType type;
        gameplay::CharacterType who;
        bool dies;
    };
    const Case cases[] = {
        {Crack::CrackType::WEB, gameplay::CharacterType::MainPlayer, false},
        {Crack::CrackType::WEB, gameplay::CharacterType::Bystander, true},
        {Crack::CrackType::NORMAL, gameplay::CharacterType::MainPlayer, true},
    };
    for (const auto& [type, who, dies] : cases) {
        Rebuild({kBehind, 1.2f, 1.25f, 1.3f});
        Crack& joint = lane->CrackAt(kFirstJointAhead);
        joint.crackType = type;
        legs().characterType = who;
        Foot& f = foot(0);
        legs().FootTouchedCrack(f, joint);
        EXPECT_EQ(legs().hasFallenOver(), dies) << static_cast<int>(type) << " " << static_cast<int>(who);
        EXPECT_EQ(f.IsStuckToGround(), !dies);
        if (!dies) {
            // Touching the web again while held does not catch it anew.
            f.stuckToGroundTimer = 5;
            legs().FootTouchedCrack(f, joint);
            EXPECT_EQ(f.stuckToGroundTimer, 5);
        }
        legs().characterType = gameplay::CharacterType::MainPlayer;
    }
}

}  // namespace
