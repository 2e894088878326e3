// The one button, the Escape key and the developer keys.

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/scene/time.h"
#include "foundation/debug_options.h"
#include "foundation/inventory.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/challenges.h"
#include "presentation/camera/scene_render.h"
#include "ui/mesh_button.h"
#include "ui/text/translations.h"
#include "ui/tvos_input_module.h"

namespace {

// The button is dead for the first frames, while the scene settles and a press that opened the game lets go.
constexpr int32_t kDeadFrames = 4;
constexpr int32_t kFollowerJumpFrames = 2;

}  // namespace

void Game::PressButtonChosenByKey() {
    MeshButton* button = activateButtonNextUpdate.Get();
    activateButtonNextUpdate.Reset();
    if (button) button->OnPressed();
}

void Game::ActivateButtonNextUpdate(MeshButton* button) { activateButtonNextUpdate = button; }

void Game::UpdateRemoteFocus() {
    if (!m_remote) return;
    RemoteFrame frame;
    frame.dt = unscaledDeltaTime();
    frame.now = unscaledTime();
    // In a run Space walks the figure; only with a menu in front is it the remote's select button.
    frame.canPause = CanPause();
    frame.selectHeld = !frame.canPause && !IsInGameplay() && KeyHeld(engine::Key::Space) && !LeftShiftHeld();
    // Escape keeps the game's own back rule, which every screen's back button answers already.
    frame.cancelPressed = false;
    frame.playPressed = KeyWentDown(engine::Key::Enter);
    frame.steps = {(KeyWentDown(engine::Key::Right) ? 1.0f : 0.0f) - (KeyWentDown(engine::Key::Left) ? 1.0f : 0.0f),
                   (KeyWentDown(engine::Key::Up) ? 1.0f : 0.0f) - (KeyWentDown(engine::Key::Down) ? 1.0f : 0.0f)};
    frame.inputBlocked = BlockInput();
    m_remote->Step(frame);
}

// The fingers change only with the frame's input, so they are judged once a frame: by its first physics step, or by
// the frame itself when it has none.
void Game::TrackTouches() {
    if (touchesTrackedOnFrame == engine::Time::frameCount) return;
    touchesTrackedOnFrame = engine::Time::frameCount;
    ReadFingers(fingersThisFrame);
    TrackFingers(fingersThisFrame);
}

// Keys, the mouse and fingers all come in with the frame's input, before its physics steps, so each step reads
// them afresh: a finger reaches the figure on the same step as Space would.
void Game::ReadButtonForStep() {
    TrackTouches();
    m_buttonHeldThisStep = IsInputHeld();
}

