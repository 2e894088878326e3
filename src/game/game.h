#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/math/curve.h"
#include "engine/render/render_texture.h"
#include "engine/scene/component.h"
#include "game/game_coins.h"
#include "game/game_state.h"

namespace engine {
class Collider;
class Mesh;
class Template;
}  // namespace engine

namespace gameplay {
class ActivityCourse;
class Ground;
class OtherPlayers;
struct MovementProperties;
class Score;
}  // namespace gameplay

enum class WorldType : int32_t;

class BadgeSelectMenu;
class Outcomes;
class TVOSInputModule;
class CharacterLauncherMachine;
class CharacterTurnTable;
class FontRenderer;
class HolidayMenu;
class LagToTransform;
class MainButtons;
class MeshButton;
class MissionDisplay;
class RandomSoundCollection;
class VantoAdManager;
class VantoCommunitySDKManager;
class VantoControl;
class VantoHalloweenMenu;
class World;
class StickerEditorMenu;
class WorldSelectMenu;

/// The one controller of the game scene, reached everywhere through `Game::Instance()`. It drives every frame and
/// physics step, and owns the menu state and the blends that follow it, the run, the time scale, the one button and
/// the coins and presents in flight. Each job has a source file of its own (game_menus.cpp, game_run.cpp, ...).
///
/// Times are seconds of the game clock (`unscaledTime`) unless said otherwise; distances are whole slabs along
/// the street.
class Game final : public engine::Component {
public:
    static void Describe(engine::Type<Game>& type);

    Game();
    ~Game() override;

    /// Coins of one value in flight; a mesh of none means the shared coin mesh.
    struct CoinCollection {
        int32_t valuePerCoin = 1;
        engine::Mesh* coinMesh = nullptr;
        std::vector<Coin> coins;
    };

    /// A glint left behind a flying coin; drawn each frame until its moment is over.
    struct Sparkle {
        engine::Vec3 position{0.0f};
        float scale = 1.0f;
        float age = std::numeric_limits<float>::max();  ///< Scaled seconds since it appeared.
    };

    /// A holiday present flying along an arc, to the player or from the player to a drop point.
    struct Present {
        bool gotoPlayer = false;
        engine::Vec3 origin{0.0f};
        engine::Vec3 destination{0.0f};
        engine::Vec3 offset{0.0f};                       ///< How far the arc bulges at its middle.
        float time = std::numeric_limits<float>::max();  ///< Seconds into its flight; negative while waiting.
        float timeToFly = 0.0f;

        /// Where it is `t` of the way through its flight; the bulge uses `t` unclamped.
        engine::Vec3 PosAtTime(float t) const;
    };

    /// How the camera behaves around a death; read by the camera director.
    struct DeathCamera {
        static void Describe(engine::Type<DeathCamera>& type);
        float zoomOutAtTime = 0.0f;    ///< Seconds after a death at which the camera leaves the death point.
        float shakeDoneAtTime = 0.0f;  ///< Seconds after a death at which its shake has faded.
        float fieldOfView = 0.0f;      ///< Horizontal degrees of the close-up.
        engine::Vec3 shakeSize{0.0f};
        float dragWhenZoomedIn = 0.6f;
        float accelerationWhenZoomedOut = 15.0f;
        float dragWhenZoomingOut = 0.85f;
        float accelerationWhenZoomingOut = 3.0f;
        /// The view of a fair run's end looks at the figure, wherever the run left it, but not straight on: the
        /// end screen's panels fill the middle. On a wide screen the view stands this far along the street past
        /// the figure, which shows in the free space beside the panels...
        float activityLandscapeAside = 0.0f;
        /// ...and on a tall screen this far above it, so that it stands below the panels.
        float activityPortraitLift = 0.0f;
    };

    /// The interstitial gate: whether an interstitial may show now. Its thresholds are the edition's online
    /// parameters; the end-of-run menu asks it as it prepares its offers.
    struct ADPrefs {
        bool CanShowInterstitial() const;
    };

    /// Counters of the current run, cleared at every run start.
    struct PerGameStats {
        bool missionCompleted = false;
        int32_t checkpointsCleared = 0;
        int32_t coinsCollected() const { return m_coinsCollected; }
        /// Every change is logged with the old and the new count.
        void SetCoinsCollected(int32_t value);
        void Reset();

    private:
        int32_t m_coinsCollected = 0;
    };

    /// The inputs of the time scale, as one frame sees them.
    struct TimeScaleInputs {
        bool paused = false;
        float now = 0.0f;
        float lastPausedAt = 0.0f;
        float stopTimeUntil = -1.0f;
        bool rewinding = false;       ///< A revive is rewinding the death.
        float rewindProgress = 0.0f;  ///< 0..1 through the rewind.
        float gameplayTimeScale = 1.0f;
        float slowdownEffect = 1.0f;
        float debugTimeScale = 1.0f;
    };

    /// One finger on the screen this frame, as the one button sees it.
    struct Finger {
        int32_t id = 0;
        bool began = false;          ///< It touched down this frame.
        bool down = false;           ///< Touching down, moving or resting; false once lifted.
        bool overInterface = false;  ///< It touched down on an interface element.
    };

    /// What the one button is made of this frame: the engine's input, read in one place.
    struct ButtonDevices {
        bool space = false;
        bool leftShift = false;
        bool fingersHeld = false;  ///< A finger that began off the interface is still down.
    };

    // The controller and the frame.

    /// The registered controller, found in the scene when there is none yet; nullptr when the scene has none.
    static Game* Instance();

    /// What play announces: a slab claimed, a coin taken, a figure fallen. The meta-game listens from start-up.
    Outcomes& outcomes() const { return *m_outcomes; }
    /// What the walk asks of the activity world's course; nullptr until the listeners are wired.
    gameplay::ActivityCourse* activityCourse() const { return m_activityCourse; }

