/*
 * Runs a timed sticker recording of the character screen's figure and lets fingers drag its parts
 * while the menu is fully open. One timestamp, startedRecordingAtUnscaledTime, carries the whole
 * sequence: StartRecording sets it in the future, and the prewarm, the clip, the hold at its end
 * and the countdown are read from the time elapsed since it. OnFrame handles the interface, the
 * walls and new touches; OnPhysicsStep marks the recording as started, stores or blends the parts'
 * states and pulls the held ones. Both share currentTouches, which OnFrame fills and OnPhysicsStep
 * thins out as fingers lift.
 */
#include "collection/sticker_editor_menu.h"

#include <algorithm>
#include <cmath>

#include "collection/character_turn_table.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "foundation/layers.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "presentation/camera/main_camera.h"
#include "presentation/capture/recorder.h"
#include "ui/radial_image.h"
#include "ui/record_gameplay.h"
#include "ui/screen_fit.h"
#include "ui/text/numeric_counter.h"

using engine::Vec2;
using engine::Vec3;
using gameplay::CharacterRigidbody;

namespace {
constexpr float kGrabRadiusOfShorterSide = 0.2f;
constexpr float kPullShortOfTheStart = 0.33f;  ///< A held part is pulled a little towards the camera.
constexpr float kGazeDistance = 3.0f;
constexpr float kWallDistance = 2.0f;
constexpr float kWallSize = 50.0f;
constexpr float kStoreAfterStart = 1.0f;
constexpr float kLoopBlendStart = 0.5f;  ///< Seconds before the end that the figure is drawn back to its start.
constexpr float kLoopBlendSpan = 0.4f;
constexpr float kHoldBeforeEnd = 0.1f;
constexpr float kHoldAfterEnd = 0.15f;

const engine::Input* CurrentInput() {
    return engine::Engine::Exists() ? &engine::Engine::Instance().GetInput() : nullptr;
}

gameplay::BiPed* Figure() {
    CharacterTurnTable* table = CharacterTurnTable::Instance();
    return table ? table->GetSelectedLegs() : nullptr;
}

// Each side is at least 1, so the aspect ratio in SquarePixel never divides by zero; with no
// engine the screen counts as 1 by 1.
Vec2 ScreenSize() {
    const engine::Input* input = CurrentInput();
    if (!input) return {1.0f, 1.0f};
    return {static_cast<float>(std::max(1, input->ScreenWidth())),
            static_cast<float>(std::max(1, input->ScreenHeight()))};
}

// A viewport point (from the lower left) of the sticker's square: the square in the middle of the screen.
Vec2 SquarePixel(Vec2 viewport) {
    // Only the longer side is squeezed. On a 1920 by 1080 screen a is about 1.78, so x = 0 becomes
    // 0.21875, pixel 420, and x = 1 becomes 0.78125, pixel 1500: a square 1080 wide in the middle.
    // The last step turns y over, because the viewport counts from the bottom and the pixels from
    // the top.
    const Vec2 size = ScreenSize();
    const float a = size.x / size.y;
    if (a > 1.0f)
        viewport.x = (0.5f - 0.5f / a) + viewport.x / a;
    else
        viewport.y = (0.5f - 0.5f * a) + viewport.y * a;
    return {viewport.x * size.x, (1.0f - viewport.y) * size.y};
}

void SetActive(engine::SceneObject& object, bool active) {
    if (object.ActiveSelf() != active) object.SetActive(active);
}
}  // namespace

void StickerEditorMenu::GrabbablePoint::Describe(engine::Type<GrabbablePoint>& type) {
    type.Field("bodyName", &GrabbablePoint::bodyName)
        .Field("relativeBodyPosition", &GrabbablePoint::relativeBodyPosition);
}