void Game::TrackFingers(const std::vector<Finger>& fingers) {
    // A finger counts only if it touched down off the interface; sliding off a button later does not make it one.
    for (const Finger& f : fingers)
        if (f.began && !f.overInterface &&
            std::find(m_touchesInUse.begin(), m_touchesInUse.end(), f.id) == m_touchesInUse.end())
            m_touchesInUse.push_back(f.id);
    for (size_t i = m_touchesInUse.size(); i-- > 0;) {
        int32_t id = m_touchesInUse[i];
        bool stillDown =
            std::any_of(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.id == id && f.down; });
        if (!stillDown) m_touchesInUse.erase(m_touchesInUse.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Game::ResetInputsDownWhenNothingIsPressed() {
    if (!AnyPointerDown()) inputsDown = 0;
}

void Game::InputUp() {
    --inputsDown;
    if (!AnyPointerDown()) inputsDown = 0;
}

void Game::DisableInputForTime(float forTime) {
    if (forTime > 0.0f) blockInputUntilTime = std::max(blockInputUntilTime, unscaledTime() + forTime);
}

bool Game::BlockInput() { return unscaledTime() < blockInputUntilTime; }

bool Game::DevicesHoldButton(const ButtonDevices& devices) {
    if (devices.fingersHeld) return true;
    return !devices.leftShift && devices.space;
}

bool Game::IsInputHeld() const {
    if (m_inGameMenuState != InGameMenuState::None) return false;
    if (BlockInput()) return false;
    if (ReplayHoldsButton()) return true;
    if (m_frames < kDeadFrames) return false;
    if (DebugOptions::IsPanelShowing()) return false;
    ButtonDevices devices;
    devices.fingersHeld = !m_touchesInUse.empty() || forcedInputHeld;
    devices.space = KeyHeld(engine::Key::Space);
    devices.leftShift = LeftShiftHeld();
    return DevicesHoldButton(devices);
}

void Game::HandleEscape() {
    m_escapePressed = false;
    if (KeyWentDown(engine::Key::Escape)) OnEscapeKey();
}

void Game::OnEscapeKey() {
    if (BlockInput()) return;
    if (DebugOptions::IsPanelShowing())
        DebugOptions::HidePanel();
    else if (IsPaused())
        SetIsInState(MenuState::Paused, false);
    else if (CanPause())
        SetIsInState(MenuState::Paused, true);
    else if (IsInWorldSelect())
        Quit();
    else
        m_escapePressed = true;
}

void Game::HandleDeveloperKeys() {
    if (!DeveloperKeysOn()) return;
    if (KeyWentDown(engine::Key::K)) SaveScreenshot();
    if (BackslashWentDown()) stopTime = !stopTime;
    developerForcesRecording = KeyHeld(engine::Key::D);
    if (KeyWentDown(engine::Key::R)) StartDeveloperRecording();
    if (KeyWentDown(engine::Key::P) && recordedFromDistanceReached >= 0) StartDeveloperPlayback();
    // The characters' screen, until the menus have a button for it.
    if (KeyWentDown(engine::Key::C)) SetIsInCharacterSelect(!IsInCharacterSelect());
    // T: a challenge against the player's own last run, through the prepare screen, the reload and the entry (G is
    // the developer panel's).
    if (KeyWentDown(engine::Key::T)) StartTestChallenge();
}

void Game::StartTestChallenge() {
    if (IsInChallengePrepare() || gameplay::WendleChallenges::isWaitingToEnter()) return;
    gameplay::WendleChallenges::DebugTestChallenge();
}

void Game::HandleLanguageAndCaptureKeys() {
    SceneRender::SetCaptureFlag(false);
    if (!DeveloperKeysOn()) return;
    if (KeyWentDown(engine::Key::L)) Translations::CycleLanguage();
    if (KeyWentDown(engine::Key::O)) SceneRender::SetCaptureFlag(true);
}

void Game::StartDeveloperRecording() {
    if (PlayerExists()) PlayerFallsOverByStretch();
    ReloadScene();
    recordedInputFrames.clear();
    recordedFromDistanceReached = m_distanceReachedAtStartScene;
    startedInputRecordingAtFixedFrame = m_fixedFrameCount;
    JumpCameraFollowerForFrames(kFollowerJumpFrames);
}

void Game::StartDeveloperPlayback() {
    World* world = World::Instance();
    InventoryItem* distance = world ? world->DistanceReached : nullptr;
    int32_t chunk = LengthPerChunk();
    // A world without a chunk length keeps everything in one chunk.
    auto chunkOf = [chunk](int32_t d) { return chunk != 0 ? d / chunk : 0; };
    bool elsewhere = distance && chunkOf(recordedFromDistanceReached) != chunkOf(distance->Value());
    if (HasPlayerStartedStepping() || elsewhere) {
        if (PlayerExists()) PlayerFallsOverByStretch();
        if (distance) distance->SetValue(recordedFromDistanceReached);
        ReloadScene();
        hasChosenCamera = true;
        JumpCameraFollowerForFrames(kFollowerJumpFrames);
    }
    startedInputPlaybackAtFixedFrame = m_fixedFrameCount;
    ResetCheckpoints();
}

void Game::RecordButtonForReplay() {
    if (startedInputRecordingAtFixedFrame < 1) return;
    bool held = m_buttonHeldThisStep;
    // A recording begins with the first held step.
    if (recordedInputFrames.empty() && !held) return;
    recordedInputFrames.push_back(held);
}

bool Game::ReplayHoldsButton() const {
    if (startedInputPlaybackAtFixedFrame < 1 || playerHasDiedThisRound) return false;
    int64_t index = static_cast<int64_t>(m_fixedFrameCount) - startedInputPlaybackAtFixedFrame;
    return index >= 0 && index < static_cast<int64_t>(recordedInputFrames.size()) &&
           recordedInputFrames[static_cast<size_t>(index)];
}
