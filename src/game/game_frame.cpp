// The frame driver: every frame, every physics step and after every frame, in a fixed order.

#include <cmath>

#include "collection/achievements.h"
#include "collection/character_launcher_machine.h"
#include "collection/character_turn_table.h"
#include "collection/leaderboards.h"
#include "collection/mission_display.h"
#include "engine/scene/time.h"
#include "events/vanto_activity_control.h"
#include "events/vanto_control.h"
#include "events/wendle_ads.h"
#include "foundation/inventory.h"
#include "foundation/layers.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/scene_render.h"
#include "presentation/sound/sound_collection.h"
#include "publisher/launch/vanto_launch.h"
#include "ui/main_buttons.h"
#include "ui/screen_change_reciever.h"
#include "ui/text/pcf_font.h"
#include "ui/world_select_menu.h"

namespace {

// The gravity field is multiplied by this on its way to the physics world, so it is held in
// multiples of 9.81: a length of 1 gives 9.81 and a length of 2 gives 19.62.
constexpr float kGravity = 9.81f;
constexpr int32_t kBootAnimationWaitFrames = 20;
constexpr float kSignInDelayAfterDeath = 2.0f;
constexpr float kCountDownLength = 5.0f;
// The turntable's figures sway as the menus slide past them.
constexpr float kMenuSlideSway = 50.0f;
// Scales the world menu's carousel velocity, so a velocity of 0.02 adds 30 to the sideways pull.
constexpr float kCarouselSway = 1500.0f;
constexpr float kBlendChangeThreshold = 0.001f;
// A jump, not the end of the slope: at 0.5 back the shader gets -25, just short of 1 it gets
// nearly -50, and at 1 it gets -5000.
constexpr float kFlybackFullyBack = -5000.0f;
constexpr float kFlybackPerAmount = -50.0f;

constexpr int32_t kLayerCount = 32;

// UpdateCulling rewrites only the bits of these two masks; a layer in neither keeps whatever the
// main camera already had.
constexpr uint32_t kLevelLayers = Layers::UI_World3D.Mask() | Layers::PlayerChaser.Mask() |
                                  Layers::PlayerOpponent.Mask() | Layers::PlayerBystander.Mask() |
                                  Layers::World.Mask() | Layers::Cuttable.Mask() | Layers::Car_Wheel.Mask() |
                                  Layers::Ground.Mask() | Layers::Car.Mask();
constexpr uint32_t kBaseLayers = Layers::Default.Mask() | Layers::SkySphere.Mask();

}  // namespace

// The order matters. The world stage moves the menu blends that the later stages read, and Escape
// is handled last, after this frame's time scale has been set.
void Game::OnFrame() {
    BeginFrame();
    UpdateServices();
    UpdateWorldAndBlends();
    UpdatePlayAndMenus();
    EndFrame();
}

// The queued button is pressed before the remote is stepped, so a button queued by
// ActivateButtonNextUpdate later in a frame is pressed at the start of the next one.
void Game::BeginFrame() {
    UpdateQualityLevel();
    PressButtonChosenByKey();
    UpdateRemoteFocus();
    // For a frame without a physics step: a finger that touched down in it still counts.
    TrackTouches();
    ResetInputsDownWhenNothingIsPressed();
}

void Game::UpdateServices() {
    Inventory::Update();
    UpdateChallenges();
    // True only while the boot picture is held for the first frames; the music is not updated
    // until that ends.
    bool bootWaiting = UpdateStartupCamera();
    if (!bootWaiting) UpdateMusic();
    UpdateDeveloperClock();
    HandleDeveloperKeys();
    UpdateHalloweenRunText();
    HandleLanguageAndCaptureKeys();
    UpdateFrameDeltaTime();
    UpdateScreenChange();
    Leaderboards::Update();
    Achievements::Instance().CheckAchievements();
    PreloadNextDeathSting();
    StoreClockBase();
    RestartTutorialAfterDeath();
    CheckLeaderboardSignin();
    HideDeathBannerWhileWalking();
    UpdateMixer();
}

void Game::UpdateWorldAndBlends() {
    // Moves the menu blends as well as the collision rules, so it comes before the steps that
    // compare or draw by those blends.
    UpdatePhysicsCollision();
    NoteLevelFullyBack();
    BeginLivePlay();
    UpdateSpawnOffset();
    PlaceEntranceProps();
    MoveLateBlends();
    UpdateCulling();
    UpdateSettingsScenery();
    // Also advances m_frames. UpdatePhysicsCollision must run before it, since its one-time setup
    // looks for m_frames still being 0.
    ApplyTimeScale();
    UpdateMainMenuCameraDepth();
}

