// The run: live play and its count-down, the first step, a death, the end of the game, the revive, and the new
// run in place at the last checkpoint.

#include <cmath>
#include <limits>

#include "collection/character_turn_table.h"
#include "collection/leaderboards.h"
#include "collection/mission.h"
#include "collection/mission_stand.h"
#include "engine/platform/log.h"
#include "engine/scene/time.h"
#include "events/revive_rule.h"
#include "events/vanto_activity_control.h"
#include "events/vanto_control.h"
#include "events/vanto_holiday_entrance.h"
#include "events/vanto_new_world_entrance.h"
#include "foundation/inventory.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/run_distance.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/challenges.h"
#include "presentation/camera/main_camera.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "publisher/anti_addiction_manager.h"
#include "publisher/vanto_loyalty.h"
#include "ui/main_buttons.h"
#include "ui/world_select_menu.h"

namespace {

// Marks `unscaledTimeOfReset` as "live play has not begun". It is stored and compared as it is,
// with no arithmetic on it, so the exact `==` is sound.
constexpr float kNotBegun = std::numeric_limits<float>::max();
constexpr int32_t kSpeedLevelsLostAtRevive = 2;
// Keeps the spawn clear of the line: a crack whose edge lies at 30 puts the start at 30.2. Worlds
// with fixed spacing don't use it.
constexpr float kPastTheCheckpointCrack = 0.2f;
constexpr float kTimedScoreToLeaderboard = 100.0f;  // Timed runs go up in hundredths of a second.

// No world counts as not timed.
bool IsTimed(const World* world) { return world && world->scoreType == World::ScoreType::TIMED; }

int32_t ValueOf(const InventoryItem* item) { return item ? item->Value() : 0; }

}  // namespace

// Starts the clock of live play once a run: the first pass that meets all the conditions stores
// the time, and this shuts the guard until `ReloadScene` puts `kNotBegun` back. The clock starts
// whether or not a count-down is shown.
void Game::BeginLivePlay() {
    if (unscaledTimeOfReset != kNotBegun || !IsInGameplay() || !VantoActivityControl::Instance().isStartGame()) return;
    if (countdownAnimation && ShouldShowCountDownTimerThisGame()) countdownAnimation->SetActive(true);
    unscaledTimeOfReset = unscaledTime();
}

// Places one prop at most, tried in order of rank: the activity world's entrance, the holiday
// entrance, the mission stand. The call can be repeated while the chunks load, because the flag
// stays up until a pass gets through.
void Game::PlaceEntranceProps() {
    if (!checkEnterWorldSpawns || !AllChunksAreLoaded() || playerHasDiedThisRound) return;
    World* world = World::Instance();
    if (world && world->isActivityWorldType(WorldType::AllWorlds)) {
        VantoNewWorldEntrance::ResetScene(engine::Vec3(0.0f), false);
    } else if (vantoControl && vantoControl->isShowHolidayEntranceForPlaying()) {
        vantoControl->isShowHolidayEntrance = false;
        VantoHolidayEntrance::ResetScene(engine::Vec3(0.0f), false);
    } else if (!VantoHolidayEntrance::ActiveInstance() ||
               !VantoHolidayEntrance::ActiveInstance()->ActiveInHierarchy()) {
        // No holiday entrance standing at the start: the mission stand may take the checkpoint.
        MissionStand::ResetScene(engine::Vec3(0.0f), false);
    }
    checkEnterWorldSpawns = false;
    m_thisGame.Reset();
}

// Settles where the figure starts and then rests, as `hasFoundCorrectSpawnPos` stops further
// calls. `MoveSceneryBy` lowers that flag when a new run needs a new answer.
void Game::UpdateSpawnOffset() {
    if (hasFoundCorrectSpawnPos) return;
    World* world = World::Instance();
    if (!world) return;
    float offset = 0.0f;
    if (world->everIncreasingCheckpointSize) {
        // The checkpoint's crack may not be built yet; look again next frame.
        float edge = 0.0f;
        if (FindCheckpointCrackEdge(world->LastCheckpointDistance(), edge)) {
            offset = edge + kPastTheCheckpointCrack;
            hasFoundCorrectSpawnPos = true;
        }
    } else {
        offset = GetWorldFromDistance(world->LastCheckpointDistance());
        hasFoundCorrectSpawnPos = true;
    }
    // While the crack is still missing this stores 0 and the flag stays down, so the offset is
    // provisional until a later call finds the edge.
    m_characterSpawnOffsetInChunk = offset;
}