    static bool isTablet;  ///< Never set; layouts ask.
    static bool isTV;      ///< The remote-control mode: the menus follow a focus moved by the arrow keys.
    static bool stopTime;  ///< Toggled by the developer's Backslash key; nothing reads it in the clock.
    static int32_t s_sceneReloads;
    static constexpr bool IsDemo = false;
    static bool IsLowPowerModeEnabled() { return false; }
    static bool ShouldMuteMusic() { return false; }
    static constexpr bool isLowPowerEnabled = false;
    static constexpr bool useLessShadows = true;
    bool useLowResShadows() const { return m_useLowResShadows; }
    /// No save item records a coin doubler.
    static bool CoinDoublerOwned() { return false; }
    /// Not built yet: the interface's event system. Answers nullptr.
    static engine::Component* eventSystem() { return nullptr; }
    /// The corners of the cube from -1 to 1, for the camera director's box query.
    static const std::array<engine::Vec3, 8> boxVerts;

    // The see-through cut-out.

    /// Whether a collider of `layerMask` may stand inside the turned box: one near it whose bounds overlap the box's.
    bool CouldSomethingBeInsideBox(const engine::Vec3& pos, const engine::Vec3& halfExtents,
                                   const engine::Quat& rotation, uint32_t layerMask);
    /// Cuts a soft round hole of `radius` units round `position` into the mask when scenery or a car stands between
    /// it and the camera; false when nothing does or the radius is not positive.
    bool AddCuttoutHole(const engine::Vec3& position, float radius);
    /// Redraws the mask for this frame: a hole round the player's figure whenever it is hidden. No step of the frame
    /// calls it, so in play no hole is cut and marked scenery keeps its own materials.
    void UpdateCuttout();
    /// The mask over the main camera's view, a quarter of its size; nullptr before the first update.
    engine::RenderTexture* cuttoutMaskTexture() const { return m_cuttoutMaskTexture.get(); }
    bool shouldRenderWithCutout = false;  ///< A hole was cut this frame.

    /// 0 with shadows switched off in the settings, else 2.
    static int32_t desiredQualityLevel();
    void UpdateQualityLevel();
    /// Level assets are placed at once in the first frames of the game scene, so that its first picture shows them.
    static bool loadThingsInstantly();
    /// Screen width over height; 9:16 when the developer forces it.
    static float aspectRatio();
    /// The current world's chunk length in slabs; 0 without a world.
    static int32_t LengthPerChunk();
    /// 0.0625 up and half a unit back: where a figure stands on its start slab.
    static engine::Vec3 startCharacterOffset() { return {0.0f, 0.0625f, -0.5f}; }
    engine::Vec3 characterSpawnOffset() const;
    engine::Color GetColorForCombo(int32_t combo) const;
    /// A floating number worth `score` rising from `pos` in the colour of `comboNumber`; nullptr without a template.
    engine::SceneObject* InstantiateScorePopup(const engine::Vec3& pos, int32_t score, int32_t comboNumber);
    bool CanDeepLink() const;
    engine::Vec3 settingsTruckOffset() const;
    int32_t currentCostumeIndex() const;
    WorldType currentWorldType() const { return m_currentWorldType; }
    void SetCurrentWorldType(WorldType type) { m_currentWorldType = type; }
    int32_t LastPausedApplicationOnFrame() const { return m_lastPausedApplicationOnFrame; }
    void SetLastPausedApplicationOnFrame(int32_t frame) { m_lastPausedApplicationOnFrame = frame; }
    /// Loads "CharacterResource" in the background and places it. Nothing calls it.
    engine::Routine LoadCharacterAsync();
    /// Moves the application to the background; it keeps running.
    void Quit();
    int32_t frames() const { return m_frames; }
    int32_t fixedFrameCount() const { return m_fixedFrameCount; }
    /// The figure counts its own physics steps here too.
    void SetFixedFrameCount(int32_t value) { m_fixedFrameCount = value; }

    // The one button, Escape and the developer keys.

    /// The one button: a touch that began off the interface, the mouse, or Space without Left Shift.
    bool IsInputHeld() const;
    /// The one button as this physics step read it, before any figure took its step: what the player's figure
    /// walks by and what the developer's recording keeps.
    bool ButtonHeldThisStep() const { return m_buttonHeldThisStep; }
    /// Holds the button from code, in place of the devices, for figures and tools that walk without a player.
    /// The rules that block the button still apply.
    void SetInputHeld(bool held) { forcedInputHeld = held; }
    /// On-screen buttons count their presses; nothing reads the count.
    void InputDown() { ++inputsDown; }
    void InputUp();
    void DisableInputForTime(float forTime);
    static bool BlockInput();
    /// What an Escape press does, unless input is blocked: hides the debug panel, else leaves or enters the pause,
    /// else in world select moves the application to the background, else is left for the menus' back buttons.
    void OnEscapeKey();
    /// An Escape press this frame that nothing here used; back buttons take it.
    bool escapePressed() const { return m_escapePressed; }
    void SetEscapePressed(bool value) { m_escapePressed = value; }
    /// A key has chosen a button: it is pressed at the start of the next frame.
    void ActivateButtonNextUpdate(MeshButton* button);
    /// The pure rule of the button, once the blocks are passed: tracked fingers, else Space without Left Shift.
    static bool DevicesHoldButton(const ButtonDevices& devices);
    /// Keeps the ids of fingers that touched down off the interface, for as long as they stay down.
    void TrackFingers(const std::vector<Finger>& fingers);
    const std::vector<int32_t>& touchesInUse() const { return m_touchesInUse; }

    // Menu states and the blends that follow them.

