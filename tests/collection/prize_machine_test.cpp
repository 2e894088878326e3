/*
 * Tests the prize machine on two levels: the bare draw, where candidates are weighed into running
 * totals and a number picks one, and the whole machine inside a running game scene. The scene
 * tests share a fixture that plays up to a fall, opens the launcher and hands over the machine.
 * They start launches, run frames until some moment is reached, then compare the machine's state,
 * the menus and the inventory. A paid launch passes through the wheel, the strike, the flight, the
 * landing and the opened capsule, and the waits rely on that order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "collection/catalogue/character_properties.h"
#include "collection/catalogue/character_slice_properties.h"
#include "collection/character_launcher_machine.h"
#include "collection/launcher_objects.h"
#include "engine/math/random.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "game/game.h"
#include "game/game_test_support.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "test_support.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"

namespace {

using Candidate = CharacterLauncherMachine::DrawCandidate;
using Rules = CharacterLauncherMachine::DrawRules;
using testing_support::GameScene;

// WeighCandidates fills running totals, which serve the picking but hide the single weights. Each
// weight is recovered as the difference from the total before it: totals of 18000 and 24000 become
// 18000 and 6000. The first total has nothing before it, so 0 is subtracted.
std::vector<int64_t> Weights(const std::vector<Candidate>& candidates, const Rules& rules) {
    std::vector<int64_t> cumulative;
    CharacterLauncherMachine::WeighCandidates(candidates, rules, cumulative);
    std::vector<int64_t> each;
    for (size_t i = 0; i < cumulative.size(); ++i) each.push_back(cumulative[i] - (i ? cumulative[i - 1] : 0));
    return each;
}

// Each expected weight is the base weight times the factors its case switches on. A new slice
// counts 6, so new legs after a head give 100 x 6 x 3 = 1800, and a gift of 2 makes that 3600.
// Straight after a repeat the 6 becomes 60, and one unlock later it is 18.
TEST(PrizeDraw, WeighsEachSliceByWhetherItIsOwnedHowLongAgoAndWhatWasWonLast) {
    // tile, launch type, slice type, unlock value, base weight, most recent
    const Candidate newLegs{0, 0, 0, 0, 100, false}, newHead{2, 0, 2, 0, 100, false};
    // An unlock value of 0 means not owned, a positive one is the unlock count at which the slice
    // was won, and -1 marks a granted slice. With 5 unlocks so far ownedAt3 is two unlocks old and
    // weighs nothing; with 12 it weighs 100 x 5 = 500.
    const Candidate ownedAt3{1, 0, 1, 3, 100, false}, granted{4, 1, 0, -1, 45, false}, last{5, 1, 2, 4, 45, true};
    const struct {
        const char* what;
        // In the order the cases fill it: unlocks so far, the unlock at which the last repeat came
        // (0 for never), the forced rarity (-1 for none), the gift's multiplier, and the slice
        // type won last (-1 when nothing was won).
        Rules rules;
        std::vector<Candidate> candidates;
        std::vector<int64_t> weights;
    } cases[] = {
        // The most recent win was a head: other slice types weigh three times as much.
        {"new after the last unlock was a repeat", {9, 9, -1, 1, 2}, {newLegs, newHead}, {6000 * 3, 6000}},
        {"new one unlock after a repeat", {9, 8, -1, 1, 2}, {newLegs, newHead}, {1800 * 3, 1800}},
        {"new, never a repeat, doubled by a gift", {9, 0, -1, 2, 2}, {newLegs}, {1200 * 3}},
        {"owned at 3, two unlocks on", {5, 0, -1, 1, 2}, {ownedAt3, newLegs}, {0, 1800}},
        {"owned at 3, long ago", {12, 0, -1, 1, 1}, {ownedAt3, newLegs}, {500, 1800}},
        {"owned at 3, long ago and long without a repeat", {12, 4, -1, 1, 1}, {ownedAt3, newLegs}, {1000, 1800}},
        {"granted and most recent never weigh", {9, 0, -1, 1, 0}, {granted, last, newHead}, {0, 0, 1800}},
        // The very first launch: only legs of the first rarity, and nothing was won before.
        {"first launch", {0, 0, -1, 1, -1}, {newLegs, newHead, {6, 1, 0, 0, 45, false}}, {1800, 0, 0}},
        {"override to the second rarity", {9, 0, 1, 1, 2}, {newLegs, {6, 1, 0, 0, 45, false}}, {0, 810}},
        // An override past the last rarity zeroes everything: every candidate then counts the same.
        {"override out of range", {9, 0, 7, 1, 2}, {newLegs, newHead}, {1, 1}},
    };
    for (const auto& [what, rules, candidates, weights] : cases) EXPECT_EQ(Weights(candidates, rules), weights) << what;
}

TEST(PrizeDraw, PicksInProportionToTheWeightsOverManyDraws) {
    // Seven unlocks so far, never a repeat, the last win a head.
    const std::vector<Candidate> fixture{
        {0, 0, 0, 0, 100, false},  // new legs: 100 x 6 x 3 = 1800
        {1, 1, 1, 0, 45, false},   // new body: 45 x 6 x 3 = 810
        {2, 2, 2, 0, 15, false},   // new head, like the last win: 15 x 6 = 90
        {3, 0, 2, 2, 100, false},  // head owned at 2: 100 x 3 = 300
        {4, 0, 0, 7, 100, true},   // the last win: 0
        {5, 1, 0, -1, 45, false},  // granted: 0
    };
    // Each share is the candidate's weight over the total of 3000.
    const double expected[] = {1800 / 3000.0, 810 / 3000.0, 90 / 3000.0, 300 / 3000.0, 0.0, 0.0};
    std::vector<int64_t> cumulative;
    CharacterLauncherMachine::WeighCandidates(fixture, {7, 0, -1, 1, 2}, cumulative);
    // The totals run 1800, 2610, 2700, 3000, 3000, 3000. The shares above hold only for this sum,
    // so the test stops here if it differs.
    ASSERT_EQ(cumulative.back(), 3000);
    constexpr int kDraws = 60000;
    // A set seed makes the same draws come up on every run, so the tolerance check below cannot
    // pass one time and fail the next.
    engine::Random::Seed(21);
    std::vector<int> counts(fixture.size(), 0);
    for (int i = 0; i < kDraws; ++i) {
        int32_t picked = CharacterLauncherMachine::PickCandidate(cumulative, engine::Random::Range(0, 2147483647));
        // A pick of -1 stands for no candidate; cast to size_t it would index far outside counts,
        // so it has to end the test.
        ASSERT_GE(picked, 0);
        ++counts[static_cast<size_t>(picked)];
    }
    for (size_t i = 0; i < fixture.size(); ++i) {
        double p = expected[i];
        // The standard deviation of a share over kDraws independent draws. For p = 0.6 it is
        // sqrt(0.24 / 60000) = 0.002, so the share may be off by 0.008. For p = 0 it is 0, and the
        // remaining 1e-9 does not let even one draw through, since one draw is already 1/60000.
        double sigma = std::sqrt(p * (1.0 - p) / kDraws);
        EXPECT_NEAR(counts[i] / static_cast<double>(kDraws), p, 4.0 * sigma + 1e-9) << "candidate " << i;
    }
}

// The machine carries the same -1 on as its landing tile when a launch finds no candidate.
TEST(PrizeDraw, WithNothingToDrawNothingIsPicked) {
    std::vector<int64_t> none;
    EXPECT_EQ(CharacterLauncherMachine::PickCandidate(none, 12345), -1);
}

/// The game scene with the prize machine open and the fallen figure in its claw.
class PrizeMachine : public testing::Test {
protected:
    // A fatal assertion in here keeps GoogleTest from running the test body, so the bodies can use
    // machine without checking it for null.
    void SetUp() override {
        scene.UntilInGameplay();
        // Past the first street, where a fall starts the lesson again rather than ending the run.
        Inventory::DistanceReached()->SetValue(1000);
        // As a player comes here: a step, a fall, and the shop from the end of the run.
        gameplay::BiPed& legs = *gameplay::BiPed::Instance();
        scene.game->SetInputHeld(true);
        scene.Seconds(0.3f);
        scene.game->SetInputHeld(false);
        scene.Seconds(0.5f);
        ASSERT_TRUE(legs.FallOver(gameplay::BiPed::DeathType::Crack, legs.currentFoot()));
        // The player turns the revive down, and the menus at the end of the run offer the shop.
        scene.Seconds(3.0f);
        scene.game->mainButtons->SkipReviveMenuPressed();
        scene.Seconds(4.0f);
        scene.game->SetIsInCharacterSelect(true);
        scene.Seconds(1.5f);
        // A launch costs 100, so this pays for far more launches than any test here makes.
        Inventory::Instance().Coins->SetValue(100000);
        scene.game->SetIsInLauncherSelect(true);
        scene.Seconds(2.5f);
        machine = scene.game->launcherMachine.Get();
        ASSERT_NE(machine, nullptr);
    }
    // availability is static and outlives the fixture. Without this, a test that replaces
    // isKeptOut would change the draws of the tests after it. GoogleTest runs TearDown after a
    // failed assertion in the body as well.
    void TearDown() override { CharacterLauncherMachine::availability = saved; }

    /// Runs frames until `done` holds, for at most `seconds`; false when it never did.
    template <class F>
    bool Until(F done, float seconds) {
        // Sixty frames count as a second, so 15.0f allows 900. The condition is tested before each
        // frame, so one that already holds costs no game time, and once more after the last frame.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            scene.Frames(1);
        }
        return done();
    }

    /// The fall that brings the player here, and the figure and street before it, draw on the shared random
    /// source; seeded before the scene is built, every run of a test throws the same figure from the same pose.
    struct SeededFirst {
        SeededFirst() { engine::Random::Seed(1); }
    } seededFirst;
    // Members are built in the order they are declared, so the scene has to stay below seededFirst
    // for the seed to come before its first random number.
    GameScene scene;
    CharacterLauncherMachine* machine = nullptr;
    // Copied while the fixture is built, before a test body can change the static value.
    CharacterLauncherMachine::Availability saved = CharacterLauncherMachine::availability;
};

// Turns the wheel through UpdateWheel alone, without scene frames, so the test itself chooses
// every frame time, from 1/144 to 1/20 of a second.
TEST_F(PrizeMachine, TheWheelStopsOnAWedgeOfTheDrawnRarityWhateverTheFrameTimes) {
    engine::Random::Seed(5);
    int byType[3] = {0, 0, 0};
    for (int spin = 0; spin < 300; ++spin) {
        Inventory::Instance().RandomValueForNextCharacterUnlock->SetValue(engine::Random::Range(0, 2147483647));
        // Starts at 1 because a count of 0 is the very first launch, which draws only the first
        // rarity and would leave the other two without a chance.
        Inventory::Instance().CharacterUnlockCount->SetValue(engine::Random::Range(1, 30));
        // Starts the wheel between wedges and on both sides of zero, so negative rotations have to
        // map to the right wedge too.
        machine->rotatedToIndex = engine::Random::Range(-40.0f, 40.0f);
        machine->StartLaunch();
        ASSERT_GE(machine->desiredLandingTile, 0);
        int32_t type = machine->LaunchTypeIndexForTile(machine->desiredLandingTile);
        // A spin is over only when the wheel stands still and its landing time is set, so either
        // one missing keeps the loop going. The limit of 2000 frames ends a spin that never lands,
        // and the assertion below then names it.
        for (int frame = 0; frame < 2000 && (machine->velocity != 0.0f || machine->landedOnSelectedAtTime < 0.0f);
             ++frame)
            machine->UpdateWheel(engine::Random::Range(1.0f / 144.0f, 1.0f / 20.0f));
        // Two more seconds of even frames pass before the position is compared, so a wheel that
        // drifts after its stop is caught.
        for (int frame = 0; frame < 120; ++frame) machine->UpdateWheel(1.0f / 60.0f);
        ASSERT_GE(machine->landedOnSelectedAtTime, 0.0f) << "spin " << spin;
        EXPECT_NEAR(machine->rotatedToIndex, static_cast<float>(machine->willLandOnSelection), 0.01f);
        // The wheel's position is not a tile number, so the two are compared by rarity: the wedge
        // under the pointer against the type of the drawn tile.
        EXPECT_EQ(machine->WedgeTypeIndexForRotation(machine->rotatedToIndex), type) << "spin " << spin;
        ++byType[type];
        // No scene frames run to close the launch, so it is ended by hand and its start time goes
        // back to -1 before the next StartLaunch.
        machine->LaunchFinished();
        machine->startLaunchAtTime = -1.0f;
    }
    for (int count : byType) EXPECT_GT(count, 0) << "every rarity is drawn now and then";
}

TEST_F(PrizeMachine, ContinueAfterAResultWearsTheWonSliceNextRun) {
    // Awards a slice without a launch, so a tile can be looked up while there is still no result
    // to continue with.
    machine->GiveCapsulePrize();
    const collection::CharacterSliceProperties* won = machine->GetPropsForTile(machine->desiredLandingTile);
    ASSERT_NE(won, nullptr);
    machine->ContinuePressed();
    EXPECT_TRUE(scene.game->IsInLauncherSelect()) << "Continue before any result does nothing";
    machine->PurchaseLaunch();
    ASSERT_TRUE(Until([&] { return machine->canContinue() && !machine->hasStartedLaunch(); }, 25.0f));
    // Looked up again because the launch drew a tile of its own, which may hold another slice than
    // the award did.
    won = machine->GetPropsForTile(machine->playerLandedOnTile);
    ASSERT_NE(won, nullptr);
    machine->ContinuePressed();
    EXPECT_TRUE(scene.game->IsInWorldSelect());
    EXPECT_EQ(Inventory::GetSelectionValueForSliceType(won->TypeIndex())->Value(), won->characterIndex());
}

TEST_F(PrizeMachine, EveryThrowLandsTheRealFigureOnTheDrawnCapsule) {
    engine::Random::Seed(8);
    for (int launch = 0; launch < 16; ++launch) {
        Inventory::Instance().RandomValueForNextCharacterUnlock->SetValue(engine::Random::Range(0, 2147483647));
        int32_t coins = Inventory::Instance().Coins->Value();
        machine->PurchaseLaunch();
        ASSERT_TRUE(machine->hasStartedLaunch()) << "launch " << launch;
        // The price is gone as soon as PurchaseLaunch returns, before a frame has run.
        EXPECT_EQ(Inventory::Instance().Coins->Value(), coins - 100);
        // The last result stays on the runway until the launcher strikes.
        ASSERT_TRUE(Until([&] { return machine->hitPlayerAtTime >= 0.0f; }, 15.0f)) << "launch " << launch;
        // Waiting for this alone would end at once from the second launch on, because
        // playerLandedOnTile still holds the tile of the throw before. The strike has to be seen
        // first.
        ASSERT_TRUE(Until([&] { return machine->playerLandedOnTile >= 0; }, 10.0f)) << "launch " << launch;
        int32_t tile = machine->desiredLandingTile;
        EXPECT_EQ(machine->playerLandedOnTile, tile);
        gameplay::BiPed* figure = gameplay::BiPed::Instance();
        ASSERT_EQ(figure, gameplay::BiPed::ActiveDeadInstance()) << "the thrown figure is the fallen one";
        float z = figure->belly()->centerOfMassPos().z;
        // Half a tile to either side is the range in which the drawn tile is still the nearest
        // one.
        EXPECT_NEAR(z, machine->GetPositionForTile(tile), machine->distancePerTile / 2.0f)
            << "launch " << launch << " landed between tiles, aiming at tile " << tile;
        // The next purchase would be refused while this launch is still under way.
        ASSERT_TRUE(Until([&] { return machine->canContinue() && !machine->hasStartedLaunch(); }, 10.0f));
    }
}

TEST_F(PrizeMachine, ALaunchWithNoCandidateEndsSoThePlayerCanLeave) {
    // Keeps every name out, which leaves the draw without a candidate.
    CharacterLauncherMachine::availability.isKeptOut = [](std::string_view) { return true; };
    int32_t unlocks = Inventory::Instance().CharacterUnlockCount->Value();
    machine->PurchaseLaunch();
    ASSERT_TRUE(machine->hasStartedLaunch());
    machine->BackPressed();
    EXPECT_TRUE(scene.game->IsInLauncherSelect()) << "Back waits while the wheel turns";
    ASSERT_TRUE(Until([&] { return machine->hitPlayerAtTime >= 0.0f; }, 15.0f));
    EXPECT_EQ(machine->desiredLandingTile, -1);
    ASSERT_TRUE(Until([&] { return !machine->hasStartedLaunch(); }, 10.0f)) << "the flight towards nothing ends";
    EXPECT_EQ(Inventory::Instance().CharacterUnlockCount->Value(), unlocks) << "nothing is won";
    machine->BackPressed();
    EXPECT_FALSE(scene.game->IsInLauncherSelect());
}

// The flag describes the launch that is running. A refused purchase has to return before touching
// it, while a launch that does start sets it anew: true through VantoPurchaseLaunch, false through
// LaunchWithoutSpin.
TEST_F(PrizeMachine, ARefusedLaunchLeavesTheRunningLaunchsFundingAlone) {
    machine->VantoPurchaseLaunch();
    ASSERT_TRUE(machine->isVantoPurchaseLaunch);
    machine->PurchaseLaunch();  // refused: a launch is under way
    EXPECT_TRUE(machine->isVantoPurchaseLaunch) << "the video's launch stays the video's";
    ASSERT_TRUE(Until([&] { return machine->canContinue() && !machine->hasStartedLaunch(); }, 25.0f));
    machine->LaunchWithoutSpin();
    EXPECT_FALSE(machine->isVantoPurchaseLaunch) << "a gift is nobody's video: its repeat pays";
}

TEST_F(PrizeMachine, UnderAHundredCoinsThePayButtonsRefuseAndSayWhy) {
    Inventory::Instance().Coins->SetValue(99);
    // The buttons and the text follow the coin count as frames run, not at the moment it is set.
    scene.Frames(2);
    for (const auto& button : machine->purchaseButtons) {
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->interactable());
    }
    ASSERT_TRUE(machine->cannotAffordText);
    EXPECT_TRUE(machine->cannotAffordText->Owner().ActiveInHierarchy());
    // Called directly, past the disabled buttons: the purchase checks the coins for itself.
    machine->PurchaseLaunch();
    EXPECT_FALSE(machine->hasStartedLaunch());
    EXPECT_EQ(Inventory::Instance().Coins->Value(), 99);
    // Exactly the price, so the limit is reached at 100 and not passed at 101.
    Inventory::Instance().Coins->SetValue(100);
    scene.Frames(2);
    EXPECT_TRUE(machine->purchaseButtons[0]->interactable());
    EXPECT_FALSE(machine->cannotAffordText->Owner().ActiveInHierarchy());
}

TEST_F(PrizeMachine, TheDebugAwardAlwaysGivesASliceFromATileThatHasOne) {
    engine::Random::Seed(3);
    for (int i = 0; i < 200; ++i) {
        Inventory::Instance().RandomValueForNextCharacterUnlock->SetValue(engine::Random::Range(0, 2147483647));
        int32_t unlocks = Inventory::Instance().CharacterUnlockCount->Value();
        machine->GiveCapsulePrize();
        // GetPropsForTile gives null for a tile without a slice, so an award aimed at such a tile
        // fails here.
        ASSERT_NE(machine->GetPropsForTile(machine->desiredLandingTile), nullptr) << "award " << i;
        EXPECT_EQ(Inventory::Instance().CharacterUnlockCount->Value(), unlocks + 1);
    }
}

// A canvas that was never set counts as not shown. A check that it is hidden therefore passes on a
// null reference, while a check that it is shown fails.
bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->ActiveInHierarchy(); }

TEST_F(PrizeMachine, BackAndContinueFromEveryMomentOfALaunchNeverStrandThePlayer) {
    // Still dropping in: Back is there and leaves at once.
    machine->BackPressed();
    ASSERT_FALSE(scene.game->IsInLauncherSelect());
    scene.Seconds(1.0f);
    scene.game->SetIsInLauncherSelect(true);
    // Twelve frames are a fifth of a second, short enough to catch the machine still on its way
    // in, as the assertion below makes sure.
    scene.Frames(12);
    ASSERT_LT(scene.game->launcherInAmount, 0.99f);
    EXPECT_TRUE(Shown(machine->backUICanvas)) << "the drop";
    EXPECT_FALSE(Shown(machine->doneUICanvas)) << "the drop";
    machine->ContinuePressed();
    EXPECT_TRUE(scene.game->IsInLauncherSelect()) << "nothing to continue with while it drops";
    machine->BackPressed();
    EXPECT_FALSE(scene.game->IsInLauncherSelect()) << "the drop";

    // The offer: Back leaves, Continue has nothing to take.
    scene.Seconds(1.0f);
    scene.game->SetIsInLauncherSelect(true);
    scene.Seconds(2.0f);
    EXPECT_TRUE(Shown(machine->backUICanvas)) << "the offer";
    machine->ContinuePressed();
    EXPECT_TRUE(scene.game->IsInLauncherSelect()) << "the offer";

    // Every moment of a launch: both are refused, Back is not on show, and the launch goes on to its result.
    const CharacterLauncherMachine& m = *machine;
    // The entries stand in the order a launch passes through them. The loop waits for each in turn
    // and time only runs forward, so an entry out of place could already be over and its wait
    // would run out. The conditions read the live machine through m, and a time of -1 means the
    // event has not happened yet.
    const struct {
        const char* moment;
        std::function<bool()> reached;
    } moments[] = {
        {"the spin", [&] { return m.startLaunchAtTime >= 0.0f && m.landedOnSelectedAtTime < 0.0f; }},
        {"the wheel's stop", [&] { return m.landedOnSelectedAtTime >= 0.0f && m.hitPlayerAtTime == -1.0f; }},
        {"the strike", [&] { return m.launcherObjects && m.launcherObjects->Owner().ActiveInHierarchy(); }},
        {"the flight", [&] { return m.hitPlayerAtTime >= 0.0f && m.playerLandedOnTile < 0; }},
        {"the landing", [&] { return m.playerLandedOnTile >= 0; }},
        {"the open capsule", [&] { return m.spawnUnlockedSlice && !m.spawnCoinRewards; }},
    };
    machine->PurchaseLaunch();
    ASSERT_TRUE(machine->hasStartedLaunch());
    for (const auto& [moment, reached] : moments) {
        // No frame runs between this wait and the two presses, so both presses fall into the named
        // moment.
        ASSERT_TRUE(Until(reached, 15.0f)) << moment;
        EXPECT_FALSE(Shown(machine->backUICanvas)) << moment;
        EXPECT_FALSE(Shown(machine->doneUICanvas)) << moment;
        machine->BackPressed();
        machine->ContinuePressed();
        EXPECT_TRUE(scene.game->IsInLauncherSelect()) << moment;
        EXPECT_TRUE(machine->hasStartedLaunch()) << moment;
    }

    // The result: both are on show once the launch is done, and Back leaves.
    ASSERT_TRUE(Until([&] { return !m.hasStartedLaunch() && Shown(m.doneUICanvas); }, 10.0f));
    EXPECT_TRUE(Shown(machine->backUICanvas)) << "the result";
    machine->BackPressed();
    EXPECT_FALSE(scene.game->IsInLauncherSelect()) << "the result";

    // Back in again from where Back led: a new launch runs, and Continue takes its result to the world carousel.
    scene.Seconds(1.0f);
    scene.game->SetIsInLauncherSelect(true);
    scene.Seconds(2.0f);
    EXPECT_TRUE(Shown(machine->backUICanvas)) << "the offer again";
    machine->PurchaseLaunch();
    ASSERT_TRUE(machine->hasStartedLaunch());
    ASSERT_TRUE(Until([&] { return !m.hasStartedLaunch() && Shown(m.doneUICanvas); }, 25.0f));
    machine->ContinuePressed();
    EXPECT_TRUE(scene.game->IsInWorldSelect());
}

TEST_F(PrizeMachine, ACapsuleOfASliceAlreadyOwnedOpensOnCoins) {
    // With the slice of every tile owned, whatever the launch draws is a repeat. Tiles without a
    // slice are passed over.
    for (int32_t t = 0; t < machine->NumTiles(); ++t)
        if (const collection::CharacterSliceProperties* slice = machine->GetPropsForTile(t)) slice->Unlock();
    // Read after the unlocking, so only the price and the award lie between this and the later
    // counts.
    const int32_t coins = Inventory::Instance().Coins->Value();
    machine->PurchaseLaunch();
    ASSERT_TRUE(Until([&] { return machine->playerLandedOnTile >= 0; }, 25.0f));
    const CharacterLauncherMachine::LaunchType* type = machine->GetLaunchTypeForTile(machine->playerLandedOnTile);
    ASSERT_NE(type, nullptr);
    EXPECT_FALSE(machine->gotNewPiece);
    EXPECT_FALSE(machine->canContinue()) << "not before the coins are paid";
    ASSERT_TRUE(Until([&] { return machine->canContinue() && !machine->hasStartedLaunch(); }, 10.0f));
    // From 100000 coins, an award of 50 would leave 100000 - 100 + 50 = 99950.
    EXPECT_EQ(Inventory::Instance().Coins->Value(), coins - 100 + type->coinsToAward);
    ASSERT_TRUE(machine->coinsAwardedText);
    EXPECT_TRUE(machine->coinsAwardedText->Owner().ActiveInHierarchy());
    EXPECT_EQ(machine->coinsAwardedText->text, "+" + std::to_string(type->coinsToAward));
    // These texts belong to a new piece only. One that the scene does not have is skipped, since
    // it cannot be on show.
    for (FontRenderer* newOnly : {machine->newPieceText.Get(), machine->unlockedCharacterAmountText.Get(),
                                  machine->unlockedCharacterRarityText.Get()})
        if (newOnly) {
            EXPECT_FALSE(newOnly->Owner().ActiveInHierarchy()) << "a repeat says nothing of a new piece";
        }
    EXPECT_FALSE(Shown(machine->sparklesTransform));
    // Two more seconds with the result on show, in which a second payment would turn up.
    scene.Seconds(2.0f);
    EXPECT_EQ(Inventory::Instance().Coins->Value(), coins - 100 + type->coinsToAward) << "paid once";
    machine->ContinuePressed();
    EXPECT_TRUE(scene.game->IsInWorldSelect());
}

}  // namespace