// Before the tutorial is passed, a death leads to a new run with no press of a button, once the
// death camera's `zoomOutAtTime` has gone by. The reload clears `playerHasDiedThisRound`, so one
// death causes one reload.
void Game::RestartTutorialAfterDeath() {
    if (!hasPassedTutorial() && playerHasDiedThisRound && timeSincePlayerLastDied() > deathCamera.zoomOutAtTime)
        ReloadScene();
}

void Game::GameStarted() {
    engine::Log::Info("Game -> the run has started");
    // Lets `GameEnded` act again for this run.
    m_hasEndedGame = false;
    ChallengesGameStarted();
}

void Game::PlayerDied() {
    engine::Log::Info("Game -> the player has fallen");
    ++deathsThisRun;
    // The timed best is stored before the text is refreshed, so that the text can show the new
    // value.
    StoreTimedBest();
    UpdateBestScoreText();
    playerHasDiedThisRound = true;
    playerLastDiedAtTime = unscaledTime();
    if (speedUpTextAnimator) speedUpTextAnimator->SetActive(false);
    // A menu swap ends the game at once, as cancelled, so nothing goes to the leaderboards. Any
    // other fall leaves the game open here, which leaves room for `Resurect`.
    if (PlayerDiedByMenuSwap()) GameEnded(true);
    // The banner tells of a real fall; leaving play for a menu is no fall.
    else if (youDied)
        youDied->SetActive(true);
    overridenMainMenuCameraZOffset = std::numeric_limits<float>::lowest();
    m_mainMenuCameraZOffset = desiredMainMenuCameraZOffset();
    RefreshNearbyScoreShare();
    if (mainButtons) mainButtons->ResetMenuButtons(ReviveRule::CanRevive);
    if (Mission* missions = Mission::Instance()) missions->OnFall();
    if (VantoHolidayEntrance::ActiveInstance()) VantoHolidayEntrance::RefreshButton();
    World* world = World::Instance();
    if (world && world->isActivityWorldType(WorldType::AllWorlds)) {
        VantoActivityControl& activity = VantoActivityControl::Instance();
        activity.RefreshActivityEntranButton(false);
        // The revive menu is offered only while the activity counts neither the player as dead nor
        // its game as over.
        if (!activity.playerDied && !activity.isGameOver) activity.showReviveMenu(false);
    }
    AntiAddictionManager::Instance().PopupAntiAddictionUI(false);
}

// Keeps the best of a timed world. A run left for a menu is turned away first: lower is better
// here, so a run broken off early would pass for a record.
void Game::StoreTimedBest() {
    World* world = World::Instance();
    if (!IsTimed(world) || PlayerDiedByMenuSwap() || !world->BestScore) return;
    // A run beaten to the line by the opponent has no time of its own.
    if (gameplay::BiPed* player = gameplay::BiPed::Instance(); player && player->beatenToTheLine()) return;
    // In a timed world a lower score is the better one; a best below 1 means none yet.
    int32_t score = RunScore();
    // With a best of 0, a score of 1234 is stored without being marked as a new best. After that
    // 1100 is marked and stored, while 1234 again or 1300 changes nothing.
    if (world->BestScore->Value() < 1) {
        world->BestScore->SetValue(score);
    } else if (score < world->BestScore->Value()) {
        MarkScoreAsNewBest();
        world->BestScore->SetValue(score);
    }
}