    MenuState menuState() const { return m_menuState; }
    /// The one place where the state changes.
    void SetMenuState(MenuState v);
    /// Enters a state, or leaves it for the state it should return to.
    void SetIsInState(MenuState state, bool value);
    MenuState previousMenuState() const { return m_previousMenuState; }
    MenuState previousPreviousMenuState() const { return m_previousPreviousMenuState; }
    static int32_t GetMenuPositionSideness(MenuState state);

    /// In Gameplay with every menu blended out and the start-up over.
    bool IsInGameplay() const;
    bool IsInCharacterSelect() const { return m_menuState == MenuState::CharacterSelect; }
    void SetIsInCharacterSelect(bool value);
    bool IsInLauncherSelect() const { return m_menuState == MenuState::LauncherSelect; }
    void SetIsInLauncherSelect(bool value) { SetIsInState(MenuState::LauncherSelect, value); }
    bool IsInWorldSelect() const { return m_menuState == MenuState::WorldSelect; }
    void SetIsInWorldSelect(bool value);
    bool IsInChallengePrepare() const { return m_menuState == MenuState::ChallengePrepare; }
    void SetIsInChallengePrepare(bool value) { SetIsInState(MenuState::ChallengePrepare, value); }
    bool IsInStickerEditor() const { return m_menuState == MenuState::StickerEditor; }
    void SetIsInStickerEditor(bool value) { SetIsInState(MenuState::StickerEditor, value); }
    bool IsInBadgeSelect() const { return m_menuState == MenuState::BadgeSelector; }
    void SetIsInBadgeSelect(bool value);
    bool IsInHolidayMenu() const { return m_menuState == MenuState::HolidayMenu; }
    void SetIsInHolidayMenu(bool value);
    /// Opens the holiday calendar from a link of `source` ("Community"), which its own entrance analytics names.
    void OpenHolidayMenuFromLink(std::string_view source);
    bool IsInVantoHalloween() const { return m_menuState == MenuState::VantoHalloween; }
    void SetIsInVantoHalloween(bool value) { SetIsInState(MenuState::VantoHalloween, value); }
    bool IsInSettings() const { return m_menuState == MenuState::Settings; }
    void SetIsInSettings(bool value);
    bool IsPaused() const { return m_menuState == MenuState::Paused; }
    void SetIsPaused(bool value) { SetIsInState(MenuState::Paused, value); }
    bool IsDoingStartupOrTransitionOut() const;
    bool CanPause() const;
    bool CanQuit() const { return m_menuState == MenuState::WorldSelect; }
    void SnapOutOfWorldSelect();

    SettingsSubState settingsSubState() const { return m_settingsSubState; }
    bool IsSelectingLanguage() const { return m_settingsSubState == SettingsSubState::Language; }
    void SetIsSelectingLanguage(bool value);
    bool IsViewingCredits() const { return m_settingsSubState == SettingsSubState::Credits; }
    void SetIsViewingCredits(bool value);
    /// The settings screen's way out: a sub-page goes back to the main page, the main page leaves Settings.
    void ExitSettings();

    InGameMenuState inGameMenuState() const { return m_inGameMenuState; }
    void ShowInGameMenu(InGameMenuState stateToShow);
    void ExitInGameMenu() { m_inGameMenuState = InGameMenuState::None; }

    // Blend amounts: each follows its state from 0 to 1 and back at 2 a second of game clock.
    float startupCameraTransitionOutAmount = 0.0f;
    float characterSelectMenuAmount = 0.0f;
    float worldSelectMenuAmount = 0.0f;
    float challengePrepareMenuAmount = 0.0f;
    float stickerEditorMenuAmount = 0.0f;
    float badgeSelectMenuAmount = 0.0f;
    /// Rises 0 to 1 while Settings comes in, runs on 1 to 2 while it leaves, then rests at 0.
    float settingsMenuAmount = 0.0f;
    float holidayMenuAmount = 0.0f;
    float languageSettingsMenuAmount = 0.0f;
    float creditsSettingsMenuAmount = 0.0f;
    float launcherInAmount = 0.0f;
    float vantoHalloweenMenuAmount = 0.0f;
    float playerFadeAmount = 0.0f;  ///< The in-run overlay menu.

    float anySelectionMenuInAmount() const;
    float anySelectionMenuWithCharacterInAmount() const;
    float worldPreviewAmonut() const;
    float transitionBackTotal() const;
    /// 0 while the level is in place, 1 once it has flown back (the menus half in).
    float levelBackAmount() const;
    /// The scale of a button shown `inAmount` (0 hidden .. 1 in) of the way in, for anything that pops in and out
    /// like one; the plain amount without the buttons.
    engine::Vec3 GetScaleForInAmount(float inAmount) const;

    // The eases that the blends are read through; `t` is clamped into 0..1.
    /// Quartic ease-in-out through (0.5, 0.5).
    static float GetDistanceForTime(float t);
    /// t^4.
    static float GetDistanceForTimeHalf(float t);
    /// 1 - (1 - t)^4.
    static float GetDistanceForTimeHalfInverted(float t);

    // The run.

    /// The figure lifted its first foot of the run.
    void GameStarted();
    /// The player's figure fell and no revive comes by itself.
    void PlayerDied();
    /// Counts the game, once per run; a cancelled game (left through a menu) counts nothing.
    void GameEnded(bool canceledGames);
    /// The revive's rewind has finished.
    void Resurect();
    /// A new run in place, at the last checkpoint of the selected world. The scene is never reloaded.
    void ReloadScene();
    /// The developer's test challenge: a race against the player's own last run (or a scripted one), through the
    /// prepare screen. Nothing while one is already on its way in.
    void StartTestChallenge();
    void UpdateSpawnOffset();

