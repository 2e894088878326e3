// Falling over: who may fall, what replaces what, and what the fall leaves loose.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/scene/scene.h"
#include "events/vanto_control.h"
#include "figure_fixture.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/world/world.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/crack.h"
#include "gameplay/input_recording.h"
#include "gameplay/movement_properties.h"
#include "level/careful_walker.h"
#include "presentation/camera/main_camera.h"
#include "publisher/vanto_loyalty.h"

using gameplay::BiPed;
using gameplay_test::FigureFixture;
using Death = gameplay::BiPed::DeathType;

namespace {

// Adds nothing to the fixture and only gives these tests a suite name of their own.
class Deaths : public FigureFixture {};

// FallOver returns whether this call laid the figure down, and a refused call leaves the first
// death type in place. MenuSwap replaces another death but not itself.
TEST_F(Deaths, AFigureFallsOnceAndOnlyAMenuChangeLaysItDownAgain) {
    const struct {
        Death first, second;
        bool secondFalls;
        Death after;
    } cases[] = {
        {Death::Crack, Death::Stretch, false, Death::Crack},
        {Death::Crack, Death::MenuSwap, true, Death::MenuSwap},
        {Death::MenuSwap, Death::MenuSwap, false, Death::MenuSwap},
        {Death::Stretch, Death::Crack, false, Death::Stretch},
    };
    for (const auto& [first, second, secondFalls, after] : cases) {
        // A fallen figure stays fallen, so each row needs a new one.
        Rebuild({kBehind, 1.2f, 1.3f});
        EXPECT_TRUE(legs().FallOver(first, nullptr));
        EXPECT_EQ(legs().FallOver(second, nullptr), secondFalls);
        EXPECT_EQ(legs().deathType(), after);
    }
}

TEST_F(Deaths, AnInvincibleFigureOnlyFallsForAMenu) {
    game->movementProperties->isInvincible = true;
    EXPECT_FALSE(legs().FallOver(Death::Crack, nullptr));
    // The refused fall must leave no trace, or the menu's fall below would be a second fall
    // instead of a first.
    EXPECT_FALSE(legs().hasFallenOver());
    EXPECT_TRUE(legs().FallOver(Death::MenuSwap, nullptr));
}

TEST_F(Deaths, TheFallLetsTheFeetLooseAndKeepsTheCorpse) {
    Run(true, 8);
    // Taken before the fall, which is given no foot and has to settle on this one by itself.
    gameplay::Foot* current = legs().currentFoot();
    EXPECT_TRUE(legs().FallOver(Death::Stretch, nullptr));
    EXPECT_EQ(legs().footThatCausedDeath(), current) << "the current foot by default";
    EXPECT_EQ(current->bodyContainer.massScale, 5.0f) << "the stretched foot is heavy";
    // Every foot must come off the ground, not just the one blamed for the death, or the body
    // would stay pinned to the street.
    for (auto& f : legs().feet()) EXPECT_FALSE(f->isAttachedToGround());
    EXPECT_EQ(BiPed::Instance(), &legs()) << "the corpse is the player's figure until the next run";
    EXPECT_EQ(BiPed::ActiveDeadInstance(), &legs());
    EXPECT_EQ(game->DeathsThisRun(), 1);
    EXPECT_EQ(figure->body().ForearmL->massScale, 0.5f) << "arms go light";
}

TEST_F(Deaths, AFootInAJointMarksTheJointAndStaysStuckForAMoment) {
    gameplay::Crack& joint = lane->CrackAt(kFirstJointAhead);
    gameplay::Foot& f = foot(0);
    legs().FootTouchedCrack(f, joint);
    EXPECT_EQ(legs().deathType(), Death::Crack);
    EXPECT_EQ(legs().killedByCrack, &joint);
    // A real count of steps cannot be negative, so -1 sets the joint that killed apart from one
    // that was merely stepped on.
    EXPECT_EQ(joint.stepCount, -1);
    // Six times the scale of 5 that a stretched foot gets, so the way a figure dies decides how
    // heavy its foot becomes.
    EXPECT_EQ(f.bodyContainer.massScale, 30.0f);
}

// Walks the whole tree below the object, counting the object itself as well. Names must match in
// full. A count, unlike a lookup, can tell one effect from two.
int CountNamed(const engine::SceneObject& o, const std::string& name) {
    int n = o.Name() == name ? 1 : 0;
    for (size_t i = 0; i < o.ChildCount(); ++i) n += CountNamed(o.Child(i), name);
    return n;
}

TEST_F(Deaths, AFootJammedInAJointThrowsUpARingOfGrit) {
    const engine::SceneObject& root = engine.CurrentScene().Root();
    // A starting count is taken so that only the ring thrown up by this fall is measured, whatever
    // else the scene holds.
    int before = CountNamed(root, "CrackRing");
    gameplay::Foot& f = foot(0);
    legs().FootTouchedCrack(f, lane->CrackAt(kFirstJointAhead));
    ASSERT_EQ(CountNamed(root, "CrackRing"), before + 1);
    Run(false, 300);  // the fall slows the game's time for a while
    EXPECT_EQ(CountNamed(root, "CrackRing"), before) << "and it goes by itself";
}

// About one part in six smokes after the first flame; later flames add no more smoke.
TEST_F(Deaths, TheFirstFlameLeavesSomePartsSmokingAndLaterOnesAddNoMore) {
    int bodies = 0, smoking = 0;
    // Which parts smoke is left to chance, so one figure might have none at all. The total over
    // six seeds makes the limits below dependable.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        Rebuild({kBehind, 1.2f, 1.3f});
        // Seeded after the rebuild, so that random numbers drawn while building the figure cannot
        // shift the ones the flames use.
        engine::Random::Seed(seed);
        legs().HitByFlames();
        int first = 0;
        legs().ForAllBodies([&](const gameplay::CharacterRigidbody& b) {
            ++bodies;
            first += CountNamed(b.Owner(), "Burned");
        });
        legs().HitByFlames();
        int second = 0;
        legs().ForAllBodies([&](const gameplay::CharacterRigidbody& b) { second += CountNamed(b.Owner(), "Burned"); });
        EXPECT_EQ(second, first) << seed;
        smoking += first;
    }
    // With about one part in six expected, the limits of none and one half leave plenty of room
    // for chance.
    EXPECT_GT(smoking, 0);
    EXPECT_LT(smoking, bodies / 2) << "a few parts, not the whole figure";
}