// Registers the tuning values and the authored references; the running state (start time, flags,
// touches, walls) is left out.
void StickerEditorMenu::Describe(engine::Type<StickerEditorMenu>& type) {
    using M = StickerEditorMenu;
    type.Field("recordPrewarmTime", &M::recordPrewarmTime)
        .Field("recordTime", &M::recordTime)
        .Field("grabForce", &M::grabForce)
        .Field("maxGrabForce", &M::maxGrabForce)
        .Field("grabFriction", &M::grabFriction)
        .Field("cameraOffset", &M::cameraOffset)
        .Field("grabbablePoints", &M::grabbablePoints)
        .Field("playbackTexture", &M::playbackTexture)
        .Field("countdown", &M::countdown)
        .Field("radialCountdown", &M::radialCountdown)
        .Field("canvas", &M::canvas)
        .Field("buttonCanvasOffset", &M::buttonCanvasOffset)
        .Field("animator", &M::animator)
        .Method("StartRecording", &M::StartRecording)
        .Method("BackPressed", &M::BackPressed)
        .Method("ConfirmRecording", &M::ConfirmRecording);
}

StickerEditorMenu* StickerEditorMenu::Instance() {
    Game* game = Game::Instance();
    return game ? game->stickerEditorMenu.Get() : nullptr;
}

bool StickerEditorMenu::CanOpen() { return Instance() && CharacterTurnTable::Instance(); }

void StickerEditorMenu::StartRecording() {
    // The start lies recordPrewarmTime ahead, so the elapsed time is negative during the prewarm:
    // -2 at the press with the default tuning. Clearing hasStartedRecording lets
    // StoreOrCloseTheLoop store frames again and hides the previous playback.
    startedRecordingAtUnscaledTime = Game::unscaledTime() + recordPrewarmTime;
    hasStartedRecording = false;
    if (engine::Animator* a = animator.Get()) a->SetTrigger("StartMakeSticker");
}

void StickerEditorMenu::BackPressed() {
    // With the defaults this refuses for five seconds after StartRecording, two of prewarm and
    // three of clip.
    if (Game::unscaledTime() <= startedRecordingAtUnscaledTime + recordTime) return;
    if (Game* game = Game::Instance()) game->SetIsInCharacterSelect(true);
}

void StickerEditorMenu::ConfirmRecording(bool) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger("StickerClose");
}

// The start counts and the end does not: with a three-second clip, 0 seconds elapsed is recording
// and 3.0 no longer is.
bool StickerEditorMenu::shouldBeRecording() const {
    const float elapsed = Game::unscaledTime() - startedRecordingAtUnscaledTime;
    return elapsed >= 0.0f && elapsed < recordTime;
}

// Overlaps the end of the clip: with a three-second clip it holds between 2.9 and 3.15 seconds, so
// StoreOrCloseTheLoop goes on for a moment after shouldBeRecording has turned false.
bool StickerEditorMenu::makeBodiesKinematic() const {
    const float elapsed = Game::unscaledTime() - startedRecordingAtUnscaledTime;
    return elapsed > recordTime - kHoldBeforeEnd && elapsed < recordTime + kHoldAfterEnd;
}

float StickerEditorMenu::danceAmount() const {
    Game* game = Game::Instance();
    return game ? game->stickerEditorMenuAmount : 0.0f;
}

// The same offset is added here and to the look-at point, so it shifts the view without turning
// it.
Vec3 StickerEditorMenu::desiredCameraPosition() const {
    CharacterTurnTable* table = CharacterTurnTable::Instance();
    return (table ? table->desiredCameraPosition() : Vec3(0.0f)) + cameraOffset;
}

Vec3 StickerEditorMenu::desiredCameraLookat() const {
    CharacterTurnTable* table = CharacterTurnTable::Instance();
    return (table ? table->desiredCameraLookat() : Vec3(0.0f)) + cameraOffset;
}

// The pointer leads into currentTouches and is good only until a touch is added or removed.
const StickerEditorMenu::GrabbyTouch* StickerEditorMenu::GetTouch(int touchId) const {
    for (const GrabbyTouch& t : currentTouches)
        if (t.touchId == touchId) return &t;
    return nullptr;
}

// A finger lifted this frame and one the input no longer knows both give id -1, which is how
// PullTouches finds the touches to drop.
StickerEditorMenu::Touch StickerEditorMenu::GetHeldTouch(int id) {
    const engine::Input* input = CurrentInput();
    const engine::Touch* t = input ? input->FindTouch(id) : nullptr;
    if (!t || t->phase == engine::TouchPhase::Ended) return {};
    return {t->position, t->id};
}

