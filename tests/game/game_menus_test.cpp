/*
 * Walks the game through its menu states and checks the blends that slide the menus in and out.
 * SetIsInState and its named variants change the state at once, while amounts such as
 * characterSelectMenuAmount follow over the next frames, so state and picture disagree for up to
 * half a second. Scene tests therefore check the state straight away and let time pass before they
 * read a blend. The easing curves are checked on their own, as pure functions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game_test_support.h"

using testing_support::GameScene;
using M = MenuState;

namespace {

/// A step of a walk through the menus: enter a state, or leave the current one.
struct Step {
    M state;
    bool enter;
};
Step In(M s) { return {s, true}; }
Step Out(M s) { return {s, false}; }

}  // namespace

// The prize machine can be opened from several places, so its way back has to be recorded anew on
// each visit. In the longest walk the first visit starts from the characters and the second from
// the settings; a way back left over from the first would end in CharacterSelect instead of
// Settings. Leaving a state that is not the current one changes nothing.
TEST(GameMenus, LeavingAMenuReturnsToWhereItWasOpenedFrom) {
    const struct {
        const char* path;
        std::vector<Step> steps;
        M endsIn;
    } cases[] = {
        {"characters", {In(M::CharacterSelect), Out(M::CharacterSelect)}, M::Gameplay},
        {"characters from worlds",
         {In(M::WorldSelect), In(M::CharacterSelect), Out(M::CharacterSelect)},
         M::WorldSelect},
        {"badges", {In(M::CharacterSelect), In(M::BadgeSelector), Out(M::BadgeSelector)}, M::CharacterSelect},
        {"sticker editor", {In(M::CharacterSelect), In(M::StickerEditor), Out(M::StickerEditor)}, M::CharacterSelect},
        {"settings", {In(M::Settings), Out(M::Settings)}, M::Gameplay},
        {"prize machine", {In(M::LauncherSelect), Out(M::LauncherSelect)}, M::Gameplay},
        {"prize machine from worlds",
         {In(M::WorldSelect), In(M::LauncherSelect), Out(M::LauncherSelect)},
         M::WorldSelect},
        // The machine goes back to where this visit began, not where an earlier visit began.
        {"prize machine from characters",
         {In(M::CharacterSelect), In(M::LauncherSelect), Out(M::LauncherSelect)},
         M::CharacterSelect},
        {"prize machine from settings after one from characters",
         {In(M::CharacterSelect), In(M::LauncherSelect), Out(M::LauncherSelect), Out(M::CharacterSelect),
          In(M::Settings), In(M::LauncherSelect), Out(M::LauncherSelect)},
         M::Settings},
        {"leaving a state that is not current", {In(M::Settings), Out(M::WorldSelect)}, M::Settings},
        {"pausing the standing figure", {In(M::Paused)}, M::Paused},
        {"and going on", {In(M::Paused), Out(M::Paused)}, M::Gameplay},
    };
    for (const auto& [path, steps, endsIn] : cases) {
        GameScene scene;
        scene.UntilInGameplay();
        for (const Step& s : steps) {
            scene.game->SetIsInState(s.state, s.enter);
            // The frame lets the game act on each step before the next one, though the blends are
            // still far from finished.
            scene.Frames(1);
        }
        EXPECT_EQ(scene.game->menuState(), endsIn) << path;
    }
}

TEST(GameMenus, TheStateBeforeAndTheOneBeforeThePrizeMachineAreKept) {
    GameScene scene;
    scene.UntilInGameplay();
    scene.game->SetIsInState(M::WorldSelect, true);
    scene.game->SetIsInState(M::LauncherSelect, true);
    EXPECT_EQ(scene.game->previousMenuState(), M::WorldSelect);
    // Leaving is itself a change of state: the current one becomes WorldSelect, the previous one
    // LauncherSelect, and WorldSelect moves one place further back.
    scene.game->SetIsInState(M::LauncherSelect, false);
    EXPECT_EQ(scene.game->previousMenuState(), M::LauncherSelect);
    EXPECT_EQ(scene.game->previousPreviousMenuState(), M::WorldSelect);
}

TEST(GameMenus, AMenuBlendsInAndOutInHalfASecond) {
    GameScene scene;
    scene.UntilInGameplay();
    scene.game->SetIsInCharacterSelect(true);
    // Blends move at 2 per second, so a quarter of a second brings this one to 0.5.
    scene.Seconds(0.25f);
    EXPECT_NEAR(scene.game->characterSelectMenuAmount, 0.5f, 0.02f);
    EXPECT_FALSE(scene.game->IsInGameplay());
    scene.Seconds(0.25f);
    scene.Frames(1);  // Thirty steps of 1/30 fall a rounding short of 1.
    EXPECT_EQ(scene.game->characterSelectMenuAmount, 1.0f);
    EXPECT_EQ(scene.game->levelBackAmount(), 1.0f);
    // The state is Gameplay from this call on, but IsInGameplay also waits for the blend to reach
    // zero, so play does not resume under a menu that is still visible.
    scene.game->SetIsInCharacterSelect(false);
    EXPECT_EQ(scene.game->menuState(), M::Gameplay);
    EXPECT_FALSE(scene.game->IsInGameplay()) << "the menu is still sliding out";
    scene.Seconds(0.5f);
    scene.Frames(1);
    EXPECT_EQ(scene.game->characterSelectMenuAmount, 0.0f);
    EXPECT_TRUE(scene.game->IsInGameplay());
}

// Unlike the other blends, this one does not turn back: it runs from 0 to 1 on the way in, on from
// 1 to 2 on the way out, and then drops to 0. anySelectionMenuInAmount folds the second half over,
// so 1.5 counts as 0.5.
TEST(GameMenus, SettingsSlideInThenOnOutAndComeToRest) {
    GameScene scene;
    scene.UntilInGameplay();
    scene.game->SetIsInSettings(true);
    scene.Seconds(0.25f);
    EXPECT_NEAR(scene.game->settingsMenuAmount, 0.5f, 0.02f);
    EXPECT_NEAR(scene.game->anySelectionMenuInAmount(), 0.5f, 0.02f);
    scene.Seconds(0.25f);
    scene.Frames(1);
    EXPECT_EQ(scene.game->settingsMenuAmount, 1.0f);
    EXPECT_EQ(scene.game->anySelectionMenuInAmount(), 1.0f);
    scene.game->SetIsInSettings(false);
    scene.Seconds(0.25f);
    EXPECT_NEAR(scene.game->settingsMenuAmount, 1.5f, 0.02f);
    EXPECT_NEAR(scene.game->anySelectionMenuInAmount(), 0.5f, 0.02f);
    // With the quarter second before it this makes 0.55 s, just past the point where the amount
    // reaches 2 and is reset.
    scene.Seconds(0.3f);
    EXPECT_EQ(scene.game->settingsMenuAmount, 0.0f);
    EXPECT_EQ(scene.game->anySelectionMenuInAmount(), 0.0f);
}

TEST(GameMenus, TheSettingsWayOutLeavesAPageFirstAndWaitsForTheSlideIn) {
    GameScene scene;
    scene.UntilInGameplay();
    scene.game->SetIsInSettings(true);
    // Three frames bring the blend to about 0.1, and a request to leave is ignored until the
    // slide-in is done.
    scene.Frames(3);
    scene.game->ExitSettings();
    EXPECT_TRUE(scene.game->IsInSettings()) << "still sliding in";
    scene.Seconds(0.5f);
    scene.game->SetIsViewingCredits(true);
    EXPECT_EQ(scene.game->settingsSubState(), SettingsSubState::Credits);
    // One call goes back one level: from the credits to the main page, and from there out of the
    // settings.
    scene.game->ExitSettings();
    EXPECT_EQ(scene.game->settingsSubState(), SettingsSubState::Main);
    EXPECT_TRUE(scene.game->IsInSettings());
    scene.game->ExitSettings();
    EXPECT_FALSE(scene.game->IsInSettings());
}

TEST(GameMenus, TheSettingsPagesSwapHalfwayThroughTheirBlend) {
    GameScene scene;
    scene.UntilInGameplay();
    scene.game->SetIsInSettings(true);
    scene.Seconds(0.5f);
    engine::SceneObject* settings = scene.engine.CurrentScene().Find("Settings");
    engine::SceneObject* main = settings->Find("Main");
    // The language page is inactive at this point, so the lookup has to find inactive objects too.
    engine::SceneObject* language = settings->Find("Language");
    EXPECT_TRUE(settings->ActiveSelf());
    EXPECT_TRUE(main->ActiveSelf());
    EXPECT_FALSE(language->ActiveSelf());
    scene.game->SetIsSelectingLanguage(true);
    scene.Seconds(0.2f);  // Language blend 0.4: the main page is shrinking, the language page not yet shown.
    EXPECT_TRUE(main->ActiveSelf());
    EXPECT_LT(main->LocalScale().x, 1.0f);
    EXPECT_FALSE(language->ActiveSelf());
    scene.Seconds(0.2f);  // 0.8: the main page is gone, the language page growing.
    EXPECT_FALSE(main->ActiveSelf());
    EXPECT_TRUE(language->ActiveSelf());
}

// The level is fully back by the time the menus are half in. At 0.25 the expected 0.0625 is 0.5 to
// the fourth power, which is GetDistanceForTimeHalf of twice the total.
TEST(GameMenus, TheLevelFliesBackOnceTheMenusAreHalfIn) {
    GameScene scene;
    const struct {
        float launcher, total, levelBack;
    } cases[] = {{0.0f, 0.0f, 0.0f}, {0.25f, 0.25f, 0.0625f}, {0.5f, 0.5f, 1.0f}, {1.0f, 1.0f, 1.0f}};
    for (const auto& [launcher, total, levelBack] : cases) {
        // The blend is written directly and read with no frame in between, so no update can move
        // it.
        scene.game->launcherInAmount = launcher;
        EXPECT_FLOAT_EQ(scene.game->transitionBackTotal(), total) << launcher;
        EXPECT_FLOAT_EQ(scene.game->levelBackAmount(), levelBack) << launcher;
    }
}

TEST(GameMenus, EasingCurves) {
    const struct {
        float t, inOut, half, halfInverted;
    } cases[] = {
        {-1.0f, 0.0f, 0.0f, 0.0f},
        {0.0f, 0.0f, 0.0f, 0.0f},
        {0.25f, 0.03125f, 0.00390625f, 0.68359375f},
        {0.5f, 0.5f, 0.0625f, 0.9375f},
        {0.75f, 0.96875f, 0.31640625f, 0.99609375f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {2.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const auto& [t, inOut, half, halfInverted] : cases) {
        EXPECT_NEAR(Game::GetDistanceForTime(t), inOut, 1e-6f) << t;
        EXPECT_NEAR(Game::GetDistanceForTimeHalf(t), half, 1e-6f) << t;
        EXPECT_NEAR(Game::GetDistanceForTimeHalfInverted(t), halfInverted, 1e-6f) << t;
    }
}

TEST(GameMenus, MenuSceneryShowsWhileItsBlendIsAboveZero) {
    GameScene scene;
    scene.UntilInGameplay();
    engine::SceneObject* machine = scene.engine.CurrentScene().Find("Menus/PrizeMachine");
    EXPECT_FALSE(machine->ActiveSelf());
    scene.game->SetIsInLauncherSelect(true);
    // A single frame is enough, as it lifts the blend just above zero.
    scene.Frames(1);
    EXPECT_TRUE(machine->ActiveSelf());
    scene.game->SetIsInLauncherSelect(false);
    // The state has already changed, but the machine stays visible until its blend is back at
    // zero; half a second covers even a full slide-out.
    scene.Seconds(0.5f);
    EXPECT_FALSE(machine->ActiveSelf());
}