    bool HasPlayerStartedStepping() const;
    bool HasPlayerDied() const { return playerHasDiedThisRound; }
    bool HasEndedGame() const { return m_hasEndedGame; }
    /// Deaths reported this run, revived ones included.
    int32_t DeathsThisRun() const { return deathsThisRun; }
    /// Revives that stood the player up again this run.
    int32_t RevivesThisRun() const { return revivesThisRun; }
    float timeSincePlayerLastDied() const;
    /// Since live play began; 0 until then.
    float unscaledTimeSinceReset() const;
    bool hasPassedTutorial() const;
    bool ShouldShowCountDownTimerThisGame() const;
    /// The three-two-one before a run is on screen.
    bool IsCountDownShowing() const;
    void HideCountDown();
    bool forceRecord() const;
    /// The sticker editor holds the figure's bodies still around the end of its clip, so that the loop closes.
    bool StickerEditorWantsKinematicBodies() const;
    /// The gameplay recorder is taking frames: the end-of-run menu leaves the world bright.
    bool IsRecordingGameplay() const;
    bool ShouldStopRecording() const;
    bool WasChallengeLoaded() const { return m_wasChallengeLoaded; }
    void SetWasChallengeLoaded(bool value) { m_wasChallengeLoaded = value; }
    bool IsChallengeLoaded() const { return m_isChallengeLoaded; }
    void SetIsChallengeLoaded(bool value) { m_isChallengeLoaded = value; }
    /// The run distance the loaded challenge starts from.
    int32_t ChallengeStartingDistance() const;
    /// The first opponent of the loaded challenge: its name (empty for none given) and whether it has set a score.
    /// False without one.
    bool FirstChallengeOpponent(std::string& username, bool& hasSetScore) const;
    int32_t numGamesSinceStartup() const { return m_numGamesSinceStartup; }
    void SetNumGamesSinceStartup(int32_t value) { m_numGamesSinceStartup = value; }
    int32_t numGamesSinceLoadedMode() const { return m_numGamesSinceLoadedMode; }
    void SetNumGamesSinceLoadedMode(int32_t value) { m_numGamesSinceLoadedMode = value; }
    int32_t distanceReachedAtStartScene() const { return m_distanceReachedAtStartScene; }
    float characterSpawnOffsetInChunk() const { return m_characterSpawnOffsetInChunk; }
    float unscaledTimeOfLevelLoad() const { return m_unscaledTimeOfLevelLoad; }
    PerGameStats& thisGame() { return m_thisGame; }

    // Run distances and world z, with the street built round `distanceReachedAtStartScene`.
    /// The run distance of the slab under world z `zPos`.
    int32_t GetDistanceForWorldPosition(float zPos) const;
    /// The world z at which run distance `distance` begins.
    float GetWorldFromDistance(int32_t distance) const;
    /// Where run distance `distanceReached` lies: in the ever-growing worlds the far edge of its crack on the main
    /// lane, once that is built; elsewhere `GetWorldFromDistance`.
    float GetWorldPositionForDistanceReached(int32_t distanceReached) const;

    // The time scale and the game clock.

    /// The game clock: unscaled seconds, slowed by the developer's slow motion.
    static float unscaledTime();
    /// This frame's unscaled delta, or inside a physics step the unscaled length of that step.
    static float unscaledDeltaTime();
    static void SetUnscaledDeltaTime(float value);
    static float debugTimeScale();
    /// The time scale this frame asks for; the frame applies it.
    float desiredTimeScale();
    /// The pure formula behind `desiredTimeScale`.
    static float ComputeTimeScale(const TimeScaleInputs& in);
    /// 0 for a moment after un-pausing, then up to 1 over 0.4 s.
    static float ResumeRamp(float now, float lastPausedAt);
    /// Full speed through the middle half of a rewind, a quarter at both ends.
    static float RewindFactor(float progress);
    float gameplayTimeScale() const;
    float slowdownEffectTimeScale();
    bool isDoingDeathSlowdown() const;
    void DoTimeSlowdown();
    void StopTime(float forSeconds);
    void DoSpeedup();
    float CheckSlowdownFromStretchedFeet() const { return 1.0f; }
    int32_t currentSpeedupIndex() const { return m_currentSpeedupIndex; }
    float lastPausedAtUnscaledTime() const { return m_lastPausedAtUnscaledTime; }
    void SetLastPausedAtUnscaledTime(float value) { m_lastPausedAtUnscaledTime = value; }

    // Coins and presents.

    static constexpr float presentTimeToFly = 0.75f;
    static constexpr float presentExtraTime = 0.5f;

    /// Credits valuePerCoin x count coins to the wallet now and launches count flying coins.
    void AddCollectedCoins(int32_t valuePerCoin, const engine::Vec3& position, const engine::Quat& rotation,
                           Coin::Destination destination, int32_t count, float timeDelayBetweenEachCoin, bool upOnly,
                           bool forwardsOnly);
    void AddCollectedCoin(const engine::Vec3& position, const engine::Quat& rotation, Coin::Destination destination,
                          int32_t count, float timeDelayBetweenEachCoin, bool upOnly, bool forwardsOnly,
                          int32_t coinValue);
    /// Credits exactly totalValue, in count coins and one more for the remainder.
    void AddCollectedCoinsMixed(int32_t totalValue, const engine::Vec3& position, const engine::Quat& rotation,
                                Coin::Destination destination, int32_t count, float timeDelayBetweenEachCoin,
                                bool upOnly, bool forwardsOnly);
    /// The value still in flight: counters show the wallet minus this.
    int32_t transientCollectedCoinValue() const;
    int32_t totalNumberOfTransientCollectedCoinEntities() const;
    bool areCoinsFinished() const { return m_areCoinsFinished; }
    const std::vector<CoinCollection>& coinCollections() const { return m_coinCollections; }
    /// Launches count presents; the mid-flight point of the first, or zero when none could fly.
    engine::Vec3 AddHolidayPresents(int32_t count, const engine::Vec3& pos, bool gotoPlayer, float timeToFly,
                                    float timeForSpawn);
    const std::vector<Present>& presentCollection() const { return m_presentCollection; }
    /// The glints behind the coins, live or spent: a ring of fixed size, so the newest takes the oldest's place.
    const std::vector<Sparkle>& sparkles() const { return m_sparkles; }
    /// Sparkles still showing.
    int32_t liveSparkleCount() const;
    void UpdateCoins();
    void UpdatePresents();

