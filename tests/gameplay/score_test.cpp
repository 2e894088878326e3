// The run's score: the saved best it raises, combos and their texts, present combos, and pop-ups.
#include "gameplay/score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "../game/game_test_support.h"
#include "events/vanto_activity_control.h"
#include "foundation/saved_items.h"
#include "game/game_coins.h"
#include "gameplay/biped.h"
#include "gameplay/ground.h"
#include "presentation/position_in_front_of_camera.h"
#include "ui/font_renderer.h"

using gameplay::Score;
using testing_support::GameScene;
using testing_support::TestWorlds;

namespace {

// The scene's own score, under the main camera.
Score& TheScore(GameScene&) {
    Score* s = Score::Instance();
    if (!s) throw std::runtime_error("the game scene has no score");
    return *s;
}

TEST(Score, RaisesTheSavedBestAsItPassesItButOnlyABestBeatenIsNew) {
    const struct {
        int32_t savedBest;
        std::vector<int32_t> scores;
        int32_t bestAfter;
        bool newBest;
    } cases[] = {
        {0, {1, 2, 3}, 3, false},  // a first run in the world has nothing to beat
        {5, {4, 5}, 5, false},
        {5, {4, 6}, 6, true},
        {5, {9, 2}, 9, true},  // the best never falls back
    };
    for (const auto& [savedBest, scores, bestAfter, newBest] : cases) {
        GameScene scene(10, 30, [best = savedBest](TestWorlds& w) { w[WorldType::City].BestScore->SetValue(best); });
        Score& s = TheScore(scene);
        s.ResetScore();
        for (int32_t v : scores) s.SetScore(v);
        EXPECT_EQ(s.score(), scores.back());
        EXPECT_EQ(scene.worlds[WorldType::City].BestScore->Value(), bestAfter) << savedBest;
        EXPECT_EQ(s.IsNewBest(), newBest) << savedBest;
    }
}

TEST(Score, ATimedWorldScoresTheTimeAliveAndKeepsItsBestForTheDeath) {
    GameScene scene(10, 30, [](TestWorlds& w) {
        w[WorldType::RaceTrack].scoreType = World::ScoreType::TIMED;
        w[WorldType::RaceTrack].BestScore->SetValue(300);
    });
    scene.game->SetCurrentWorldType(WorldType::RaceTrack);
    Score& s = TheScore(scene);
    s.ResetScore();
    s.SetScore(900);
    EXPECT_EQ(scene.worlds[WorldType::RaceTrack].BestScore->Value(), 300);
    EXPECT_EQ(s.score(), 0) << "no figure has walked: no time alive";
}

TEST(Score, ACompletedComboPaysWithATextInItsColourAndNothingForZero) {
    GameScene scene;
    Score& s = TheScore(scene);
    s.ResetScore();
    s.GiveCombo(0, 3, 12.0f);
    EXPECT_EQ(s.score(), 0);
    EXPECT_TRUE(s.comboTexts().empty());

    s.GiveCombo(2, 6, 12.0f);
    EXPECT_EQ(s.score(), 2);
    ASSERT_EQ(s.comboTexts().size(), 1u);
    FontRenderer& text = *s.comboTexts()[0];
    engine::Color c = scene.game->GetColorForCombo(6);
    EXPECT_FLOAT_EQ(text.color.r, (c.r + 1.0f) / 2.0f);
    EXPECT_FLOAT_EQ(text.outlineColor.g, 0.75f * c.g);
    EXPECT_FLOAT_EQ(text.Owner().Position().z, 12.0f);
    // The text goes away by itself.
    scene.Seconds(4.0f);
    EXPECT_TRUE(s.comboTexts().empty());
}

TEST(Score, APresentComboIsWorthTwiceItsNumberUpToTen) {
    GameScene scene;
    gameplay::Ground* lane = scene.game->mainPlayerGround();
    ASSERT_NE(lane, nullptr);
    const struct { int number, worth; } cases[] = {{0, 0}, {1, 2}, {5, 10}, {7, 10}};
    for (const auto& [number, worth] : cases) {
        lane->lastCollectedComboNumber = number;
        EXPECT_EQ(Score::CollectedComboScore(), worth) << number;
    }
}

TEST(Score, APopupPaysOnArrivalOrAtOnceWhenThePlayerDies) {
    GameScene scene;
    Score& s = TheScore(scene);
    s.ResetScore();
    auto& popup = scene.engine.CurrentScene().CreateObject("Popup").AddComponent<gameplay::ScorePopup>();
    popup.scaleCurve = engine::Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    popup.moveTowardsScoreCurve = engine::Curve::Linear(0.0f, 0.0f, 0.5f, 1.0f);
    popup.StartPopup({0.0f, 0.0f, 5.0f}, 3);
    popup.Advance(0.25f);
    EXPECT_EQ(s.score(), 0) << "half way";
    popup.Advance(0.25f);
    EXPECT_EQ(s.score(), 3) << "arrived";
    popup.Advance(0.1f);
    EXPECT_EQ(s.score(), 3) << "pays once";

    auto& second = scene.engine.CurrentScene().CreateObject("Popup2").AddComponent<gameplay::ScorePopup>();
    second.scaleCurve = popup.scaleCurve;
    second.moveTowardsScoreCurve = popup.moveTowardsScoreCurve;
    second.StartPopup({0.0f, 0.0f, 5.0f}, 4);
    scene.game->PlayerDied();
    second.Advance(0.01f);
    EXPECT_EQ(s.score(), 7);
    EXPECT_TRUE(second.hasAwardedPoints());
}

TEST(Score, AnInstantiatedPopupShowsItsWorthInTheComboColourAndPaysWhenItReachesTheScore) {
    GameScene scene;
    Score& s = TheScore(scene);
    s.ResetScore();
    const engine::Vec3 from{0.0f, 0.0f, 5.0f};
    engine::SceneObject* o = scene.game->InstantiateScorePopup(from, 4, 3);
    ASSERT_NE(o, nullptr) << "the scene names a pop-up template";
    auto* popup = o->GetComponent<gameplay::ScorePopup>();
    auto* text = o->GetComponentInChildren<FontRenderer>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(o->ActiveInHierarchy());
    EXPECT_EQ(text->numberToInsert, 4);
    EXPECT_FLOAT_EQ(text->fontSize, 0.5f);
    const engine::Color c = scene.game->GetColorForCombo(3);
    EXPECT_FLOAT_EQ(text->color.g, (c.g + 1.0f) / 2.0f);
    EXPECT_FLOAT_EQ(text->outlineColor.r, c.r / 4.0f);
    EXPECT_FLOAT_EQ(text->outlineColor.a, 1.0f - (1.0f - c.a) / 4.0f);
    EXPECT_NEAR(o->LocalScale().x, 0.0f, 1e-4f) << "it pops up from nothing";

    // Its own curves carry it up off the pavement, into the score and away.
    float highest = from.y;
    for (float t = 0.0f; t < popup->GetEndTimeScale() * 0.5f && s.score() == 0; t += GameScene::kFrame) {
        popup->Advance(GameScene::kFrame);
        highest = std::max(highest, o->Position().y);
    }
    EXPECT_GT(highest, from.y + 0.5f) << "it rises before it flies";
    EXPECT_EQ(s.score(), 0) << "nothing is paid before it arrives";
    engine::Ref<engine::SceneObject> alive(o);
    for (int i = 0; i < 600 && alive; ++i) scene.Frames(1);
    EXPECT_EQ(s.score(), 4);
    EXPECT_FALSE(alive) << "gone once its curve ends";
}

// The coin counter slides in while coins fly to it, stays a second and a half after the last has landed, and
// stays in for as long as the game is paused.
TEST(Score, TheCoinCounterSlidesInWhileCoinsFlyAndWhilePaused) {
    GameScene scene;
    scene.UntilInGameplay();
    scene.Seconds(1.0f);
    Score& s = TheScore(scene);
    EXPECT_EQ(s.coinCounterInAmount(), 0.0f);
    scene.game->AddCollectedCoins(1, {0.0f, 0.2f, 4.0f}, engine::math::Identity(),
                                  Coin::Destination::CoinCounter_MainMenu, 3, 0.0f, false, false);
    int flying = 0;
    for (; flying < 600 && scene.game->totalNumberOfTransientCollectedCoinEntities() > 0; ++flying) scene.Frames(1);
    ASSERT_GT(flying, 30) << "long enough a flight to slide all the way in";
    EXPECT_EQ(s.coinCounterInAmount(), 1.0f);
    scene.Seconds(1.4f);
    EXPECT_EQ(s.coinCounterInAmount(), 1.0f) << "still in after the last coin";
    scene.Seconds(0.7f);
    EXPECT_EQ(s.coinCounterInAmount(), 0.0f) << "out half a second after that";

    scene.game->SetIsPaused(true);
    scene.Seconds(3.0f);
    EXPECT_EQ(s.coinCounterInAmount(), 1.0f);
}

// The display stands where the play view puts it, and in the menu view once the figure has fallen.
TEST(Score, TheDisplayFollowsThePlayViewAndAfterAFallTheMenuView) {
    // Past the first stretch, where a fall would start the run again by itself.
    GameScene scene(10, 30, [](TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(12); });
    scene.UntilInGameplay();
    auto* positioner = Score::Instance()->Owner().GetComponentInParent<PositionInFrontOfCamera>();
    ASSERT_NE(positioner, nullptr);
    gameplay::BiPed& legs = *gameplay::BiPed::Instance();
    scene.game->SetInputHeld(true);
    scene.Frames(20);
    scene.game->SetInputHeld(false);
    scene.Seconds(1.0f);
    Score::Instance()->AddStep(1);
    scene.Frames(1);
    EXPECT_EQ(positioner->cameraType, PositionInFrontOfCamera::CameraType::Main);
    ASSERT_TRUE(legs.FallOver(gameplay::BiPed::DeathType::Crack, legs.currentFoot()));
    scene.Seconds(6.0f);
    EXPECT_EQ(positioner->cameraType, PositionInFrontOfCamera::CameraType::Menu);
    EXPECT_TRUE(Score::Instance()->hasReachedFullMenuSincePlayerDied());
}

// In the activity world a time mission's score is its allowance counting down in tenths of a second.
TEST(Score, AnActivityTimeMissionCountsDownInTenths) {
    GameScene scene(10, 30, [](TestWorlds& w) { w[WorldType::City].scoreType = World::ScoreType::COLLECTEDTIME; });
    scene.UntilInGameplay();
    ASSERT_NE(gameplay::BiPed::Instance(), nullptr);
    VantoActivityControl& activity = VantoActivityControl::Instance();
    VantoActivityControl::MissionInfo mission{VantoActivityControl::MissionInfo::ActionType::Time, 0, 25};
    activity.currentMissionInfo = &mission;
    const struct { int steps, score; } cases[] = {{0, 250}, {7, 249}, {90, 235}, {1500, 0}};
    for (const auto& [steps, expected] : cases) {
        activity.fixedFrameCount = steps;
        EXPECT_EQ(Score::Instance()->score(), expected) << steps << " physics steps";
    }
    activity = VantoActivityControl{};
}

}  // namespace
