// The checkpoint flag: where it may stand, what it pays when reached, and what it says.
#include "gameplay/checkpoint.h"

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game_test_support.h"
#include "presentation/camera/main_camera.h"
#include "ui/text/font_renderer.h"
#include "ui/text/translations.h"

using gameplay::Checkpoint;
using testing_support::GameScene;
using testing_support::TestWorlds;

namespace {

// Without a street the checkpoint reads its distance from where it stands: z 30 is distance 30.
class Checkpoints : public ::testing::Test {
protected:
    // The hook goes to the GameScene constructor, so what it changes is in place before play
    // begins. The street goes before UntilInGameplay runs the scene.
    void Start(const std::function<void(TestWorlds&)>& before = {}) {
        // The old scene is torn down first; assignment alone would build the second while the
        // first still lived, and the table tests call Start once a row.
        scene.reset();
        scene = std::make_unique<GameScene>(10, 30, before);
        if (engine::SceneObject* street = scene->engine.CurrentScene().Find("Street"))
            scene->engine.CurrentScene().Destroy(*street);
        scene->UntilInGameplay();
    }
    // A caller that wants distance d passes d minus distanceReachedAtStartScene as z: with a start
    // at 10, distance 30 lies at z 20. The reference is good until the next Start, which destroys
    // the scene holding it.
    Checkpoint& Place(float z) {
        auto* t = engine::Resources::Load<engine::Template>("Level/Checkpoint");
        engine::SceneObject& o = scene->engine.CurrentScene().Instantiate(t->Root());
        o.SetPosition({0.0f, 0.0f, z});
        // Switched off and on after the move, so that what the checkpoint decides on activation is
        // decided at its final z. Tests that read a label or ActiveSelf straight after Place, with
        // no frame in between, depend on it.
        o.SetActive(false);
        o.SetActive(true);
        return *o.GetComponent<Checkpoint>();
    }
    World& city() { return scene->worlds[WorldType::City]; }
    // The wallet belongs to the Inventory singleton, not to the scene, so the tests compare with a
    // balance read beforehand instead of a fixed sum.
    int32_t Coins() { return Inventory::Instance().Coins->Value(); }