// A figure dropped well below the street falls freely where the ground is solid, but sinks slowly, bubbling and
// gurgling, where the world lies over lava.
TEST_F(Deaths, BelowTheSkysRimALavaWorldHoldsTheFallenFigureBackAndGurgles) {
    World* world = World::Instance();
    ASSERT_NE(world, nullptr);
    // The world outlasts the rebuilt figures, so its own friction is kept here and put back at the
    // end.
    const float keep = world->playerFrictionIfBellowGround;
    float pelvisAfter[2] = {};
    bool gurgled[2] = {};
    for (int lava = 0; lava < 2; ++lava) {
        // Set before the rebuild, so the new figure lives under this friction from its first step.
        world->playerFrictionIfBellowGround = lava ? 0.5f : 0.0f;
        Rebuild({kBehind, 1.2f, 1.3f});
        ASSERT_TRUE(legs().FallOver(Death::Stretch, nullptr));
        // All parts move down by the same 3 units, which keeps the figure's shape. They are made
        // non-kinematic so that they can fall, and their speed is cleared so that both runs start
        // from rest.
        legs().ForAllBodies([](gameplay::CharacterRigidbody& b) {
            b.SetKinematic(false);
            b.Teleport(b.Position() - engine::Vec3(0.0f, 3.0f, 0.0f), b.Rotation());
            b.SetVelocity(engine::Vec3(0.0f));
        });
        float start = legs().pelvis()->Position().y;
        Run(false, 20);
        // Measured downwards, so a larger number is a deeper fall. The lava run must cover less
        // than half the distance of the free one.
        pelvisAfter[lava] = start - legs().pelvis()->Position().y;
        const auto* source = legs().pelvis()->Owner().GetComponent<engine::AudioSource>();
        // The pelvis may have no audio source at all, which counts as silence.
        gurgled[lava] = source && source->Clip();
    }
    world->playerFrictionIfBellowGround = keep;
    EXPECT_LT(pelvisAfter[1], pelvisAfter[0] * 0.5f) << "held back: " << pelvisAfter[1] << " vs " << pelvisAfter[0];
    EXPECT_FALSE(gurgled[0]);
    EXPECT_TRUE(gurgled[1]);
}