// The first call for a run decides. Once a menu swap has ended it as cancelled, a later
// `GameEnded(false)` does nothing, so a run is not counted or submitted twice.
void Game::GameEnded(bool canceledGames) {
    if (m_hasEndedGame) return;
    m_hasEndedGame = true;
    if (!canceledGames) {
        World* world = World::Instance();
        int32_t distance = world ? ValueOf(world->DistanceReached) : 0;
        if (hasPassedTutorial()) {
            Inventory& inventory = Inventory::Instance();
            inventory.Games->Add(1);
            // Fractions of a hundredth are cut off: 12.349 seconds go up as 1234. Other worlds
            // send their score unchanged.
            int32_t s = IsTimed(world) ? Utils::FloorToInt(RunTotalGameTime() * kTimedScoreToLeaderboard) : RunScore();
            Leaderboards::SubmitScore(Leaderboards::Scores(), s);
            // In a challenge `DistanceReached` begins at the challenge's own starting distance, so
            // it does not measure the player's progress and is kept off the board.
            if (!m_isChallengeLoaded && !(world && world->everIncreasingCheckpointSize))
                Leaderboards::SubmitScore(Leaderboards::DistanceReached(), distance);
            VantoCurrentAnalytics::onceCustomEventAppsflyer("TutorialComplete", {});
            VantoCurrentAnalytics::onceCustomEventMetrics("TutorialsPassed", {});
            VantoCurrentAnalytics::customEventMetrics("TutorialsPasses", {});
            VantoCurrentAnalytics::vantoAnalyicsPlayerScore(engine::EnumName(m_currentWorldType), s);
        }
        // Sent for tutorial runs too; only the count of games, the boards and the events above
        // wait for the tutorial to be passed.
        SendEngineAnalytics("gameOver", {{"points", std::to_string(RunEffectiveScore())},
                                         {"distance", std::to_string(distance)},
                                         {"world", world ? world->Name() : std::string()}});
    }
    UpdateBestScoreText();
    ChallengesGameEnded(canceledGames);
}

// The death is cleared and the revive counted in every case, but the easing of the speed depends
// on the recorder: without one the run goes on at the speed it had.
void Game::Resurect() {
    playerHasDiedThisRound = false;
    ++revivesThisRun;
    if (!HasGameplayRecorder()) return;
    ResetGameplayRecorder();
    // From level 5 the run resumes at 3; from level 1 it resumes at 0, as the level may not go
    // below zero.
    m_currentSpeedupIndex = std::max(0, m_currentSpeedupIndex - kSpeedLevelsLostAtRevive);
}

// Starts a new run in the same scene. The steps lean on one another: the challenge is settled
// before the world, the world before the base chunk, and the shift is measured before the old
// start distance is overwritten.
void Game::ReloadScene() {
    engine::Log::Info("Game -> a new run on a fresh street");
    playerHasDiedThisRound = false;
    m_hasEndedGame = false;
    deathsThisRun = 0;
    revivesThisRun = 0;
    ChallengesBeforeReload();
    // The old answer is kept because `ResetLevel` below needs to know of a challenge on either
    // side of the reload.
    m_wasChallengeLoaded = m_isChallengeLoaded;
    m_isChallengeLoaded = ChallengeIsValid();
    // Read before the choice and again after it, so that `ShiftForNewStartLine` can tell a change
    // of world from a new run in the same one.
    World* oldWorld = World::Instance();
    ChooseWorldForReload();
    World* newWorld = World::Instance();
    startedInputRecordingAtFixedFrame = 0;
    startedInputPlaybackAtFixedFrame = 0;
    m_currentSpeedupIndex = 0;
    unscaledTimeOfReset = kNotBegun;
    ++m_numGamesSinceStartup;
    ++m_numGamesSinceLoadedMode;
    m_unscaledTimeOfLevelLoad = unscaledTime();
    // This world begins from zero on every reload. The distance has to be cleared before the last
    // checkpoint's chunk is asked for below.
    if (m_currentWorldType == WorldType::Moxbellow && newWorld && newWorld->DistanceReached)
        newWorld->DistanceReached->SetValue(0);
    int32_t newBase = newWorld ? newWorld->LastCheckpointChunk() : 0;
    if (vantoControl) {
        vantoControl->startingPoint = newWorld ? ValueOf(newWorld->DistanceReached) : 0;
        vantoControl->startingTime = unscaledTime();
    }
    VantoLoyalty::isLoyaltyWalkerComplete = true;
    // Must come before `m_distanceReachedAtStartScene` is set, because the shift is the difference
    // between the new start and the old one.
    engine::Vec3 offset = ShiftForNewStartLine(oldWorld, newWorld, newBase);
    // The camera follows the shift only when all three of these menus are fully closed.
    if (characterSelectMenuAmount <= 0.0f && worldSelectMenuAmount <= 0.0f && challengePrepareMenuAmount <= 0.0f)
        MainCamera::SetInstancePos(MainCamera::InstancePos() + offset);
    m_distanceReachedAtStartScene = engine::math::WrapMul(newBase, LengthPerChunk());
    engine::Time::timeScale = 1.0f;
    // The second argument comes out true if the run before or the new one is a challenge, and
    // false only when neither is.
    ResetLevel(newBase, m_wasChallengeLoaded != m_isChallengeLoaded || m_isChallengeLoaded);
    // Comes after the level has its new base, since the spawn offset worked out inside is measured
    // from the new start distance.
    MoveSceneryBy(offset);
    ResetEntrancesAfterReload(offset);
    TellServicesOfReload();
}