void Game::UpdatePlayAndMenus() {
    if (characterTurnTable) characterTurnTable->UpdateTurntable();
    if (mainButtons) mainButtons->UpdateUnscaled();
    if (worldSelectMenu)
        worldSelectMenu->UpdateMenu(vantoControl && vantoControl->isActiveActivity && !vantoControl->isAfterActivity(),
                                    characterTurnTable ? characterTurnTable->arrowScale() : 1.0f);
    if (worldSelectMenu) {
        VantoActivityControl& activity = VantoActivityControl::Instance();
        activity.RefreshCostumesButton();
        activity.RefreshActivityCooldownTime();
    }
    UpdateLaunchGroundAndShaderGlobals();
    PCFFont::Instance().Update();
    UpdateCoins();
    UpdatePresents();
}

void Game::EndFrame() {
    UpdateCountDownTimer();
    HandleEscape();
    // Comes after HandleEscape, so a pause opened in the same frame as a death does not survive,
    // and before the next line, so such a pause is not noted as the last paused time.
    if (playerHasDiedThisRound) SetIsInState(MenuState::Paused, false);
    if (IsPaused()) m_lastPausedAtUnscaledTime = unscaledTime();
    WendleAds::Update();
}

// The controller is the scene's first object, so its step comes before the figures' steps, which are handed the
// button read here.
void Game::OnPhysicsStep() {
    // Counted before the button is read, because ReplayHoldsButton turns this count into an index
    // into the recorded steps.
    ++m_fixedFrameCount;
    ReadButtonForStep();
    // Stores the value just read, so it must follow ReadButtonForStep; the other way round it
    // would record the previous step's button.
    RecordButtonForReplay();
    UpdatePhysicsStepDeltaTime();
    World* world = World::Instance();
    if (!world || !world->isActivityWorldType(WorldType::AllWorlds)) return;
    if (vantoControl) vantoControl->RefreshSpotLight();
    VantoActivityControl& activity = VantoActivityControl::Instance();
    activity.cheackDied();
    // cheackDied has to run first, as playerDied is read here. Once the game has counted the
    // death, playerHasDiedThisRound keeps the fall and the revive menu from being started again.
    if (activity.playerDied && !activity.isGameOver && IsInGameplay() && !playerHasDiedThisRound) {
        PlayerFallsOverForActivity();
        activity.showReviveMenu(true);
    }
}

void Game::OnAfterFrame() { SceneRender::CaptureParticles(); }

void Game::PreloadNextDeathSting() { RandomSoundCollectionHelper::PreloadNextClip(deathStingers); }

// Runs in three stages: hold until frame 20, start the exit, then on later frames wait for the
// exit to stop or the object to be switched off. Only the first stage returns true. With no boot
// object the startup camera ends at once.
bool Game::UpdateStartupCamera() {
    if (bootupAnimation) {
        if (bootAnimationsPlayed == 0) {
            if (engine::Time::frameCount < kBootAnimationWaitFrames) return true;
            PlayBootAnimationExit();
            bootAnimationsPlayed = 1;
        } else if (!(BootAnimationIsPlaying() && bootupAnimation->ActiveSelf())) {
            Utils::DestroyObject(bootupAnimation.Get(), true);
            // Cleared here so that the check below ends the startup camera in this same frame.
            bootupAnimation.Reset();
        }
    }
    if (!bootupAnimation) m_IsInStartupCamera = false;
    return false;
}

// The choice to show the text is made once a run, on the first unpaused frame of walking in the
// Halloween world. Pausing hides the text, and it does not come back in that run because the flag
// stays set.
void Game::UpdateHalloweenRunText() {
    if (!halloweenRunText) return;
    World* world = World::Instance();
    if (HasPlayerStartedStepping() && !hasShownHalloweenRunText && m_currentWorldType == WorldType::Halloween &&
        !IsPaused()) {
        // Set before the distance is tested, so a run that begins at or below one checkpoint
        // length does not show the text when it passes that length later.
        hasShownHalloweenRunText = true;
        bool far = world && world->DistanceReached && world->DistanceReached->Value() > world->checkpointLength;
        if (far && !(missionDisplay && missionDisplay->IsOnScreen())) halloweenRunText->SetActive(true);
    } else if (IsPaused()) {
        halloweenRunText->SetActive(false);
    } else if (!HasPlayerStartedStepping()) {
        hasShownHalloweenRunText = false;
    }
}

