/*
 * Checks how the game's time scale is worked out and applied. The first three tests feed tables to
 * static functions that need no scene; the others step a GameScene and read
 * engine::Time::timeScale, the game and date clocks or the speed-up index. Where a clock is
 * measured, the scene is first brought into gameplay. DebugOptions::Slomo and the engine clocks
 * outlive a scene, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/clock.h"
#include "foundation/debug_options.h"
#include "game_test_support.h"

using testing_support::GameScene;
using testing_support::TestWorlds;

// The ramp is the time since the pause less 0.1, divided by 0.4 and held between 0 and 1: paused
// at 10.0 and asked at 10.2, it gives (0.2 - 0.1) / 0.4 = 0.25.
TEST(GameClock, UnpausingWaitsATenthThenRampsUpOverFourTenths) {
    const struct {
        float lastPausedAt, now, expected;
    } cases[] = {
        {0.0f, 5.0f, 1.0f},  // Never paused.
        {10.0f, 10.0f, 0.0f}, {10.0f, 10.1f, 0.0f}, {10.0f, 10.2f, 0.25f},
        {10.0f, 10.3f, 0.5f}, {10.0f, 10.5f, 1.0f}, {10.0f, 12.0f, 1.0f},
    };
    for (const auto& [paused, now, expected] : cases)
        EXPECT_NEAR(Game::ResumeRamp(now, paused), expected, 1e-5f) << "paused at " << paused << ", now " << now;
}

// Over the first quarter the factor climbs in a straight line from 0.25 to 1, and the last quarter
// mirrors it: at 0.125, half-way up, it is 0.25 + 0.75 / 2 = 0.625.
TEST(GameClock, ARewindRunsFullSpeedInItsMiddleHalfAndAQuarterAtItsEnds) {
    const struct {
        float progress, factor;
    } cases[] = {{0.0f, 0.25f}, {0.125f, 0.625f}, {0.25f, 1.0f}, {0.5f, 1.0f},
                 {0.75f, 1.0f}, {0.875f, 0.625f}, {1.0f, 0.25f}};
    for (const auto& [progress, factor] : cases) EXPECT_NEAR(Game::RewindFactor(progress), factor, 1e-5f) << progress;
}

TEST(GameClock, TheTimeScaleMultipliesItsFactorsUnlessPausedOrStopped) {
    using In = Game::TimeScaleInputs;
    // With now at 20, a stop until 20.5 is still running and one until 19.9 is over. Whatever a
    // case does not set keeps its default, which must leave the scale at 1.
    auto with = [](auto change) {
        In in;
        in.now = 20.0f;
        change(in);
        return in;
    };
    const struct {
        const char* what;
        In in;
        float expected;
    } cases[] = {
        {"plain", with([](In&) {}), 1.0f},
        {"paused", with([](In& i) { i.paused = true; }), 0.0f},
        {"stopped", with([](In& i) { i.stopTimeUntil = 20.5f; }), 0.0f},
        {"stop over", with([](In& i) { i.stopTimeUntil = 19.9f; }), 1.0f},
        {"speed, slow-down and slow motion", with([](In& i) {
             i.gameplayTimeScale = 1.2f;
             i.slowdownEffect = 0.5f;
             i.debugTimeScale = 0.5f;
         }),
         0.3f},
        {"start of a rewind at speed 1.1", with([](In& i) {
             // The progress stays at its default, which counts as the start of the rewind: 0.25 x
             // 1.1 = 0.275.
             i.rewinding = true;
             i.gameplayTimeScale = 1.1f;
         }),
         0.275f},
        {"ramping after a pause, mid-rewind", with([](In& i) {
             // 0.3 s after the pause the ramp is at (0.3 - 0.1) / 0.4 = 0.5, and the middle of a
             // rewind adds a factor of 1.
             i.lastPausedAt = 19.7f;
             i.rewinding = true;
             i.rewindProgress = 0.5f;
         }),
         0.5f},
    };
    for (const auto& [what, in, expected] : cases) EXPECT_NEAR(Game::ComputeTimeScale(in), expected, 1e-5f) << what;
}

TEST(GameClock, StopTimeHoldsPlayForItsSecondsAndASecondCallDoesNotShortenIt) {
    GameScene scene;
    scene.UntilInGameplay();
    scene.game->StopTime(1.0f);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    scene.Seconds(0.5f);
    // Taken alone this call would end the stop at 0.7 s; the later end, 1.0 s, has to win.
    scene.game->StopTime(0.2f);
    scene.Seconds(0.4f);
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "0.9 s after the first stop";
    // At 1.05 s the scale is straight back at 1, without the ramp that follows a pause.
    scene.Seconds(0.15f);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST(GameClock, PlayComesBackGraduallyAfterAPause) {
    GameScene scene;
    scene.UntilInGameplay();
    // What the frame writes while paused: the time of the last paused frame.
    scene.game->SetLastPausedAtUnscaledTime(Game::unscaledTime());
    scene.Frames(1);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    // About 0.3 s after the pause the ramp is half-way; the tolerance takes in the extra frame
    // already run.
    scene.Seconds(0.3f);
    EXPECT_NEAR(engine::Time::timeScale, 0.5f, 0.05f);
    scene.Seconds(0.25f);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST(GameClock, SlowMotionSlowsTheGameClockItsDeltaAndTheTimeScale) {
    GameScene scene;
    scene.UntilInGameplay();
    float before = Game::unscaledTime();
    DebugOptions::Slomo = true;
    scene.Seconds(1.0f);
    float after = Game::unscaledTime();
    float delta = Game::unscaledDeltaTime();
    float scale = engine::Time::timeScale;
    DebugOptions::Slomo = false;
    EXPECT_NEAR(after - before, 0.5f, 0.01f);
    EXPECT_NEAR(delta, 0.5f * GameScene::kFrame, 1e-5f);
    EXPECT_NEAR(scale, 0.5f, 1e-5f);
}

// The developer's slow motion slows the dates too, so that timers and cool-downs keep step with the game, and what
// they lost is never made up.
TEST(GameClock, SlowMotionSlowsTheTrustedDatesWhichKeepTheTimeTheyLost) {
    using Seconds = std::chrono::duration<double>;
    GameScene scene;
    engine::Clocks::SetDate(*engine::ParseWallTime("2031-05-04T12:00:00"));
    scene.UntilInGameplay();
    auto trusted = [] { return engine::Clocks::Trusted().Now(); };
    auto behind = [] { return Seconds(engine::Clocks::Utc().Now() - engine::Clocks::Trusted().Now()).count(); };
    engine::WallTime start = trusted();
    scene.Seconds(1.0f);
    EXPECT_NEAR(Seconds(trusted() - start).count(), 1.0, 0.02) << "at full speed the dates keep time";
    DebugOptions::Slomo = true;
    start = trusted();
    scene.Seconds(1.0f);
    EXPECT_NEAR(Seconds(trusted() - start).count(), 0.5, 0.02);
    DebugOptions::Slomo = false;
    start = trusted();
    scene.Seconds(1.0f);
    EXPECT_NEAR(Seconds(trusted() - start).count(), 1.0, 0.02);
    EXPECT_NEAR(behind(), 0.5, 0.05) << "half a second lost and kept";
    // Otherwise later tests in the same process would go on reading the date set above.
    engine::Clocks::UseSystemClocks();
}

TEST(GameClock, SpeedUpsClimbTheWorldsLevelsAndStopAtTheTop) {
    const struct {
        std::vector<float> speeds;
        int speedUps, level;
    } cases[] = {
        {{1.0f, 1.1f, 1.2f}, 1, 1},
        {{1.0f, 1.1f, 1.2f}, 4, 2},
        {{1.0f}, 3, 0},
        {{}, 2, 0},  // A world without levels stays at the first.
    };
    for (const auto& [speeds, speedUps, level] : cases) {
        // The levels go in through the world set-up. The init-capture is there because before
        // C++20 a lambda could not capture a structured binding by name.
        GameScene scene(10, 30, [&levels = speeds](TestWorlds& w) { w[WorldType::City].incrementalSpeeds = levels; });
        for (int i = 0; i < speedUps; ++i) scene.game->DoSpeedup();
        EXPECT_EQ(scene.game->currentSpeedupIndex(), level) << speeds.size() << " levels, " << speedUps << " speed-ups";
        // A new run starts at the first level again.
        scene.game->ReloadScene();
        EXPECT_EQ(scene.game->currentSpeedupIndex(), 0);
    }
}