    std::unique_ptr<GameScene> scene;
};

TEST(Checkpoint, WritesDistancesInMetresAndKilometres) {
    const struct {
        int32_t d;
        bool chinese;
        const char* text;
    } cases[] = {
        {450, false, "450m"},         {1500, false, "1.5km"},
        {1050, false, "1.05km"},      {1005, false, "1.005km"},
        {2000, false, "2km"},         {999, false, "999m"},
        {60, true, "60\xE7\xB1\xB3"}, {1500, true, "1.5\xE5\x8D\x83\xE7\xB1\xB3"},
    };
    // The unit changes at 1000: 999 stays in metres. Thousandths are kept, so 1005 gives 1.005,
    // but closing zeros are dropped: 1050 gives 1.05 and 2000 plain 2.
    for (const auto& [d, chinese, text] : cases) EXPECT_EQ(Checkpoint::DistanceText(d, chinese), text) << d;
}

TEST(Checkpoint, InTheEverGrowingWorldsLaterCheckpointsPayMore) {
    const struct { int32_t k, coins; } cases[] = {{1, 2}, {3, 4}, {8, 6}, {27, 20}, {31, 20}};
    // The rise is not one for one: going from k 3 to k 8 adds two coins, and 27 and 31 both pay
    // 20.
    for (const auto& [k, coins] : cases) EXPECT_EQ(Checkpoint::GrowingWorldCoins(k), coins) << k;
}

TEST_F(Checkpoints, OnePassedBeforeStandsAtOnceAndPaysNothing) {
    // 45 is saved before the scene starts, so a checkpoint at 30 already lies behind the player's
    // best.
    Start([](TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(45); });
    int32_t before = Coins();
    Checkpoint& c = Place(30.0f - static_cast<float>(scene->game->distanceReachedAtStartScene()));
    scene->Frames(2);
    EXPECT_EQ(c.DistanceRequired(), 30);
    EXPECT_EQ(c.upRightAmount(), 1.0f);
    EXPECT_EQ(Coins(), before);
}

TEST_F(Checkpoints, ReachingOnePaysDoubleAndRaisesItInAQuarterOfASecond) {
    // Twice 5 coins for rank 0 and twice 10 for rank 1, which also swaps the plain flag for the
    // gold one.
    const struct {
        int32_t rank, coins;
        bool gold;
    } cases[] = {{0, 2 * 5, false}, {1, 2 * 10, true}};
    for (const auto& [rank, coins, gold] : cases) {
        Start();
        Inventory::Instance().LastLevelRank->SetValue(rank);
        Checkpoint& c = Place(30.0f - static_cast<float>(scene->game->distanceReachedAtStartScene()));
        scene->Frames(2);
        EXPECT_LT(c.upRightAmount(), 0.0f) << "lying until the player gets there";
        int32_t before = Coins();
        // One past the checkpoint's 30. Raising the saved distance is enough to trigger it; the
        // figure need not walk there.
        city().DistanceReached->SetValue(31);
        scene->Frames(1);
        EXPECT_EQ(Coins(), before + coins) << "the coins are in the wallet at once";
        EXPECT_EQ(c.isGold(), gold);
        EXPECT_EQ(c.flagGold->ActiveSelf(), gold);
        EXPECT_EQ(c.flag->ActiveSelf(), !gold);
        scene->Seconds(0.1f);
        EXPECT_GT(c.upRightAmount(), 0.0f);
        EXPECT_LT(c.upRightAmount(), 1.0f);
        // With the 0.1 seconds before, this comes to more than the quarter second, so the flag has
        // to stop at exactly 1 and not swing past.
        scene->Seconds(0.2f);
        EXPECT_EQ(c.upRightAmount(), 1.0f);
        EXPECT_EQ(Coins(), before + coins) << "once";
    }
}

// A world may give its checkpoints a sound of its own; without one the flag sounds plain or gold. What plays is
// listened for on the interface's source.
TEST_F(Checkpoints, AWorldsOwnCheckpointSoundIsHeardInPlaceOfTheFlagsOwn) {
    const std::string own = "Sounds/Checkpoint/Gate";
    // The last row names a sound that does not load, which has to fall back to the flag's own,
    // gold at rank 1.
    const struct {
        std::string world;
        int32_t rank;
        bool expectOwn;
    } cases[] = {{"", 0, false}, {"", 1, false}, {own, 0, true}, {"Sounds/Nothing/There", 1, false}};
    for (const auto& [worldSound, rank, expectOwn] : cases) {
        Start([&worldSound](TestWorlds& w) { w[WorldType::City].checkpointCompleteOverrideSound = worldSound; });
        Inventory::Instance().LastLevelRank->SetValue(rank);
        Checkpoint& c = Place(30.0f - static_cast<float>(scene->game->distanceReachedAtStartScene()));
        scene->Frames(2);
        engine::AudioSource& ui = *MainCamera::Singleton()->GetSourceForType(AudioMixerType::UI);
        // Silences whatever the interface was playing, so that a clip heard after the next frame
        // was started by the checkpoint.
        ui.Stop();
        city().DistanceReached->SetValue(31);
        scene->Frames(1);
        ASSERT_NE(c.triggerSound, nullptr);
        SoundClip* flags = c.isGold() ? c.triggerSoundGold : c.triggerSound;
        SoundClip* expected = expectOwn ? engine::Resources::Load<SoundClip>(own) : flags;
        ASSERT_NE(expected, nullptr);
        EXPECT_TRUE(ui.IsPlayingClip(expected)) << "'" << worldSound << "' rank " << rank;
        // The plain flag differs from the world's own sound here, so hearing only one of them tells them apart.
        if (expectOwn) {
            EXPECT_FALSE(ui.IsPlayingClip(flags)) << "the flag's own is not heard as well";
        }
    }
}

TEST_F(Checkpoints, OneOffTheCheckpointLineTakesItselfAway) {
    Start();
    // 17 falls between the distances 0, 30 and 60 used elsewhere here. No frame runs before the
    // check, so activation itself switches the object off.
    Checkpoint& c = Place(17.0f - static_cast<float>(scene->game->distanceReachedAtStartScene()));
    EXPECT_FALSE(c.Owner().ActiveSelf());
}

TEST_F(Checkpoints, TheStartLineSaysStartAndOthersTheirDistance) {
    Start();
    float origin = static_cast<float>(scene->game->distanceReachedAtStartScene());
    Checkpoint& c = Place(60.0f - origin);
    EXPECT_EQ(c.levelFont->text, "60m");
    Checkpoint& start = Place(0.0f - origin);
    EXPECT_EQ(start.levelFont->translationKey.Key(), "Start");
}

TEST_F(Checkpoints, InTheHalloweenWorldTheGoalTextDucksUnderTheMissionMenuAndComesBack) {
    Start();
    scene->game->SetCurrentWorldType(WorldType::Halloween);
    Checkpoint& c = Place(0.0f - static_cast<float>(scene->game->distanceReachedAtStartScene()));
    scene->Frames(1);
    ASSERT_EQ(c.upRightAmount(), 1.0f) << "the start line stands from the first";
    engine::SceneObject& goal = c.goalFont->Owner();
    goal.SetActive(true);  // as when an unlock lies ahead
    scene->game->ShowInGameMenu(InGameMenuState::MissionStand);
    // Three frames at 0.05 give -0.15. Ten more would reach -0.65, but the text stops at -0.3, and
    // once the menu closes six frames are just enough to climb back to 0.
    scene->Frames(3);
    EXPECT_NEAR(goal.LocalPosition().y, -0.15f, 1e-5f) << "a twentieth of a unit a frame";
    scene->Frames(10);
    EXPECT_NEAR(goal.LocalPosition().y, -0.3f, 1e-5f);
    scene->game->ExitInGameMenu();
    scene->Frames(6);
    EXPECT_NEAR(goal.LocalPosition().y, 0.0f, 1e-5f);
}

TEST_F(Checkpoints, InAChallengeTheCheckpointsUpToItsStartNameTheOpponentAndTheRestSayNothing) {
    Start();
    float origin = static_cast<float>(scene->game->distanceReachedAtStartScene());
    // Set before Place, because the labels are written on activation and read here without a frame
    // in between.
    scene->game->SetIsChallengeLoaded(true);
    Checkpoint& beyond = Place(60.0f - origin);
    EXPECT_EQ(beyond.levelFont->text, "");
    EXPECT_EQ(beyond.levelFont->translationKey.Key(), "");
    Checkpoint& start = Place(0.0f - origin);
    // Without a named opponent that has set a score, the opponent is the default rival and has a score to set.
    EXPECT_EQ(start.levelFont->translationKey.Key(), "ChallengeCheckpointReplacementSetScore");
    EXPECT_EQ(start.levelFont->stringToInsert, "Rival");
    scene->game->SetIsChallengeLoaded(false);
}

}  // namespace