    // Camera values.

    float mainMenuCameraZOffset() const { return m_mainMenuCameraZOffset; }
    void SetMainMenuCameraZOffset(float value) { m_mainMenuCameraZOffset = value; }
    float desiredMainMenuCameraZOffset() const;
    /// Added to the main menu's view at the end of a fair run, to keep the figure clear of the end screen.
    engine::Vec3 ActivityEndViewShift() const;
    engine::Vec3 mainMenuCameraPosition() const;
    engine::Vec3 mainMenuCameraLookat() const;
    bool IsInStartupCamera() const { return m_IsInStartupCamera; }
    /// The sticker editor is more than half in, or the developer hides the background.
    bool DontDrawBackground() const;
    void SetIsInStartupCamera(bool value) { m_IsInStartupCamera = value; }

    // The camera director: where the main camera should be, what it looks at and how stiffly it follows, for every
    // menu state, the run and its deaths.

    /// A figure at `characterPos` seen by the world's gameplay camera `index`.
    engine::Vec3 GetGameplayCameraPosition(const engine::Vec3& characterPos, int32_t index) const;
    engine::Vec3 GetGameplayCameraLookat(const engine::Vec3& characterPos, int32_t index) const;
    /// The world's first two gameplay cameras blended by how far along the street the figure is.
    engine::Vec3 GetCurrentGameplayCameraPosition(const engine::Vec3& characterPos) const;
    engine::Vec3 GetCurrentGameplayCameraLookat(const engine::Vec3& characterPos) const;
    engine::Quat startupCameraRotation() const;
    /// 0 with the camera at the gameplay camera, 1 at the main-menu camera; unclamped, by x alone.
    float currentCameraLerpBetweenInGameAndMenu() const;
    /// The camera follower's target, asked once per sub-step of the follower; it may also set the follower's drag
    /// and acceleration.
    void DesiredCameraPositioning(LagToTransform& lagger, engine::Vec3& position, engine::Quat& rotation,
                                  float& fieldOfView, bool& instantThisFrame);
    /// After the follower has placed the camera: the interface in front of it follows and the sky stays round it.
    void CameraTransformUpdated();
    /// The title logo follower's target: in front of the start-up view, then at the start of the run, out of the
    /// way once the player walks (game_logo.cpp).
    void DesiredLogoPositioning(LagToTransform& lagger, engine::Vec3& position, engine::Quat& rotation,
                                float& fieldOfView, bool& instantThisFrame);
    /// After the logo follower has moved: the logo shrinks away as it rises out of its place.
    void LogoTransformUpdated();

    float defaultFieldOfView = 50.0f;  ///< Horizontal degrees.
    float cameraDistanceScale = 1.0f;
    float cameraDrag = 0.9f;
    float cameraAcceleration = 1.0f;
    engine::Quat gameplayRotationOffset = engine::math::Identity();
    engine::Vec3 preGameCameraPosition{0.0f};
    engine::Vec3 preGameCameraLookat{0.0f};
    /// The settings pages' view, along the street with the menu view: where the camera stands (times
    /// `cameraDistanceScale`) and its turn; it looks at the settings scenery's first child.
    engine::Vec3 settingsCameraPositionOffset{0.0f};
    engine::Quat settingsCameraRotationOffset = engine::math::Identity();
    /// The credits' view: the camera stands here instead and looks this much beyond the settings' point.
    engine::Vec3 creditsCameraPositionOffset{0.0f};
    engine::Vec3 creditsCameraLookatOffset{0.0f};
    engine::Vec3 startupCameraPosition{0.0f};
    engine::Vec3 startupCameraLookDir{-1.0f, 0.0f, 0.0f};
    engine::Quat startupCameraRotationOffset = engine::math::Identity();
    engine::Vec3 startupLogoScale{0.55f};
    float overridenMainMenuCameraZOffset = std::numeric_limits<float>::lowest();  ///< At or below -10: none.
    bool hasChosenCamera = false;
    DeathCamera deathCamera;
    float roadHeight = -0.16f;
    engine::Vec3 pauseMenuHeadCameraLookatOffset{0.0f};
    engine::Vec3 pauseMenuHeadCameraPositionOffset{0.0f, 0.0f, 2.0f};
    engine::Ref<LagToTransform> cameraMover;  ///< The main camera's follower.
    engine::Ref<LagToTransform> logoMover;    ///< The title logo's follower; optional.

    // Authored tuning read by others.

    engine::Curve backFootPickupCurve;  ///< The carried foot's lift against how far it has come.
    /// The walk's tuning, shared by every figure; made with the controller, never empty.
    std::unique_ptr<gameplay::MovementProperties> movementProperties;
    engine::Curve timeSlowdownCurve;  ///< Time scale over seconds since a death; its last value must be 1.
    std::vector<engine::Color> comboColorCycle;
    bool IsFirstPerson = false;
    ADPrefs adPrefs;
    /// The developer's chunk test: the level builds chunks runTestStartIndex to runTestEndIndex in turn.
    bool enableChunkTest = false;
    int32_t runTestStartIndex = 0;
    int32_t runTestEndIndex = 0;