// Tries each grabbable point of each body and keeps the nearest, with best shrinking from the grab
// radius as closer ones turn up. The touch is added even when nothing was in reach; its empty body
// reference then makes PullTouches steer the gaze.
void StickerEditorMenu::CheckNewTouch(Vec2 screenPoint, int fingerId) {
    gameplay::BiPed* figure = Figure();
    engine::Camera* camera = MainCamera::Instance();
    if (!figure || !camera) return;
    const Vec2 size = ScreenSize();
    float best = kGrabRadiusOfShorterSide * std::min(size.x, size.y);
    GrabbyTouch touch;
    touch.touchId = fingerId;
    touch.startTouch2D = screenPoint;
    figure->ForAllBodies([&](CharacterRigidbody& body) {
        for (const GrabbablePoint& point : grabbablePoints) {
            if (point.bodyName != body.name()) continue;
            // A relative position of 0.5 on each axis lands on the bounds' centre, 0 on the lowest
            // corner. The point is kept in the body's own frame so that it follows the part as it
            // moves.
            const Vec3 low = body.boundsCenter - 0.5f * body.boundsSize;
            const Vec3 local = low + body.boundsSize * point.relativeBodyPosition;
            const Vec3 world = body.Owner().TransformPoint(local);
            const Vec3 onScreen = camera->WorldToScreenPoint(world);
            // A point behind the camera can still project onto the screen, so it is ruled out by
            // its depth.
            if (onScreen.z <= 0.0f) continue;
            const float distance = glm::length(Vec2(onScreen.x, onScreen.y) - screenPoint);
            if (distance >= best) continue;
            best = distance;
            touch.startTouchPos3D = world;
            touch.localGrabPoint = local;
            touch.characterBodyDragging = engine::Ref<CharacterRigidbody>(&body);
            touch.startDistanceAlongRay = glm::length(world - camera->Owner().Position());
        }
    });
    currentTouches.push_back(touch);
}

void StickerEditorMenu::OnFrame() {
    Game* game = Game::Instance();
    if (!game) return;
    const float now = Game::unscaledTime();
    const float menuAmount = game->stickerEditorMenuAmount;
    // The editor stands with the character screen's figure, wherever along the street that is.
    if (CharacterTurnTable* table = CharacterTurnTable::Instance()) Owner().SetPosition(table->origin());
    ShowPlayback(now);
    SlideInterface(menuAmount);
    // Walls and new grabs exist only while the menu is fully open. During the slide the walls are
    // off, but touches already held stay until the finger lifts or the menu is fully closed.
    if (menuAmount >= 1.0f) {
        PlaceWalls();
        if (const engine::Input* input = CurrentInput())
            for (const engine::Touch& t : input->Touches())
                // A press on a button is for the button, not the figure.
                if (t.phase == engine::TouchPhase::Began && !GetTouch(t.id) && !input->IsOverInterface(t.position))
                    CheckNewTouch(t.position, t.id);
    } else {
        DisableWalls();
    }
    if (menuAmount <= 0.0f) {
        currentTouches.clear();
        if (gameplay::BiPed* figure = Figure()) figure->lookatPosition.reset();
    }
    CountDown(now);
    FollowProcessing();
}

// The image appears once the clip is over and the recorder has a texture: at half brightness until
// the recording has been saved, then at full brightness.
void StickerEditorMenu::ShowPlayback(float now) {
    engine::MeshRenderer* image = playbackTexture.Get();
    if (!image) return;
    engine::Texture* shown = nullptr;
    float grey = 0.5f;
    const bool recorded = hasStartedRecording && !shouldBeRecording() && now >= startedRecordingAtUnscaledTime;
    if (RecordGameplay* gameplay = RecordGameplay::Instance(); gameplay && recorded) {
        if (reelix::Recorder* recorder = gameplay->recorder()) shown = recorder->playbackTexture();
        if (gameplay->HasSaved()) grey = 1.0f;
    }
    if (shown) {
        image->PropertyBlock().SetTexture("_MainTex", shown);
        image->PropertyBlock().SetColor("_Color", engine::Color{grey, grey, grey, 1.0f});
    }
    SetActive(image->Owner(), shown != nullptr);
}