void Game::ChooseWorldForReload() {
    if (m_isChallengeLoaded) {
        m_currentWorldType = ChallengeWorld();
        // A challenge starts where it says, written over the saved best; the best comes back once the challenge
        // has been played.
        if (World* world = World::Instance(); world && world->DistanceReached) {
            gameplay::WendleChallenges::RememberDistanceReached(*world);
            world->DistanceReached->SetValue(ChallengeStartingDistance());
        }
        // Leaves here so that the saved world selection cannot replace the challenge's world.
        return;
    }
    const std::vector<World*>& worlds = World::worlds();
    if (worlds.empty()) return;
    m_currentWorldType =
        worlds[static_cast<size_t>(World::IndexForSavedSelection(*Inventory::Instance().SelectedWorldType))]->worldType;
}

// Between two worlds there is no common street to line up, so the shift is zero. That case also
// puts back to 0 the count of games in this mode, which `ReloadScene` has just raised.
engine::Vec3 Game::ShiftForNewStartLine(const World* oldWorld, const World* newWorld, int32_t newBase) {
    if (newWorld != oldWorld) {
        m_numGamesSinceLoadedMode = 0;
        return engine::Vec3(0.0f);
    }
    // Brings the new start line back to where the old origin was, so the street does not jump under the camera.
    int32_t chunk = newWorld ? newWorld->chunkLength : 0;
    // With chunks of 20, a new base of 3 and an old start at 40, the shift is 60 - 40 = 20 and the
    // scenery moves by -20 along z.
    int32_t shift = engine::math::WrapSub(engine::math::WrapMul(newBase, chunk), m_distanceReachedAtStartScene);
    return {0.0f, 0.0f, -static_cast<float>(shift)};
}

void Game::MoveSceneryBy(const engine::Vec3& offset) {
    if (carsRoot)
        for (size_t i = 0; i < carsRoot->ChildCount(); ++i) {
            engine::SceneObject& car = carsRoot->Child(i);
            car.SetPosition(car.Position() + offset);
        }
    // The lanes come before the spawn offset, which in some worlds is read from a crack of the
    // main lane.
    ResetLanes();
    // Without this `UpdateSpawnOffset` would return at once and the last run's offset would stay.
    hasFoundCorrectSpawnPos = false;
    UpdateSpawnOffset();
    hasChosenCamera = false;
    if (characterTurnTable) characterTurnTable->Reload();
    // Reads the offset just worked out, so it has to follow `UpdateSpawnOffset`.
    if (worldSelectMenu) worldSelectMenu->Owner().SetPosition({0.0f, 0.0f, m_characterSpawnOffsetInChunk});
    if (HasGameplayRecorder()) ResetGameplayRecorder();
    MoveBystandersBy(offset);
}

void Game::ResetEntrancesAfterReload(const engine::Vec3& offset) {
    if (vantoControl && vantoControl->isShowHolidayEntranceForPlaying()) {
        vantoControl->isShowHolidayEntrance = false;
        VantoHolidayEntrance::ResetScene(offset, true);
    } else {
        // The entrance is placed once a program run; one that stands moves with the level, or goes with its world.
        VantoHolidayEntrance::FollowReload(offset);
        if (!VantoHolidayEntrance::ActiveInstance() || !VantoHolidayEntrance::ActiveInstance()->ActiveInHierarchy()) {
            MissionStand::ResetScene(offset, true);
            ResetObstacles(offset);
        }
    }
    overridenMainMenuCameraZOffset = std::numeric_limits<float>::lowest();
    ++s_sceneReloads;
    // In these two menus the camera depth is worked out anew; elsewhere it takes the same shift as
    // the street, which keeps its place relative to the scenery.
    if (m_menuState == MenuState::ChallengePrepare || m_menuState == MenuState::WorldSelect)
        m_mainMenuCameraZOffset = desiredMainMenuCameraZOffset();
    else
        m_mainMenuCameraZOffset += offset.z;
    OffsetLighting(offset);
    UpdatePositionInFrontOfCameraComponents();
    m_thisGame.Reset();
    if (countdownAnimation) countdownAnimation->SetActive(false);
}