    // Authored references the neighbours read.
    engine::Ref<MainButtons> mainButtons;
    engine::Ref<CharacterTurnTable> characterTurnTable;
    engine::Ref<WorldSelectMenu> worldSelectMenu;
    engine::Ref<CharacterLauncherMachine> launcherMachine;
    engine::Ref<BadgeSelectMenu> badgeSelectMenu;
    engine::Ref<StickerEditorMenu> stickerEditorMenu;
    engine::Ref<HolidayMenu> holidayMenu;
    /// The holiday calendar the edition set up, standing where the street's own calendar stood.
    void UseHolidayCalendar(engine::SceneObject* stuff, HolidayMenu* menu);
    engine::Ref<VantoHalloweenMenu> vantoHalloweenMenu;
    /// The Halloween event's menu, made when the event starts; shown while the menu state is the event's.
    void UseHalloweenMenu(engine::SceneObject* stuff, VantoHalloweenMenu* menu);
    engine::Ref<MissionDisplay> missionDisplay;
    engine::Ref<gameplay::Score> score;                ///< The run's score and its display.
    engine::Ref<gameplay::OtherPlayers> otherPlayers;  ///< Leaderboard players standing by the street.
    engine::Ref<engine::SceneObject> carsRoot;
    engine::Ref<engine::SceneObject> skySphere;
    engine::Ref<engine::SceneObject> rootTransform;
    engine::Ref<engine::SceneObject> coinMesh_PostLaunch;  ///< Anchor of the counter after a prize-machine launch.
    engine::Ref<engine::SceneObject> coinMesh_MainMenu;    ///< Anchor of the main coin counter.

    /// The engine's own analytics service: an event with named values.
    static void SendEngineAnalytics(const std::string& name,
                                    const std::vector<std::pair<std::string, std::string>>& data);
    /// Leaving for play with the street already in view: the machine and the claw stay away.
    bool TransitionWithWorldAlreadyIn() const { return transitionWithWorldAlreadyIn; }
    /// Moves the kept corpse, every slice of it, by `offset`.
    void MoveCorpseBy(const engine::Vec3& offset);

    // Made at creation.
    VantoControl* vantoControl = nullptr;
    VantoAdManager* vantoAdManager = nullptr;
    VantoCommunitySDKManager* vantoCommunitySDKManager = nullptr;

private:
    using AnalyticsData = std::vector<std::pair<std::string, std::string>>;

    int64_t openedOnFrame = 0;  ///< The engine's frame in which this scene was built.

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnAfterFrame() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // Creation (game.cpp).
    void CheckRequiredReferences() const;
    void WireCameraFollowers();
    void ChooseWorldAtStart();
    void PlaceLevelOrigin();
    void BuildLaunchGround();
    void ShowBuildVersion();
    void ApplyEditionTags();
    void CreateEditionObjects();
    void ListenToOutcomes();
    void ListenToSteps();
    void ListenToFallsAndRevives();

    // The frame, in named phases (game_frame.cpp).
    void BeginFrame();
    void UpdateServices();
    void UpdateWorldAndBlends();
    void UpdatePlayAndMenus();
    void EndFrame();
    /// True while the boot animation still waits to begin its exit.
    bool UpdateStartupCamera();
    void UpdateHalloweenRunText();
    void UpdateScreenChange();
    void PreloadNextDeathSting();
    void CheckLeaderboardSignin();
    void HideDeathBannerWhileWalking();
    void UpdateMixer();
    void UpdatePhysicsCollision();
    void RebuildTurntableGravity(float selectionBefore);
    void UpdateCorpseBodies(float selectionBefore);
    void UpdateLayerMatrix();
    void UpdateCorpseCollisions();
    void NoteLevelFullyBack();
    void UpdateCulling();
    void ApplyTimeScale();
    void UpdateLaunchGroundAndShaderGlobals();
    void UpdateCountDownTimer();

    // Input (game_input.cpp).
    void PressButtonChosenByKey();
    void TrackTouches();
    /// The remote control's frame: the focus moves, presses and backs out (remote-control mode only).
    void UpdateRemoteFocus();
    void ReadButtonForStep();
    void ResetInputsDownWhenNothingIsPressed();
    void HandleEscape();
    void HandleDeveloperKeys();
    void HandleLanguageAndCaptureKeys();
    void StartDeveloperRecording();
    void StartDeveloperPlayback();
    void RecordButtonForReplay();
    bool ReplayHoldsButton() const;

    // Menus (game_menus.cpp).
    MenuState StateToReturnTo(MenuState leaving) const;
    void PlayWhoosh(MenuState from, MenuState to);
    void LeavePrizeMachine(MenuState to);
    void EnterState(MenuState v, MenuState c);
    void EnterCharacterSelect(MenuState c);
    void EnterSettings();
    void EnterRunEndingMenu(MenuState v);
    void EnterWorldSelect();
    void MoveMenuBlends();
    void MoveLateBlends();
    void UpdateSettingsScenery();
    void UpdateSettingsCanvases();

    // The run (game_run.cpp).
    void BeginLivePlay();
    void PlaceEntranceProps();
    void RestartTutorialAfterDeath();
    void StoreTimedBest();
    void ChooseWorldForReload();
    engine::Vec3 ShiftForNewStartLine(const World* oldWorld, const World* newWorld, int32_t newBase);
    void MoveSceneryBy(const engine::Vec3& offset);
    void ResetEntrancesAfterReload(const engine::Vec3& offset);
    void TellServicesOfReload();

    // Clock (game_clock.cpp).
    static void ResetProgramClocks();
    void StoreClockBase();
    void UpdateFrameDeltaTime();
    void UpdatePhysicsStepDeltaTime();
    void UpdateDeveloperClock();

