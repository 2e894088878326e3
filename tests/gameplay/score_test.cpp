// The run's score: the saved best it raises, combos and their texts, present combos, pop-ups, and its display:
// the rolling number, the coins that slide in above it and their places in the end-of-run menu.
#include "gameplay/score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/time.h"
#include "engine/scene/type.h"
#include "events/vanto_activity_control.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game_coins.h"
#include "game/game_test_support.h"
#include "gameplay/biped.h"
#include "gameplay/ground.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/position_in_front_of_camera.h"
#include "ui/screen_fit.h"
#include "ui/text/font_renderer.h"
#include "ui/text/numeric_counter.h"
#include "ui/text/pcf_font.h"

using gameplay::Score;
using testing_support::FrameDraws;
using testing_support::GameScene;
using testing_support::TestWorlds;

namespace {

// The scene's own score, under the main camera.
Score& TheScore(GameScene&) {
    Score* s = Score::Instance();
    if (!s) throw std::runtime_error("the game scene has no score");
    return *s;
}

// Lifts the first foot and puts it down again: the run has begun. Presses count half a second into play.
void TakeFirstStep(GameScene& scene) {
    scene.Seconds(0.5f);
    scene.game->SetInputHeld(true);
    scene.Frames(20);
    scene.game->SetInputHeld(false);
    scene.Seconds(1.0f);
}

void Resize(GameScene& scene, int width, int height) {
    engine::Graphics::SetScreenSize(width, height);
    scene.engine.GetInput().Feed({engine::InputEvent::Kind::Resize, engine::Key::None, 0, static_cast<float>(width),
                                  static_cast<float>(height)});
    scene.Frames(2);
}

engine::SceneObject& Object(GameScene& scene, const std::string& path) {
    engine::SceneObject* o = scene.engine.CurrentScene().Root().Find(path);
    if (!o) throw std::runtime_error("the game scene has no " + path);
    return *o;
}

const char* const kCoinCounter = "ScoreDisplay/CoinCounter/CoinPos/CoinCounter";

/// How far down the screen, in pixels from its top, the coin counter's digits and coin reach: top and bottom.
std::pair<float, float> ScreenSpan(GameScene& scene) {
    engine::Camera& camera = *MainCamera::Instance();
    engine::SceneObject& o = Object(scene, kCoinCounter);
    const engine::Mesh* digit = NumericCounter::GetDigitMesh(0);
    const float fontPixels = static_cast<float>(PCFFont::Instance().size());
    float digitPixels = digit ? digit->GetBounds().Size().y : fontPixels;
    float half = 0.5f * o.GetComponent<NumericCounter>()->fontSize * digitPixels / fontPixels;
    float top = camera.WorldToScreenPoint(o.TransformPoint({0.0f, half, 0.0f})).y;
    float bottom = camera.WorldToScreenPoint(o.TransformPoint({0.0f, -half, 0.0f})).y;
    const engine::Bounds& coin = o.Find("Icon")->GetComponent<engine::MeshRenderer>()->WorldBounds();
    for (float y : {coin.min.y, coin.max.y}) {
        float at = camera.WorldToScreenPoint({coin.Center().x, y, coin.Center().z}).y;
        top = std::min(top, at);
        bottom = std::max(bottom, at);
    }
    return {top, bottom};
}

/// The widest letter the text drew in the last frame, by its colour; -1 when it drew none.
float WidestLetter(const FrameDraws& frame, const FontRenderer& text) {
    float widest = -1.0f;
    for (const engine::ImmediateDraw& d : frame.draws) {
        const engine::Vec4* c = d.block.FindVector("_Color");
        if (c && *c == text.color.ToVec4()) widest = std::max(widest, glm::length(engine::Vec3(d.matrix[0])));
    }
    return widest;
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

// A combo's words close as they rise away two seconds on, by the game clock: a fall that slows the street right
// after a combo does not leave them standing behind the death banner.
TEST(Score, ComboWordsCloseAwayOnTheGameClockThoughAFallSlowsTheStreet) {
    GameScene scene(10, 30, [](TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(12); });
    scene.UntilInGameplay();
    TakeFirstStep(scene);
    auto& frame = testing_support::RecordFrameDraws();
    Score& s = TheScore(scene);
    s.GiveCombo(3, 3, 0.0f);
    const float streetClockAtCombo = engine::Time::time;
    ASSERT_EQ(s.comboTexts().size(), 1u);
    engine::Ref<FontRenderer> text = s.comboTexts()[0];
    scene.Seconds(1.0f);
    EXPECT_GT(WidestLetter(frame, *text), 0.0f) << "shown at first";
    gameplay::BiPed& legs = *gameplay::BiPed::Instance();
    ASSERT_TRUE(legs.FallOver(gameplay::BiPed::DeathType::Crack, legs.currentFoot()));
    scene.Seconds(2.0f);
    ASSERT_LT(engine::Time::time - streetClockAtCombo, 2.5f) << "the fall slowed the street";
    ASSERT_TRUE(text) << "its object waits for the street's own clock";
    EXPECT_LT(WidestLetter(frame, *text), 1e-4f) << "closed, or not drawn at all";
}

// A combo earned just before a menu takes the screen (a stand's button into the turntable, say) leaves with the
// street: its words are not drawn over the menu while they would still be fading; a pause keeps them.
TEST(Score, ComboWordsLeaveWhenAMenuTakesTheScreen) {
    GameScene scene;
    scene.UntilInGameplay();
    Score& s = TheScore(scene);
    s.GiveCombo(3, 3, 0.0f);
    scene.game->SetMenuState(MenuState::Paused);
    scene.Seconds(0.1f);
    ASSERT_EQ(s.comboTexts().size(), 1u) << "a pause keeps the street as it was";
    engine::Ref<FontRenderer> text = s.comboTexts()[0];
    scene.game->SetMenuState(MenuState::CharacterSelect);
    scene.Seconds(0.1f);
    EXPECT_TRUE(s.comboTexts().empty());
    EXPECT_FALSE(text) << "its object is gone too";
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

// The coin counter slides in above the score while coins fly to it, stays a second and a half after the last has
// landed, and stays in for as long as the game is paused. Out, it waits above the top of the screen.
TEST(Score, TheCoinCounterSlidesInAboveTheScoreWhileCoinsFlyAndWhilePaused) {
    const struct { int width, height; } shapes[] = {{540, 960}, {960, 540}};
    for (const auto& [width, height] : shapes) {
        GameScene scene;
        Resize(scene, width, height);
        scene.UntilInGameplay();
        scene.Seconds(1.0f);
        Score& s = TheScore(scene);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        EXPECT_EQ(s.coinCounterInAmount(), 0.0f) << shape;
        EXPECT_LT(ScreenSpan(scene).second, 0.0f) << shape << ": out of sight above the screen";
        scene.game->AddCollectedCoins(1, {0.0f, 0.2f, 4.0f}, engine::math::Identity(),
                                      Coin::Destination::CoinCounter_MainMenu, 3, 0.0f, false, false);
        int flying = 0;
        for (; flying < 600 && scene.game->totalNumberOfTransientCollectedCoinEntities() > 0; ++flying) scene.Frames(1);
        ASSERT_GT(flying, 30) << "long enough a flight to slide all the way in";
        EXPECT_EQ(s.coinCounterInAmount(), 1.0f) << shape;
        auto [top, bottom] = ScreenSpan(scene);
        float scoreTop = MainCamera::Instance()
                             ->WorldToScreenPoint(s.Owner().TransformPoint({0.0f, 0.5f * s.counter()->fontSize, 0.0f}))
                             .y;
        EXPECT_GT(top, 0.0f) << shape << ": on the screen, down to " << bottom;
        EXPECT_LT(bottom, scoreTop) << shape << ": above the score";
        scene.Seconds(1.4f);
        EXPECT_EQ(s.coinCounterInAmount(), 1.0f) << shape << ": still in after the last coin";
        scene.Seconds(0.7f);
        EXPECT_EQ(s.coinCounterInAmount(), 0.0f) << shape << ": out half a second after that";

        scene.game->SetIsPaused(true);
        scene.Seconds(3.0f);
        EXPECT_EQ(s.coinCounterInAmount(), 1.0f) << shape;
    }
    engine::Graphics::SetScreenSize(540, 960);
}

// The score is a rolling number: it rolls up to each new score, and a new run shows nothing scored at once.
TEST(Score, TheCounterRollsUpToTheScoreAndAResetSnapsItBack) {
    GameScene scene(10, 30, [](TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(12); });
    scene.UntilInGameplay();
    TakeFirstStep(scene);
    Score& s = TheScore(scene);
    NumericCounter* counter = s.counter();
    ASSERT_NE(counter, nullptr);
    scene.Seconds(1.0f);
    const float before = counter->currentValue;
    s.AddStep(30);
    scene.Frames(1);
    EXPECT_EQ(counter->desiredValue(), static_cast<float>(s.score()));
    EXPECT_GT(counter->currentValue, before);
    EXPECT_LT(counter->currentValue, before + 1.0f) << "at most 15 a second";
    scene.Seconds(3.0f);
    EXPECT_NEAR(counter->currentValue, static_cast<float>(s.score()), 1e-3f);
    EXPECT_EQ(counter->alignment, 0.5f) << "centred in the play view";
    EXPECT_FALSE(counter->drawZero);

    s.ResetScore();
    EXPECT_EQ(counter->currentValue, 0.0f) << "no roll back down";
    EXPECT_FALSE(counter->drawZero) << "an empty score shows nothing while walking";
}

// A fall swells the score's small copy a quarter within an eighth of a second; the menu then takes the score to its
// place, starting there, and the coins to theirs, ending there.
TEST(Score, AfterAFallTheScoreAndItsCoinsSettleInTheirPlacesInTheMenu) {
    GameScene scene(10, 30, [](TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(12); });
    scene.UntilInGameplay();
    Score& s = TheScore(scene);
    NumericCounter& counter = *s.counter();
    TakeFirstStep(scene);
    s.SetScore(0);
    scene.Frames(1);
    EXPECT_EQ(counter.alsoDrawAtScale, 0.0f) << "nothing scored, no copy";
    s.AddStep(12);
    scene.Frames(1);
    EXPECT_FLOAT_EQ(counter.alsoDrawAtScale, 0.075f);
    gameplay::BiPed& legs = *gameplay::BiPed::Instance();
    ASSERT_TRUE(legs.FallOver(gameplay::BiPed::DeathType::Crack, legs.currentFoot()));
    scene.Seconds(0.5f);
    EXPECT_FLOAT_EQ(counter.alsoDrawAtScale, 0.075f * 1.25f);

    scene.Seconds(8.0f);
    ASSERT_TRUE(s.hasReachedFullMenuSincePlayerDied());
    const std::string canvas =
        std::string("Menus/MainButtons/MenuView/Canvas/") + SizeCanvasToAspectRatio::kSafeAreaName;
    ASSERT_TRUE(Object(scene, "Menus/MainButtons/MenuView/Canvas").ActiveInHierarchy());
    EXPECT_LT(glm::distance(s.Owner().Position(), Object(scene, canvas + "/ScorePlace").Position()), 1e-3f);
    EXPECT_EQ(counter.alignment, 0.0f) << "the number starts at its place";
    EXPECT_GT(counter.fontSize, 0.0f);
    engine::SceneObject& coins = Object(scene, kCoinCounter);
    EXPECT_TRUE(coins.ActiveInHierarchy());
    EXPECT_LT(glm::distance(coins.Position(), Object(scene, canvas + "/CoinsPlace").Position()), 1e-3f);
    EXPECT_EQ(coins.GetComponent<NumericCounter>()->alignment, 1.0f) << "the coins end at theirs";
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

// Where the score is not points, the number says what it counts: presents in the snow, seconds on the race track,
// and nothing beside the points of the town.
TEST(Score, TheCounterSaysWhatItCountsWherePointsAreNotTheScore) {
    const struct {
        WorldType world;
        World::ScoreType scoreType;
        bool present, clock;
    } cases[] = {
        {WorldType::City, World::ScoreType::PAVER, false, false},
        {WorldType::Holiday, World::ScoreType::COLLECTED, true, false},
        {WorldType::RaceTrack, World::ScoreType::TIMED, false, true},
    };
    for (const auto& [world, scoreType, present, clock] : cases) {
        GameScene scene(10, 30, [world, scoreType](TestWorlds& w) {
            w[world].scoreType = scoreType;
            w[world].DistanceReached->SetValue(12);
            Inventory::Instance().SelectedWorldType->SetValue(static_cast<int32_t>(world));
        });
        scene.UntilInGameplay();
        ASSERT_EQ(scene.game->currentWorldType(), world);
        TakeFirstStep(scene);
        if (world == WorldType::City) TheScore(scene).AddStep(3);
        scene.Frames(2);
        const std::string name = engine::EnumName(world);
        EXPECT_EQ(Object(scene, "ScoreDisplay/Score/Counter/Icon/Present").ActiveInHierarchy(), present) << name;
        EXPECT_EQ(Object(scene, "ScoreDisplay/Score/Counter/Icon/Clock").ActiveInHierarchy(), clock) << name;
    }
}

// Presents are paid out at the next checkpoint, yet each one taken shows on the counter at once, and stays shown
// while it flies to the drop; a fall drops the presents still carried.
TEST(Score, APresentWorldCountsEveryPresentTakenFromTheFirstStep) {
    GameScene scene(10, 30, [](TestWorlds& w) {
        w[WorldType::Holiday].scoreType = World::ScoreType::COLLECTED;
        w[WorldType::Holiday].DistanceReached->SetValue(12);
        Inventory::Instance().SelectedWorldType->SetValue(static_cast<int32_t>(WorldType::Holiday));
    });
    scene.UntilInGameplay();
    scene.Frames(60);
    Score& s = TheScore(scene);
    NumericCounter& counter = *s.counter();
    EXPECT_FALSE(counter.drawZero) << "before the first step the logo has the top of the screen to itself";
    EXPECT_FALSE(Object(scene, "ScoreDisplay/Score/Counter/Icon/Present").ActiveInHierarchy());
    TakeFirstStep(scene);
    EXPECT_TRUE(counter.drawZero) << "none taken yet reads 0, not nothing";
    EXPECT_EQ(counter.desiredValue(), 0.0f);

    s.SetCollectedScore(3);
    scene.Frames(1);
    EXPECT_EQ(s.score(), 0) << "not paid out yet";
    EXPECT_EQ(counter.desiredValue(), 3.0f);
    NumericCounter& carried = scene.engine.CurrentScene().CreateObject("Carried").AddComponent<NumericCounter>();
    carried.type = NumericCounter::CounterType::CollectedScore;
    EXPECT_EQ(carried.desiredValue(), 3.0f) << "a counter of the carried presents";

    // The checkpoint pays them out: they fly to the drop and score as they land.
    s.SetCollectedScore(0);
    scene.game->AddHolidayPresents(3, gameplay::BiPed::Instance()->pelvisCenter() + engine::Vec3(0.0f, 0.0f, 3.0f),
                                   false, 0.75f, 0.5f);
    scene.Frames(1);
    EXPECT_EQ(counter.desiredValue(), 3.0f) << "in flight";
    scene.Seconds(2.0f);
    EXPECT_EQ(s.score(), 3);
    EXPECT_EQ(counter.desiredValue(), 3.0f) << "landed";

    s.SetCollectedScore(2);
    gameplay::BiPed& legs = *gameplay::BiPed::Instance();
    ASSERT_TRUE(legs.FallOver(gameplay::BiPed::DeathType::Crack, legs.currentFoot()));
    scene.Frames(1);
    EXPECT_EQ(counter.desiredValue(), 3.0f) << "the fall drops what was carried";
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

// On a phone whose notch takes the top of the screen, the score and the coins that slide in above it keep to the
// part the notch leaves free while walking; the end-of-run menu, which keeps to that part itself, is as before.
TEST(Score, WhileWalkingTheScoreAndItsCoinsKeepClearOfANotch) {
    constexpr int kWidth = 1170, kHeight = 2532, kNotch = 141, kChin = 102;
    auto scoreTop = [](Score& s) {
        return MainCamera::Instance()
            ->WorldToScreenPoint(s.Owner().TransformPoint({0.0f, 0.5f * s.counter()->fontSize, 0.0f}))
            .y;
    };
    float tops[2] = {}, coinTops[2] = {};
    for (int notched = 0; notched < 2; ++notched) {
        engine::Graphics::SetSafeArea(notched
                                          ? engine::ScreenArea{0.0f, static_cast<float>(kChin) / kHeight, 1.0f,
                                                               static_cast<float>(kHeight - kNotch - kChin) / kHeight}
                                          : engine::ScreenArea{});
        GameScene scene;
        Resize(scene, kWidth, kHeight);
        scene.UntilInGameplay();
        scene.Seconds(1.0f);
        Score& s = TheScore(scene);
        tops[notched] = scoreTop(s);
        scene.game->AddCollectedCoins(1, {0.0f, 0.2f, 4.0f}, engine::math::Identity(),
                                      Coin::Destination::CoinCounter_MainMenu, 3, 0.0f, false, false);
        for (int i = 0; i < 600 && scene.game->totalNumberOfTransientCollectedCoinEntities() > 0; ++i) scene.Frames(1);
        coinTops[notched] = ScreenSpan(scene).first;
    }
    engine::Graphics::SetSafeArea({});
    engine::Graphics::SetScreenSize(540, 960);
    EXPECT_LT(coinTops[0], static_cast<float>(kNotch)) << "without a safe area the coins reach under where a notch is";
    EXPECT_GE(coinTops[1], static_cast<float>(kNotch)) << "the coins clear the notch";
    EXPECT_GT(tops[1], tops[0]) << "the score moves down with them";
    EXPECT_GE(tops[1], static_cast<float>(kNotch));
}