void StickerEditorMenu::SlideInterface(float menuAmount) {
    const float t = Utils::Clamp01((menuAmount - 0.25f) / 0.75f);
    if (engine::SceneObject* c = canvas.Get()) SetActive(*c, t > 0.0f);
    if (CanvasRect* buttons = buttonCanvasOffset.Get()) {
        const float f = Game::GetDistanceForTimeHalfInverted(t);
        buttons->anchorMin = {0.0f, f - 1.0f};
        buttons->anchorMax = {1.0f, f};
    }
}

// Counts to the end of the clip, prewarm included: 4.5 seconds left shows 5, 0.2 shows 1, and the
// figure stays at 1 past the end. Updates stop one second after the clip.
void StickerEditorMenu::CountDown(float now) {
    if (now - startedRecordingAtUnscaledTime >= recordTime + 1.0f) return;
    const float left = startedRecordingAtUnscaledTime + recordTime - now;
    if (NumericCounter* counter = countdown.Get()) counter->SetDesiredValue(std::max(1.0f, std::floor(left + 1.0f)));
    if (RadialImage* radial = radialCountdown.Get())
        radial->SetFillAmount(recordTime > 0.0f ? left / recordTime : 0.0f);
}

// isProcessingTriggered makes each trigger fire once per recording, though this runs every frame.
// Completion is announced only after saving has been noticed, and the reset drops a Processing
// trigger that the animator has not yet used.
void StickerEditorMenu::FollowProcessing() {
    if (!hasStartedRecording || shouldBeRecording()) return;
    RecordGameplay* gameplay = RecordGameplay::Instance();
    engine::Animator* a = animator.Get();
    if (!gameplay || !a) return;
    if (gameplay->IsSaving() && !isProcessingTriggered) {
        isProcessingTriggered = true;
        a->SetTrigger("Processing");
    }
    if (gameplay->HasSaved() && isProcessingTriggered) {
        isProcessingTriggered = false;
        a->SetTrigger("StickerComplete");
        a->ResetTrigger("Processing");
    }
}

// The corners run clockwise round the square. Swapping the two points of a wall would reverse the
// cross product in PlaceColliderOnPlane and put the box on the other side of its edge. The bottom
// edge has no wall.
void StickerEditorMenu::PlaceWalls() {
    PlaceColliderOnPlane(leftCollider, {0.0f, 0.0f}, {0.0f, 1.0f});
    PlaceColliderOnPlane(topCollider, {0.0f, 1.0f}, {1.0f, 1.0f});
    PlaceColliderOnPlane(rightCollider, {1.0f, 1.0f}, {1.0f, 0.0f});
}

void StickerEditorMenu::DisableWalls() {
    for (engine::Ref<engine::BoxCollider>* wall : {&leftCollider, &topCollider, &rightCollider})
        if (engine::BoxCollider* box = wall->Get(); box && box->Enabled()) box->SetEnabled(false);
}

// Creates the wall on first use and reuses it afterwards. Placement is repeated each frame while
// the menu is fully open, so the walls follow the camera and the screen size.
void StickerEditorMenu::PlaceColliderOnPlane(engine::Ref<engine::BoxCollider>& collider, Vec2 a, Vec2 b) {
    engine::Camera* camera = MainCamera::Instance();
    if (!camera || !GetScene()) return;
    engine::BoxCollider* box = collider.Get();
    if (!box) {
        engine::SceneObject& wall = GetScene()->CreateObject("StickerWall");
        wall.SetLayer(Layers::Player);
        box = &wall.AddComponent<engine::BoxCollider>();
        box->SetSize(Vec3(kWallSize));
        // The box reaches from 0 to 50 along the wall's own up axis, so its inner face lies on the
        // edge's plane and its bulk on one side of it.
        box->SetCenter({0.0f, 0.5f * kWallSize, 0.0f});
        collider = engine::Ref<engine::BoxCollider>(box);
    }
    const engine::Ray rayA = camera->ScreenPointToRay(SquarePixel(a));
    const engine::Ray rayB = camera->ScreenPointToRay(SquarePixel(b));
    const Vec3 at = rayA.At(kWallDistance);
    const Vec3 forward = rayB.At(kWallDistance) - at;
    const Vec3 towardsCamera = rayA.At(1.0f) - at;
    const Vec3 up = glm::cross(forward, towardsCamera);
    engine::SceneObject& wall = box->Owner();
    wall.SetPosition(at);
    // Normalizing a vector of no length would give an invalid rotation; the wall keeps its
    // previous one instead.
    if (glm::length(forward) > 1e-6f && glm::length(up) > 1e-6f)
        wall.SetRotation(engine::math::LookRotation(glm::normalize(forward), glm::normalize(up)));
    if (!box->Enabled()) box->SetEnabled(true);
}