    // Coins (game_coins.cpp).
    void FlyCoin(Coin& coin, float age, float pulledIn, const engine::Vec3& target, float k, float dt);
    void SpawnSparkles(Coin& coin, float age, const engine::Vec3& at);
    void DrawCoin(const Coin& coin, engine::Mesh* mesh, float shrink);
    void SpawnSparkle(const engine::Vec3& at, float scale);
    void UpdateSparkles();
    void LaunchPresent(bool gotoPlayer, const engine::Vec3& pos, float timeToFly, float startTime);
    void LandPresent(const Present& present);

    // Camera (game_camera.cpp).
    /// One camera target as the director builds it up.
    struct CameraTarget {
        engine::Vec3 position{0.0f};
        engine::Vec3 lookat{0.0f};
        engine::Quat rotationOffset = engine::math::Identity();
        float fieldOfView = 50.0f;
        bool instant = false;
        bool hasFocus = false;
        engine::Vec3 focus{0.0f};  ///< A point to pull half-way to the middle of the view.
        float focusWeight = 0.0f;
    };
    void UpdateMainMenuCameraDepth();
    engine::Vec3 CameraCharacterPoint() const;
    void RunCameraTarget(LagToTransform& lagger, CameraTarget& target) const;
    void SettingsCameraTarget(CameraTarget& target) const;
    /// The view of the menu on show, where it has one of its own.
    void MenuCameraTarget(CameraTarget& target) const;
    void DeathCameraTarget(LagToTransform& lagger, CameraTarget& target) const;
    bool PauseCamera(engine::Vec3& position, engine::Quat& rotation, float& fieldOfView) const;
    static void PullTowardsFocus(const CameraTarget& target, const engine::Quat& rotation, engine::Vec3& position);

    // What the controller asks of the player's figure, the score, the challenges and the lanes (game_player.cpp).
    bool PlayerExists() const;
    bool PlayerHasStartedStepping() const;
    bool PlayerHasFallenOver() const;
    bool PlayerIsReversingDeath() const;
    float PlayerRewindProgress() const;
    bool PlayerDiedByStretch() const;
    bool PlayerDiedByMenuSwap() const;
    float PlayerUnscaledTimeOfDeath() const;
    float PlayerUnscaledTimeSinceDeath() const;
    void PlayerFallsOverByMenuSwap();
    void PlayerFallsOverByStretch();
    /// The developer panel's actions, handed to it, and the panel itself in a developer's build.
    void WireDeveloperPanel();
    void PlayerFallsOverForActivity();
    engine::Vec3 PlayerPelvisCenter() const;
    engine::Vec3 PlayerBellyCenter() const;
    void SetCorpseBodiesKinematic(bool kinematic);
    int32_t RunScore() const;
    int32_t RunEffectiveScore() const;
    float RunTotalGameTime() const;
    void MarkScoreAsNewBest();
    void UpdateBestScoreText();
    void AddScoreStep();
    void ResetScoreCounter();
    void InitialiseChallenges();
    void UpdateChallenges();
    void ChallengesGameStarted();
    void ChallengesGameEnded(bool canceledGames);
    void ChallengesBeforeReload();
    void ChallengesSetSessionPaused(bool paused);
    bool ChallengeWantsGamePaused() const;
    bool ChallengeIsValid() const;
    WorldType ChallengeWorld() const;

    bool OpponentsOverrideMainMenuDepth(float& depth) const;
    void RefreshNearbyScoreShare();
    void ResetLanes();
    /// The far edge of the main lane's crack at run distance `distance`; false while it is not built.
    bool FindCheckpointCrackEdge(int32_t distance, float& maxPos) const;
    void MoveBystandersBy(const engine::Vec3& offset);
    void ResetCheckpoints();

public:
    /// The main player's lane; nullptr while the level has none.
    gameplay::Ground* mainPlayerGround() const;
    /// The lane of challenge opponent `index` (from 0), made on first use; nullptr for a negative index or while
    /// the level has no lanes.
    gameplay::Ground* opponentPlayerGround(int32_t index) const;
    /// The banner shown after a fall or at a finish; nullptr without one.
    engine::SceneObject* deathBanner() const { return youDied.Get(); }
    /// Every chunk of the street around the player is built for the current world.
    bool AllChunksAreLoaded() const;

private:
    // What the controller asks of the level, music, followers, lighting and recorder (game_level.cpp).
    void ResetLevel(int32_t newBase, bool forceRebuild);
    bool CarShouldLeaveForSettings(engine::SceneObject& car) const;
    void ResetObstacles(const engine::Vec3& offset);
    void PlaySpeedupSound(int32_t level, float volume);
    void UpdateMusic();
    void SnapCameraFollowers();
    void JumpCameraFollowerForFrames(int32_t frames);
    void OffsetLighting(const engine::Vec3& offset);
    void UpdatePositionInFrontOfCameraComponents();
    bool HasGameplayRecorder() const;
    void ResetGameplayRecorder();
    bool StickerEditorWantsRecording() const;

    // Engine modules still to come, one small function each (game_engine.cpp).
    static void SetPhysicsGravity(const engine::Vec3& gravity);
    static void SetLayerCollision(int32_t a, int32_t b, bool collide);
    static void AddLaunchGroundCollider(engine::SceneObject& ground, const engine::Vec3& centre);
    static void SetShaderGlobal(const char* name, const engine::Vec4& value);
    static void SetMainCameraCulling(uint32_t removeMask, uint32_t addMask);
    static void SetTargetFrameRate(int32_t framesPerSecond);
    static void SetQualityLevel(int32_t level);
    static int32_t QualityLevel();
    static float ScreenAspect();
    static void SaveScreenshot();
    bool BootAnimationIsPlaying() const;
    void PlayBootAnimationExit();
    bool SampleCountDown(float t);
    static bool KeyWentDown(engine::Key key);
    static bool KeyHeld(engine::Key key);
    static bool LeftShiftHeld();
    static bool BackslashWentDown();
    static bool AnyPointerDown();
    static bool DeveloperKeysOn();
    void ReadFingers(std::vector<Finger>& fingers) const;