void Game::UpdateScreenChange() {
    if (ScreenChangeReciever::Update()) SnapCameraFollowers();
}

// Permits the login view only at a quiet moment: before the first step, or more than two seconds
// after a death. A sign-in already tried ends the matter.
void Game::CheckLeaderboardSignin() {
    if (!hasPassedTutorial() || IsDoingStartupOrTransitionOut()) return;
    if (Inventory::Instance().HasTriedSignIn->Value() != 0) return;
    bool diedAWhileAgo = playerHasDiedThisRound && timeSincePlayerLastDied() > kSignInDelayAfterDeath;
    if (diedAWhileAgo || !HasPlayerStartedStepping()) Leaderboards::PermitLoginView();
}

void Game::HideDeathBannerWhileWalking() {
    if (HasPlayerStartedStepping() && PlayerExists() && !PlayerHasFallenOver() && youDied) youDied->SetActive(false);
}

void Game::UpdateMixer() {
    bool paused = ChallengeWantsGamePaused();
    bool advert = (mainButtons && mainButtons->shouldMuteSoundForAd()) || VantoLaunch::IsAudioAdvertPlaying();
    // An advert raises only the first flag, while a pause asked for by a challenge raises both.
    GlobalReferences::Instance()->UpdateMixerVolumes(paused || advert, paused);
}

void Game::UpdatePhysicsCollision() {
    SetPhysicsGravity(gravity * kGravity);
    // Taken before MoveMenuBlends, so that the two calls given it can tell whether the menus moved
    // in this frame, and which way.
    float selectionBefore = anySelectionMenuInAmount();
    MoveMenuBlends();
    if (transitionBackTotal() == 0.0f) transitionWithWorldAlreadyIn = false;
    RebuildTurntableGravity(selectionBefore);
    UpdateCorpseBodies(selectionBefore);
    UpdateLayerMatrix();
    // Tested after UpdateLayerMatrix, which may just have switched the platform on; it is then
    // placed in the same frame. After a death it stands 2 units past the menu camera's look-at
    // point in z.
    if (preGamePlatform && preGamePlatform->ActiveSelf()) {
        engine::Vec3 p = preGamePlatform->LocalPosition();
        p.z = playerHasDiedThisRound ? mainMenuCameraLookat().z + 2.0f : 0.0f;
        preGamePlatform->SetLocalPosition(p);
    }
    UpdateCorpseCollisions();
}

void Game::RebuildTurntableGravity(float selectionBefore) {
    if (!characterTurnTable) return;
    float now = anySelectionMenuInAmount();
    engine::Vec3 g{0.0f};
    if (std::fabs(now - selectionBefore) > kBlendChangeThreshold)
        g.x = now > selectionBefore ? -kMenuSlideSway : kMenuSlideSway;
    if (worldSelectMenu) g.x += worldSelectMenu->velocity * kCarouselSway;
    characterTurnTable->gravity = g;
}

void Game::UpdateCorpseBodies(float selectionBefore) {
    bool wasIn = selectionBefore > 0.0f;
    // Only leaving or reaching 0 counts: 0 to 0.1 makes the bodies kinematic, 0.1 to 0.4 changes
    // nothing, and 0.1 to 0 frees them.
    bool isIn = anySelectionMenuInAmount() > 0.0f;
    // A corpse lying under a menu would be knocked about by the scenery sliding over it.
    if (wasIn != isIn) SetCorpseBodiesKinematic(isIn);
}