void StickerEditorMenu::OnPhysicsStep() {
    const float now = Game::unscaledTime();
    // Set before StoreOrCloseTheLoop runs, so storing ends with the first physics step inside the
    // clip and the frames from before it stay as the target of the blend.
    if (shouldBeRecording() && !hasStartedRecording) {
        hasStartedRecording = true;
        isProcessingTriggered = false;
    }
    gameplay::BiPed* figure = Figure();
    if (figure) StoreOrCloseTheLoop(*figure, now);
    PullTouches(figure);
}

void StickerEditorMenu::StoreOrCloseTheLoop(gameplay::BiPed& figure, float now) {
    const float elapsed = now - startedRecordingAtUnscaledTime;
    if (!hasStartedRecording && elapsed < kStoreAfterStart) {
        figure.ForAllBodies([](CharacterRigidbody& body) { body.StoreFrame(); });
        return;
    }
    if (!hasStartedRecording || !(shouldBeRecording() || makeBodiesKinematic())) return;
    // With a three-second clip w is 0 up to 2.5 seconds, 0.5 at 2.7 and 1 from 2.9 on. At 2.7
    // seconds each part is moved halfway to its state 0.3 seconds before the start.
    const float w = Utils::Clamp01((elapsed - (recordTime - kLoopBlendStart)) / kLoopBlendSpan);
    if (w <= 0.0f) return;
    // The part's state that long before the clip began, so that the last frame runs into the first.
    const float before = recordTime - elapsed;
    figure.ForAllBodies([&](CharacterRigidbody& body) {
        body.SetCurrentState(gameplay::RigidbodyState::Lerp(body.currentState(), body.GetStoredFrame(before), w));
    });
}

void StickerEditorMenu::PullTouches(gameplay::BiPed* figure) {
    engine::Camera* camera = MainCamera::Instance();
    // Lifted fingers go first, even without a camera. The loop below relies on this: for a lifted
    // finger GetHeldTouch would return position (0, 0).
    std::erase_if(currentTouches, [](const GrabbyTouch& t) { return GetHeldTouch(t.touchId).id < 0; });
    if (!camera) return;
    for (const GrabbyTouch& touch : currentTouches) {
        const engine::Ray ray = camera->ScreenPointToRay(GetHeldTouch(touch.touchId).position);
        // A part destroyed while it was held (the figure was rebuilt) leaves the finger holding nothing.
        CharacterRigidbody* body = touch.characterBodyDragging.Get();
        // With several fingers on no part, the last one in the list sets the gaze. Lifting the
        // finger does not clear it here; OnFrame does so once the menu is closed.
        if (!body) {
            if (figure) figure->lookatPosition = ray.At(kGazeDistance);
            continue;
        }
        const Vec3 target = ray.At(touch.startDistanceAlongRay - kPullShortOfTheStart);
        const Vec3 grab = body->Owner().TransformPoint(touch.localGrabPoint);
        Vec3 pull = target - grab;
        const float length = glm::length(pull);
        // The cap is on the length of the pull, not on the force: with the defaults a part 2 units
        // away is pulled as if 0.5 away, with a force of 400.
        if (length > maxGrabForce && length > 0.0f) pull *= maxGrabForce / length;
        body->AddForceAtPosition(grabForce * pull, grab);
        // The damping applies once per touch: one finger leaves 0.7 of the speed each step, two on
        // the same part 0.49.
        body->SetVelocity(body->Velocity() * grabFriction);
        body->SetAngularVelocity(body->AngularVelocity() * grabFriction);
    }
}