// A burn or a slip also counts for the loyalty service's walk summary, and a burnt corpse is red from the fall.
TEST_F(Deaths, EveryKindOfDeathIsCountedAndRecordedForAReplay) {
    const struct {
        Death type;
        const char* key;
        bool recorded;
        int burned, slipped;
    } cases[] = {
        {Death::Crack, "DeathCount_Crack", true, 0, 0},
        {Death::Stretch, "DeathCount_Stretch", true, 0, 0},
        {Death::HitByCar, "DeathCount_HitByCar", true, 0, 0},
        {Death::Burned, "DeathCount_Burned", true, 1, 0},
        {Death::MenuSwap, "DeathCount_MenuSwap", false, 0, 0},  // leaving for a menu is no part of the run
        {Death::CaughtPlayer, "DeathCount_CaughtPlayer", true, 0, 0},
        {Death::ReachedCheckpoint, "DeathCount_ReachedCheckpoint", true, 0, 0},
        {Death::Ice, "DeathCount_Ice", true, 0, 1},
        {Death::ActivityFail, "DeathCount_ActivityFail", true, 0, 0},
    };
    for (const auto& [type, key, recorded, burned, slipped] : cases) {
        Rebuild({kBehind, 1.2f, 1.3f});
        Run(true, 8);  // the first press starts the run's recording
        InventoryItem* count = Inventory::Instance().GetItem(key, 0);
        int32_t before = count->Value();
        int deathsBefore = game->DeathsThisRun();
        // These counters are static and keep growing from row to row, so each row compares against
        // the values from just before its fall.
        const int burnedBefore = VantoLoyalty::burned, slippedBefore = VantoLoyalty::slipped;
        ASSERT_TRUE(legs().FallOver(type, &foot(1))) << key;
        EXPECT_EQ(legs().deathType(), type) << key;
        EXPECT_EQ(count->Value(), before + 1) << key;
        EXPECT_EQ(VantoLoyalty::burned, burnedBefore + burned) << key;
        EXPECT_EQ(VantoLoyalty::slipped, slippedBefore + slipped) << key;
        // Both sides are booleans: the time must be exactly zero for the burnt figure and must not
        // be zero for the others.
        EXPECT_EQ(legs().timeSinceBurned() == 0.0f, burned == 1) << key << ": burnt at the fall";
        EXPECT_EQ(game->DeathsThisRun(), deathsBefore + 1) << key << ": the game is told";
        ASSERT_NE(legs().recordedInput(), nullptr);
        const auto& events = legs().recordedInput()->events;
        // The presses made during the run add nothing to this list, so the death is its only
        // entry. A menu change leaves it empty.
        ASSERT_EQ(events.size(), recorded ? 1u : 0u) << key;
        // Without this, the checks below would read the first entry of an empty list.
        if (!recorded) continue;
        // The id is turned back into a death type, as a replay has to do, which proves that no two
        // kinds share an id.
        EXPECT_EQ(gameplay::RecordedEventId::GetDeathTypeForEventId(events[0].eventId), type) << key;
        EXPECT_FLOAT_EQ(events[0].value, foot(1).solePos().z) << key << ": where the foot was";
    }
}

TEST_F(Deaths, ASlipperySlabThrowsTheFootUpAndForward) {
    gameplay::Crack& slab = lane->CrackAt(kFirstJointAhead - 1);
    gameplay::Foot& f = foot(0);
    // Measured before the slip, because the throw depends on how far apart the feet were at that
    // moment.
    float apart = std::abs(f.solePos().z - foot(1).solePos().z);
    legs().FootTouchDangerPaver(f, slab);
    EXPECT_EQ(legs().deathType(), Death::Ice);
    EXPECT_EQ(legs().killedByCrack, &slab);
    EXPECT_EQ(slab.stepCount, -1);
    // Feet 0.6 apart give 0.6 * 50 + 50 = 80, so the foot is thrown forward with 80 and up with
    // 120. Feet side by side still give 50.
    float d = apart * 50.0f + 50.0f;
    EXPECT_NEAR(f.bodyContainer.afterDeathAccelerationDirection.y, 1.5f * d, 1e-3f);
    EXPECT_NEAR(f.bodyContainer.afterDeathAccelerationDirection.z, d, 1e-3f);
    EXPECT_FALSE(f.bodyContainer.isKinematic()) << "a slipping foot is not held";
}