void Game::TellServicesOfReload() {
    if (vantoControl) {
        // Called before the button's state is read below: the activity button is refreshed only
        // when the holiday button is missing or switched off.
        vantoControl->isShowHolidayEntranceButon(true);
        if (!vantoControl->HolidayEntranceButton || !vantoControl->HolidayEntranceButton->ActiveSelf())
            VantoActivityControl::Instance().RefreshActivityEntranButton(true);
    }
    if (VantoHolidayEntrance::ActiveInstance()) VantoHolidayEntrance::RefreshButton();
    if (vantoControl) {
        vantoControl->isShowReplaykitButton(true);
        vantoControl->isMoving = false;
    }
    std::string worldName = engine::EnumName(m_currentWorldType);
    VantoCurrentAnalytics::AddUserUpdateMetrics({{"World" + worldName, "1"}});
    VantoCurrentAnalytics::customEventMetrics("Game", {{"Start", worldName}});
    VantoLoyalty::currentCoins = Inventory::Instance().Coins->Value();
    // The activity world frames its figure from straight on.
    World* world = World::Instance();
    // Compares by number, so it takes in every world type numbered above `RaceTrack`; the order of
    // that enum matters here. Only the first camera offset is cleared.
    if (world && static_cast<int32_t>(m_currentWorldType) > static_cast<int32_t>(WorldType::RaceTrack) &&
        !world->gameplayCameraOffsets.empty())
        world->gameplayCameraOffsets[0] = engine::Vec3(0.0f);
    ResetScoreCounter();
    VantoActivityControl::Instance().RefreshPausePresentCounter();
    VantoLoyalty::coffeecaps = VantoLoyalty::checkpoint_passed = VantoLoyalty::slipped = VantoLoyalty::burned = 0;
}

bool Game::HasPlayerStartedStepping() const { return PlayerExists() && PlayerHasStartedStepping(); }

float Game::timeSincePlayerLastDied() const { return unscaledTime() - playerLastDiedAtTime; }

// Reads 0 until live play begins; otherwise the sentinel would be taken for a time.
float Game::unscaledTimeSinceReset() const {
    if (unscaledTimeOfReset == kNotBegun) return 0.0f;
    return std::fmax(0.0f, unscaledTime() - unscaledTimeOfReset);
}

// Worlds other than the City count as passed. In the City the saved distance must reach one chunk:
// with a length of 50, 49 is not enough and 50 is.
bool Game::hasPassedTutorial() const {
    if (m_currentWorldType != WorldType::City) return true;
    World* world = World::Instance();
    return world && ValueOf(world->DistanceReached) >= LengthPerChunk();
}

bool Game::ShouldShowCountDownTimerThisGame() const {
    World* world = World::Instance();
    if (IsTimed(world) || m_isChallengeLoaded) return true;
    return VantoActivityControl::Instance().isShowDownTimer();
}

bool Game::IsCountDownShowing() const { return countdownAnimation && countdownAnimation->ActiveInHierarchy(); }

void Game::HideCountDown() {
    if (countdownAnimation) countdownAnimation->SetActive(false);
}

bool Game::forceRecord() const { return developerForcesRecording || StickerEditorWantsRecording(); }

// The order of the tests sets the rank: a forced recording goes on whatever happens, one without a
// first step stops, a live run goes on, and after a death it runs until `stopRecordingAtTime`.
bool Game::ShouldStopRecording() const {
    if (forceRecord()) return false;
    if (!HasPlayerStartedStepping()) return true;
    if (!playerHasDiedThisRound) return false;
    return timeSincePlayerLastDied() >= stopRecordingAtTime;
}

// Measured from the current start distance, so a position or distance converted before a reload
// must not be reused after it.
int32_t Game::GetDistanceForWorldPosition(float zPos) const {
    return RunDistance::AtPosition(m_distanceReachedAtStartScene, zPos);
}

float Game::GetWorldFromDistance(int32_t distance) const {
    return RunDistance::PositionOf(m_distanceReachedAtStartScene, distance);
}

// Gives the bare edge of the crack, without the margin the spawn adds. When the crack is not
// found, the answer is the position by arithmetic.
float Game::GetWorldPositionForDistanceReached(int32_t distanceReached) const {
    World* world = World::Instance();
    float edge = 0.0f;
    if (world && world->everIncreasingCheckpointSize && FindCheckpointCrackEdge(distanceReached, edge)) return edge;
    return GetWorldFromDistance(distanceReached);
}