void Game::UpdateLayerMatrix() {
    // Exactly 0 is required, so the figure loses the street as soon as the level starts to move
    // back.
    bool levelIn = levelBackAmount() == 0.0f;
    // The matrix is rewritten only on a change; the first frame forces it, whatever the remembered
    // flag says.
    if (levelIn != playerWasCollidingWithOtherLayers || m_frames == 0) {
        // With the level flown back the figure stands on the pre-game platform and touches nothing of the street.
        for (int32_t layer = 0; layer < kLayerCount; ++layer) {
            if (layer == Layers::Player) continue;
            bool street = layer == Layers::Ground || layer == Layers::Car || layer == Layers::PlayerChaser;
            SetLayerCollision(layer, Layers::Player, layer != Layers::PlayerCorpse && levelIn && street);
        }
        playerWasCollidingWithOtherLayers = levelIn;
        if (preGamePlatform) preGamePlatform->SetActive(!levelIn);
    }
    if (m_frames == 0) {
        // Must follow the loop, which skips the player's own pair and may just have turned the
        // chaser's off. The chaser's setting here holds until the level next changes and the loop
        // runs again.
        SetLayerCollision(Layers::Player, Layers::Player, true);
        SetLayerCollision(Layers::PlayerChaser, Layers::Player, true);
    }
}

void Game::UpdateCorpseCollisions() {
    // While the prize machine is at least half in, the corpse lies only on the default layer and other corpses.
    bool machineIn = launcherInAmount >= 0.5f;
    for (int32_t layer = 0; layer < kLayerCount; ++layer) {
        // These pairs are left alone. Without the skip, the player's pair, which UpdateLayerMatrix
        // turns off, would be turned on again here every frame.
        if (layer == Layers::Player || layer == Layers::Car_Wheel || layer == Layers::PlayerOpponent) continue;
        bool ignore = machineIn && layer != Layers::PlayerCorpse && layer != Layers::Default;
        SetLayerCollision(layer, Layers::PlayerCorpse, !ignore);
    }
}

// Acts on the change only: going from 1 to 0.98 asks for the entry spawns to be checked, while
// arriving at 1 is merely remembered.
void Game::NoteLevelFullyBack() {
    bool fullyBack = levelBackAmount() == 1.0f;
    if (fullyBack == wasLevelFullyBackLastFrame) return;
    wasLevelFullyBackLastFrame = fullyBack;
    if (!fullyBack) checkEnterWorldSpawns = true;
}

void Game::UpdateCulling() {
    bool background = !DontDrawBackground();
    uint32_t add = 0;
    // Stops just short of 1, so the level is already hidden for the last sliver of its way back.
    if (levelBackAmount() < 0.999f && background) add |= kLevelLayers;
    if (background) add |= kBaseLayers;
    SetMainCameraCulling(kLevelLayers | kBaseLayers, add);
}

void Game::ApplyTimeScale() {
    ++m_frames;
    // Recovers by 2 a second up to 1, so from 0 it takes half a second. Unscaled time keeps the
    // slowdown from stretching its own recovery.
    slowdownFromLegStretch = std::fmin(1.0f, slowdownFromLegStretch + 2.0f * unscaledDeltaTime());
    engine::Time::timeScale = desiredTimeScale();
}

void Game::UpdateLaunchGroundAndShaderGlobals() {
    if (launchModeGround) {
        launchModeGround->SetActive(launcherInAmount > 0.5f);
        engine::Vec3 machine = launcherMachine ? launcherMachine->Owner().Position() : engine::Vec3(0.0f);
        // With a roadHeight of 2 the ground lies 2.0625 above the machine when the level is in,
        // 1.0625 at half back and 0.0625 when fully back.
        float height = (1.0f - levelBackAmount()) * roadHeight + 0.0625f;
        launchModeGround->SetPosition(machine + engine::math::kUp * height);
    }
    float back = levelBackAmount();
    SetShaderGlobal("_FlybackAmount", {back >= 1.0f ? kFlybackFullyBack : kFlybackPerAmount * back, 0, 0, 0});
    float a = aspectRatio();
    // Neither side drops below 1: an aspect of 1.6 gives (1.6, 1) and an aspect of 0.5 gives (1,
    // 2).
    SetShaderGlobal("_ScreenRatio", a > 1.0f ? engine::Vec4(a, 1, 1, 1) : engine::Vec4(1, 1.0f / a, 1, 1));
}

void Game::UpdateCountDownTimer() {
    if (!countdownAnimation || !countdownAnimation->ActiveSelf()) return;
    // Driven by the game clock, not by the animation's own time, so that pausing ends it.
    float t = unscaledTimeSinceReset();
    // SampleCountDown stands last because it fires the clip's events; when the time is up, or on a
    // death or pause, it is not called. It also ends the countdown when the clip is absent or has
    // run out.
    if (t > kCountDownLength || playerHasDiedThisRound || IsPaused() || !SampleCountDown(t))
        countdownAnimation->SetActive(false);
}