    // State, by job. Authored references come first.
    engine::Ref<engine::SceneObject> preGamePlatform;
    engine::Ref<engine::SceneObject> youDied;
    engine::Ref<engine::SceneObject> inputBlocker;
    engine::Ref<FontRenderer> buildVersion;
    engine::Ref<engine::SceneObject> halloweenRunText;
    engine::Ref<engine::SceneObject> speedUpTextAnimator;
    engine::Ref<engine::SceneObject> bootupAnimation;     ///< Optional; has a child "Icon".
    engine::Ref<engine::SceneObject> countdownAnimation;  ///< Optional.
    engine::Ref<engine::SceneObject> settingsStuff;
    engine::Ref<engine::SceneObject> holidayStuff;
    engine::Ref<engine::SceneObject> vantoHalloweenStuff;  ///< Optional.
    engine::Ref<engine::SceneObject> settingsMenuCanvas;
    engine::Ref<engine::SceneObject> settingsLanguageCanvas;
    engine::Ref<engine::SceneObject> settingsCreditsBack;
    engine::Ref<engine::SceneObject> settingsCreditsNames;
    engine::Ref<engine::SceneObject> settingsCreditsStuff;
    engine::Template* scorePopupPrefab = nullptr;
    engine::Template* sparklePoolable = nullptr;
    RandomSoundCollection* coinsGetSound = nullptr;
    RandomSoundCollection* coinsReachedDestinationSound = nullptr;
    RandomSoundCollection* deathStingers = nullptr;

    // Menus.
    MenuState m_menuState = MenuState::Gameplay;
    MenuState m_previousMenuState = MenuState::Gameplay;
    MenuState m_previousPreviousMenuState = MenuState::Gameplay;
    SettingsSubState m_settingsSubState = SettingsSubState::Main;
    InGameMenuState m_inGameMenuState = InGameMenuState::None;
    bool transitionWithWorldAlreadyIn = false;

    // The run.
    WorldType m_currentWorldType{};  ///< City until the world is chosen at creation.
    int32_t m_distanceReachedAtStartScene = 0;
    float m_characterSpawnOffsetInChunk = 0.0f;
    bool hasFoundCorrectSpawnPos = false;
    bool playerHasDiedThisRound = false;
    bool m_hasEndedGame = false;
    int32_t deathsThisRun = 0;
    int32_t revivesThisRun = 0;
    float playerLastDiedAtTime = -100.0f;
    float stopRecordingAtTime = 2.0f;
    float unscaledTimeOfReset = std::numeric_limits<float>::max();  ///< The largest float: live play not begun.
    float m_unscaledTimeOfLevelLoad = 0.0f;
    bool m_wasChallengeLoaded = false;
    bool m_isChallengeLoaded = false;
    int32_t m_numGamesSinceStartup = 0;
    int32_t m_numGamesSinceLoadedMode = 0;
    PerGameStats m_thisGame;
    bool wasLevelFullyBackLastFrame = true;
    bool checkEnterWorldSpawns = false;
    bool hasShownHalloweenRunText = false;

    // Clock and speed.
    float m_lastPausedAtUnscaledTime = 0.0f;
    float timeSlowdownStartingAtTime = -1.0f;
    float stopTimeUntil = -1.0f;
    float slowdownFromLegStretch = 1.0f;
    int32_t m_currentSpeedupIndex = 0;
    float speedupSoundVolume = 0.25f;

    // Coins and presents.
    std::vector<CoinCollection> m_coinCollections;
    std::vector<Present> m_presentCollection;
    std::vector<Sparkle> m_sparkles;
    size_t m_nextSparkle = 0;
    bool m_areCoinsFinished = true;

    // Input and the developer's replay.
    std::vector<int32_t> m_touchesInUse;
    std::vector<Finger> fingersThisFrame;  ///< Reused every frame.
    int64_t touchesTrackedOnFrame = -1;    ///< The engine's frame count.
    int32_t inputsDown = 0;
    bool forcedInputHeld = false;
    bool m_buttonHeldThisStep = false;
    bool m_escapePressed = false;
    engine::Ref<MeshButton> activateButtonNextUpdate;
    int32_t recordedFromDistanceReached = -1;
    int32_t startedInputRecordingAtFixedFrame = 0;
    int32_t startedInputPlaybackAtFixedFrame = 0;
    std::vector<bool> recordedInputFrames;
    bool developerForcesRecording = false;  ///< D is held.

    // The frame.
    int32_t m_frames = 0;
    int32_t m_fixedFrameCount = 1;
    int32_t bootAnimationsPlayed = 0;
    bool playerWasCollidingWithOtherLayers = false;
    int32_t m_lastPausedApplicationOnFrame = 0;
    bool m_useLowResShadows = false;
    engine::Vec3 gravity{0.0f, -1.0f, 0.0f};  ///< Direction; times 9.81 every frame.
    std::array<engine::Collider*, 128> nonAllocColliderResults{};
    std::unique_ptr<engine::RenderTexture> m_cuttoutMaskTexture;
    std::unique_ptr<Outcomes> m_outcomes;
    /// The remote control's focus; only in the remote-control mode.
    std::unique_ptr<TVOSInputModule> m_remote;
    gameplay::ActivityCourse* m_activityCourse = nullptr;
    engine::Ref<engine::SceneObject> launchModeGround;

    // Camera.
    float m_mainMenuCameraZOffset = 0.0f;
    bool m_IsInStartupCamera = true;

    // Shared by the class, started with the one controller.
    static float blockInputUntilTime;
};