// A timed course finishes at z 40 for everyone: the first foot set down past it ends the run, and the player's
// distance becomes the whole course.
TEST_F(Deaths, ATimedCourseEndsWhereTheFirstFootLandsPastTheLine) {
    World* world = World::Instance();
    ASSERT_NE(world, nullptr);
    // The destructor puts the score type back even when a failed ASSERT leaves the test early.
    struct Restore {
        World& w;
        World::ScoreType type = w.scoreType;
        ~Restore() { w.scoreType = type; }
    } restore{*world};
    world->scoreType = World::ScoreType::TIMED;
    // Cleared so that a distance left by an earlier run cannot pass for the result of this one.
    world->DistanceReached->SetValue(0);
    // Has to be set before the rebuild, which places the figure.
    standZ = 37.5f;
    Rebuild(std::vector<float>(12, 1.2f));
    level::CarefulWalker walker(legs(), *lane);
    float frontToe = 0.0f;
    // The limit of 1200 steps makes a walker that never arrives fail the check below instead of
    // looping forever.
    for (int i = 0; i < 60 * 20 && !legs().hasFallenOver(); ++i) {
        // Read before the step, so after the loop it holds the toe's position from just before the
        // step that ended the run.
        frontToe = legs().inFrontFoot()->tippyToePos().z;
        Step(walker.Decide());
    }
    ASSERT_TRUE(legs().hasFallenOver());
    EXPECT_GE(walker.StepsTaken(), 2) << "the figure stood 2.5 short of the line";
    EXPECT_EQ(legs().deathType(), Death::ReachedCheckpoint);
    EXPECT_GE(legs().inFrontFoot()->tippyToePos().z, 40.0f);
    EXPECT_LT(frontToe, 40.0f + 1.5f) << "the run ends at the first landing past the line, not later";
    EXPECT_EQ(world->DistanceReached->Value(),
              game->GetDistanceForWorldPosition(static_cast<float>(world->checkpointLength)));
    EXPECT_TRUE(game->HasPlayerDied());
}

// Reaching the end of a course sounds like arriving: the world's own sound on the interface's source, where a
// fall into a joint has its sting and no arrival.
TEST_F(Deaths, ReachingTheEndOfACourseIsHeardAsTheWorldsArrivalSound) {
    World* world = World::Instance();
    ASSERT_NE(world, nullptr);
    SoundClip* arrival = engine::Resources::Load<SoundClip>(world->reachedCheckpointSound);
    ASSERT_NE(arrival, nullptr) << "'" << world->reachedCheckpointSound << "'";
    // Fetched once and used for both rows, which relies on the camera staying in place while the
    // figure is rebuilt.
    engine::AudioSource& ui = *MainCamera::Singleton()->GetSourceForType(AudioMixerType::UI);
    for (Death type : {Death::ReachedCheckpoint, Death::Crack}) {
        Rebuild({kBehind, 1.2f, 1.3f});
        Run(true, 8);
        // The first row starts the arrival sound. Without this stop it could still be playing in
        // the second row and be taken for the joint's sound.
        ui.Stop();
        ASSERT_TRUE(legs().FallOver(type, &foot(1)));
        EXPECT_EQ(ui.IsPlayingClip(arrival), type == Death::ReachedCheckpoint) << BiPed::DeathTypeName(type);
    }
}

}  // namespace

// The revive rule counts falls into one joint, so the fall must say which joint it was before the rule is asked.
TEST_F(Deaths, FallsIntoTheSameJointAreCountedTowardsARevive) {
    VantoControl& control = *game->vantoControl;
    // The third fall in a row into joint 0 earns the revive. The fall into joint 1 breaks the
    // series, so the next one into joint 0 counts as a first again.
    const struct {
        int joint;
        bool revive;
    } falls[] = {{0, false}, {0, false}, {0, true}, {1, false}, {0, false}};
    for (const auto& [joint, revive] : falls) {
        // Each fall gets a new lane, so the joint cannot be recognised by its address. The slab
        // lengths stay the same, which gives the same joint the same crackIndex each time, while
        // the count lives on in the game's control object.
        Rebuild({kBehind, 1.2f, 1.25f, 1.3f, 1.2f});
        gameplay::Crack& crack = lane->CrackAt(kFirstJointAhead + joint);
        legs().FootTouchedCrack(foot(0), crack);
        EXPECT_EQ(control.vantoCurrentCrack, crack.crackIndex);
        EXPECT_EQ(control.isSameCrackDead(), revive) << "a fall into joint " << joint;
    }
}
