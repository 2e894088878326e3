/*
 * Runs the world carousel's frame: it turns pointer holds, drags and taps into a selected world
 * and starts a run in it. UpdateMenu drives one fixed sequence: blends and canvases first, then
 * the menu's place, then pointer and coasting, then the fold into whole worlds, and drawing last.
 * Movement lives in a fractional offset and a speed, and StepSelection moves whole slots from the
 * offset into the selected index. The motion formulas share one friction constant, so a launch
 * speed can be solved for an exact resting slot. AcceptWorld only saves the choice and requests
 * the reload; later frames of UpdateMenu enter gameplay once the chunks are loaded.
 */
#include "ui/world_select_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/world.h"
#include "presentation/camera/main_camera.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/mesh_button.h"
#include "ui/screen_fit.h"
#include "ui/text/font_renderer.h"

namespace {

constexpr float kHeadroom = 0.5f;        // Of a blend, before the models and the interface begin to come in.
constexpr float kLevelLoadHide = 0.25f;  // Seconds after a level load in which the bottom buttons stay down.
// Negative, so that the cap in BottomInAmount falls with time: 1 at the load, 0.5 after 0.125 s,
// and 0 from 0.25 s on.
constexpr float kLevelLoadHideRate = -4.0f;
constexpr float kShowOutsideMenu = 0.75f;  // Summed menu blends that keep the canvas up while another menu leaves.
constexpr float kAfterDeathAhead = 2.0f;   // Units past the end-of-run view that the menu moves to after a death.
constexpr float kDragStart = 0.03125f;     // Screen fractions of travel that make a hold a drag.
constexpr float kCatchCoasting = 0.0125f;  // Slots still to coast at which a new hold catches the carousel.
constexpr float kDragFollow = 0.3f;        // Of the way to the finger, each frame.
constexpr float kLineReach = 20.0f;        // Units to the right where the pointer's line along the carousel starts.
constexpr float kLineHeight = 1.0f;
constexpr float kTapQuarter = 0.25f;
constexpr float kParallel = 1e-6f;
constexpr float kFramesPerSecond = 120.0f;  // The motion model's step.
constexpr float kDriftBase = 0.9f;          // Per 1/60 s, towards the selected world and against the ends.
// Tolerance around a blend of 1 within which GlideToUnlocked may start.
constexpr float kFullyOpen = 0.001f;
// The table index after the six regular worlds; a saved selection of it falls back to world 0
// while the activity is not running.
constexpr int32_t kActivityIndex = 6;

// A missing item reads as 0, so AcceptWorld treats a missing play count as no plays left.
int32_t Value(const InventoryItem* item) { return item ? item->Value() : 0; }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The pointer is held to the last pixel, so the result stays below 1: on a screen 1000 wide the
// largest is 0.999. Without an engine the answer is the middle, which lies in neither tap quarter.
float PointerScreenX() {
    if (!engine::Engine::Exists()) return 0.5f;
    const engine::Input& input = engine::Engine::Instance().GetInput();
    float w = static_cast<float>(std::max(1, input.ScreenWidth()));
    return std::clamp(input.PointerPosition().x, 0.0f, w - 1.0f) / w;
}

// Each axis is divided by its own size, so drag travel is measured the same at any resolution: on
// a 1024 pixel width, kDragStart is 32 pixels of sideways movement.
engine::Vec2 PointerFraction() {
    if (!engine::Engine::Exists()) return engine::Vec2(0.5f);
    const engine::Input& input = engine::Engine::Instance().GetInput();
    engine::Vec2 size{static_cast<float>(std::max(1, input.ScreenWidth())),
                      static_cast<float>(std::max(1, input.ScreenHeight()))};
    return glm::clamp(input.PointerPosition(), engine::Vec2(0.0f), size - 1.0f) / size;
}

}  // namespace

void WorldSelectMenu::Describe(engine::Type<WorldSelectMenu>& type) {
    // The strings are separate from the C++ identifiers, so renaming a member does not rename its
    // registered entry.
    type.Field("cameraPositionOffset", &WorldSelectMenu::cameraPositionOffset)
        .Field("cameraLookatOffset", &WorldSelectMenu::cameraLookatOffset)
        .Field("enterGameWhenWorldIsLoaded", &WorldSelectMenu::enterGameWhenWorldIsLoaded)
        .Field("switchToWorld", &WorldSelectMenu::switchToWorld)
        .Field("challengesPrepareCanvas", &WorldSelectMenu::challengesPrepareCanvas)
        .Field("uiCanvas", &WorldSelectMenu::uiCanvas)
        .Field("topOffset", &WorldSelectMenu::topOffset)
        .Field("bottomOffset", &WorldSelectMenu::bottomOffset)
        .Field("worldInfoContainer", &WorldSelectMenu::worldInfoContainer)
        .Field("bottomInfo", &WorldSelectMenu::bottomInfo)
        .Field("worldTitleText", &WorldSelectMenu::worldTitleText)
        .Field("worldCounterText", &WorldSelectMenu::worldCounterText)
        .Field("worldInfoText", &WorldSelectMenu::worldInfoText)
        .Field("worldToGoText", &WorldSelectMenu::worldToGoText)
        .Field("playButton", &WorldSelectMenu::playButton)
        .Field("quickMatchButton", &WorldSelectMenu::quickMatchButton)
        .Field("leftArrowPos", &WorldSelectMenu::leftArrowPos)
        .Field("rightArrowPos", &WorldSelectMenu::rightArrowPos)
        .Field("m_distanceBetweenWorlds", &WorldSelectMenu::m_distanceBetweenWorlds)
        .Field("minVelocityThreshold", &WorldSelectMenu::minVelocityThreshold)
        .Method("AcceptWorld", &WorldSelectMenu::AcceptWorld)
        .Method("StartQuickMatch", &WorldSelectMenu::StartQuickMatch)
        .Method("BackoutFromMenu", &WorldSelectMenu::BackoutFromMenu);
}

// The camera position, the look-at point and the pointer's line all start here, so moving the
// owner moves them together.
engine::Vec3 WorldSelectMenu::origin() const { return Owner().Position() + Game::startCharacterOffset(); }

float WorldSelectMenu::distanceBetweenWorlds() const {
    float aspect = Game::aspectRatio();
    // With the default 4 units, an aspect of 2 gives 8, while a portrait screen keeps 4.
    // PointerSlot divides by the same spacing, which keeps a drag in step with it.
    return aspect > 1.0f ? m_distanceBetweenWorlds * aspect : m_distanceBetweenWorlds;
}

int32_t WorldSelectMenu::WorldCount() const {
    int32_t table = static_cast<int32_t>(World::worlds().size());
    // Without the activity the count stops at worldsLength even when the table holds more, which
    // keeps the activity entry out of reach of scrolling.
    return m_activityRunning ? table : std::min(table, World::worldsLength);
}

World* WorldSelectMenu::WorldAt(int32_t index) {
    const std::vector<World*>& worlds = World::worlds();
    // This must come before the clamp, whose upper bound would be -1 for an empty table.
    if (worlds.empty()) return nullptr;
    return worlds[static_cast<size_t>(std::clamp(index, 0, static_cast<int32_t>(worlds.size()) - 1))];
}

float WorldSelectMenu::GetFrictionForDt(float friction) {
    return std::pow(friction, Game::unscaledDeltaTime() * 60.0f);
}

void WorldSelectMenu::Coast(float& listPosition, float& velocity, float f) {
    // The factor is 0.9 to the power f, and the distance is the exact integral of the decaying
    // speed, so the path does not depend on how time is cut into frames. A speed of 0.105 aims one
    // slot ahead; a 1/60 s frame has f = 2, so it covers 0.19 slot and leaves 0.81 of the speed.
    float m = std::exp(f * frictionLog);
    listPosition += velocity * (m - 1.0f) / frictionLog;
    velocity *= m;
}

int32_t WorldSelectMenu::ReleaseTarget(float listPosition, float velocity, bool wasDrag, float screenX, float aspect,
                                       float minVelocityThreshold) {
    int32_t target = static_cast<int32_t>(engine::math::RoundToInt(StopPosition(listPosition, velocity)));
    if (wasDrag) {
        if (target != 0) return target;
        // Landscape lowers the threshold because its slots are wider: 0.2 becomes 0.1 at an aspect
        // of 2. Portrait keeps the full value.
        if (std::fabs(velocity) > minVelocityThreshold / std::max(1.0f, aspect)) return velocity > 0.0f ? 1 : -1;
        return 0;
    }
    // Taps count from where the carousel would stop, not from the selected world, so a second tap
    // during a glide adds another slot.
    if (screenX > 1.0f - kTapQuarter) return target + 1;
    if (screenX < kTapQuarter) return target - 1;
    return target;
}

void WorldSelectMenu::ScrollInDirection(int32_t direction) {
    // Counting from the resting place lets quick presses add up: from rest the first right press
    // aims at 1, and a second one during that glide aims at 2.
    float target = static_cast<float>(engine::math::RoundToInt(StopPosition(listPosition, velocity)) + direction);
    // Marks the glide as not flung, so FollowPointer does not let a fresh press catch it.
    lastMoveWasFromDrag = false;
    velocity = VelocityToReach(listPosition, target);
}

void WorldSelectMenu::StartQuickMatch() {
    // Quick matches are not offered in this game: the button stays hidden, and pressing it starts nothing.
}

void WorldSelectMenu::switchWorld(int32_t value) {
    // Only records the request. StepSelection applies it after its own scrolling step, so the
    // requested index wins over any scrolling in that frame.
    isSwitchWorld = true;
    switchWorldIndex = value;
}

void WorldSelectMenu::BackoutFromMenu() {
    if (Game* game = Game::Instance()) game->SetIsInWorldSelect(false);
}

void WorldSelectMenu::AcceptWorld() {
    World* world = WorldAt(currentSelectedWorld);
    if (!world || !world->IsUnlocked()) return;
    Inventory& inventory = Inventory::Instance();
    // An activity world needs at least one play left; this only checks the count and does not
    // spend one.
    if (world->isActivityWorldType(world->worldType) && Value(inventory.VantoActivityPlayCounts) <= 0) return;
    Game* game = Game::Instance();
    if (!game) return;
    // The table index is saved, not the world's type, and ResetSelectionOnOpen turns it back with
    // IndexForSavedSelection.
    inventory.SelectedWorldType->SetValue(currentSelectedWorld);
    world->SetHasBeenSeen(true);
    game->ReloadScene();
    // UpdateMenu polls this flag and switches to gameplay once all chunks are loaded; until then
    // it also keeps hideMenuButtons set.
    enterGameWhenWorldIsLoaded = true;
    if (inventory.CheckpointsInCurrentWorld) inventory.CheckpointsInCurrentWorld->SetValue(0);
    if (worldAccepted) worldAccepted();
}

WorldSelectMenu::Blends WorldSelectMenu::InAmounts() {
    Game* game = Game::Instance();
    Blends b;
    // Half of the summed blends is headroom: a sum of 0.75 gives 0.5, and 1 or more gives 1. The
    // game pointer is used unchecked, since UpdateMenu returns early without a game.
    b.models = Clamp01((game->worldSelectMenuAmount + game->challengePrepareMenuAmount - kHeadroom) * 2.0f);
    b.ui = Clamp01((game->worldSelectMenuAmount - kHeadroom) * 2.0f);
    return b;
}

float WorldSelectMenu::BottomInAmount(float ui) {
    Game* game = Game::Instance();
    // The flag is set at start and during a pending entry. The first frame in world select clears
    // it through ResetSelectionOnOpen, and from the next frame the bottom simply follows the
    // interface blend.
    if (!hideMenuButtons) return ui;
    float sinceLoad = Game::unscaledTime() - game->unscaledTimeOfLevelLoad();
    float b = std::min(ui, Clamp01((sinceLoad - kLevelLoadHide) * kLevelLoadHideRate));
    if (game->IsInWorldSelect()) ResetSelectionOnOpen();
    return b;
}

void WorldSelectMenu::ResetSelectionOnOpen() {
    Game* game = Game::Instance();
    Inventory& inventory = Inventory::Instance();
    // With a challenge loaded the current selection is kept instead of the saved one.
    if (!game->IsChallengeLoaded()) {
        int32_t saved = World::IndexForSavedSelection(Value(inventory.SelectedWorldType));
        if (saved == kActivityIndex && !m_activityRunning) saved = 0;
        currentSelectedWorld = saved;
    }
    hideMenuButtons = false;
    if (switchToWorld == kNoWorld) return;
    const std::vector<World*>& worlds = World::worlds();
    int32_t searched = m_activityRunning ? static_cast<int32_t>(worlds.size())
                                         : std::min(static_cast<int32_t>(worlds.size()), World::worldsLength);
    for (int32_t i = 0; i < searched; ++i) {
        World* w = worlds[static_cast<size_t>(i)];
        // Only a world that is unlocked and not yet seen earns the glide, so the same unlock is
        // not shown again after it has been played.
        if (static_cast<int32_t>(w->worldType) != switchToWorld || !w->IsUnlocked() || w->HasBeenSeen()) continue;
        // A signed distance in slots, not an index: saved world 1 and new world 4 give 3, which
        // GlideToUnlocked turns into speed.
        switchWorldUnlock = i - World::IndexForSavedSelection(Value(inventory.SelectedWorldType));
        switchWorldIndex = switchWorldUnlock;
        break;
    }
    // Cleared even when no world matched, so a request is tried once and does not linger until a
    // later opening.
    switchToWorld = kNoWorld;
}

void WorldSelectMenu::ShowCanvases(float ui) {
    Game* game = Game::Instance();
    bool outsideHolds = game->IsInWorldSelect() || game->anySelectionMenuInAmount() >= kShowOutsideMenu;
    if (engine::SceneObject* canvas = uiCanvas.Get()) {
        bool show = ui > 0.0f && outsideHolds;
        // Activation is changed only on a difference, so an unchanged canvas gets no call each
        // frame.
        if (canvas->ActiveSelf() != show) canvas->SetActive(show);
    }
    // Challenges are not offered in this game, so their preparation screen never has a valid challenge to show.
    if (engine::SceneObject* prepare = challengesPrepareCanvas.Get())
        if (prepare->ActiveSelf()) prepare->SetActive(false);
}

// Only z is changed. It has to run before FollowPointer in the frame, because PointerSlot measures
// against origin().
void WorldSelectMenu::PlaceOnPath() {
    Game* game = Game::Instance();
    float z = game->characterSpawnOffsetInChunk();
    if (game->HasPlayerDied()) z = game->mainMenuCameraLookat().z + kAfterDeathAhead;
    engine::Vec3 at = Owner().Position();
    if (at.z != z) Owner().SetPosition({at.x, at.y, z});
}

// The two panels are whole screens: the top one comes down from above with the interface, the bottom one up from
// below, later, once the street has settled.
void WorldSelectMenu::SlidePanels(float bottom, float ui) {
    if (CanvasRect* b = bottomOffset.Get()) {
        bool show = bottom > 0.0f;
        if (b->Owner().ActiveSelf() != show) b->Owner().SetActive(show);
        // With h at 0 the bottom panel spans -1 to 0, just below the screen, and with h at 1 it
        // fills 0 to 1. The top panel mirrors this, from 1 to 2 down to 0 to 1.
        float h = Game::GetDistanceForTimeHalfInverted(bottom);
        b->anchorMin.y = h - 1.0f;
        b->anchorMax.y = h;
    }
    if (CanvasRect* t = topOffset.Get()) {
        float h = Game::GetDistanceForTimeHalfInverted(ui);
        t->anchorMin.y = 1.0f - h;
        t->anchorMax.y = 2.0f - h;
    }
}

float WorldSelectMenu::PointerSlot(float screenX) const {
    engine::Camera* camera = MainCamera::Instance();
    if (!camera || !engine::Engine::Exists()) return 0.0f;
    const engine::Input& input = engine::Engine::Instance().GetInput();
    float w = static_cast<float>(std::max(1, input.ScreenWidth()));
    float h = static_cast<float>(std::max(1, input.ScreenHeight()));
    float x = screenX * w;
    // The column of the screen under the finger, as a plane through the camera; where the carousel's line
    // crosses it gives the finger's place along the carousel, whatever height the finger is at.
    engine::Ray top = camera->ScreenPointToRay({x, 0.0f});
    engine::Ray middle = camera->ScreenPointToRay({x, 0.5f * h});
    engine::Ray bottom = camera->ScreenPointToRay({x, h - 1.0f});
    // The plane's normal is perpendicular to both the vertical spread of the column and its middle
    // ray.
    engine::Vec3 n = glm::cross(top.At(1.0f) - bottom.At(1.0f), middle.direction);
    engine::Vec3 left = -engine::math::kRight;
    engine::Vec3 start = origin() + engine::math::kRight * kLineReach;
    start.y = kLineHeight;
    float denominator = glm::dot(n, left);
    // With the plane almost parallel to the line there is no usable crossing; answering the start
    // of the hold makes the drag offset zero instead of throwing the carousel far away.
    if (std::fabs(denominator) < kParallel) return startTouchPos.x;
    engine::Vec3 point = start + left * (glm::dot(n, middle.origin - start) / denominator);
    // Slots grow towards the screen's right. The value is a world position over the spacing, not
    // relative to the selected world, so only differences between two calls mean anything.
    return (point.x * left.x + point.z * left.z) / distanceBetweenWorlds();
}

bool WorldSelectMenu::FollowPointer(float ui) {
    Game* game = Game::Instance();
    float s = PointerScreenX();
    float f = Game::unscaledDeltaTime() * kFramesPerSecond;
    // Input counts only with the interface fully in. Clamp01 yields exactly 1 there, so the
    // equality holds, and losing any of the conditions mid-hold ends it like a release.
    bool held = game->IsInputHeld() && game->IsInWorldSelect() && ui == 1.0f;
    if (held) {
        float p = PointerSlot(s);
        engine::Vec2 pointer = PointerFraction();
        // A pending glide to an unlocked world blocks the start of a hold from being recorded.
        if (!inputWasOn && switchWorldUnlock == 0) {
            startTouchPos.x = p;
            totalMouseMoveDistance = 0.0f;
            previousMousePosition = pointer;
        }
        totalMouseMoveDistance += glm::length(pointer - previousMousePosition);
        previousMousePosition = pointer;
        bool coasting = lastMoveWasFromDrag && std::fabs(velocity / frictionLog) > kCatchCoasting;
        // A hold becomes a drag after enough travel, or at once when it lands on a carousel still
        // coasting from a fling. Until then it may still end as a tap, and coasting goes on
        // beneath it.
        if (!inputTaken && (totalMouseMoveDistance > kDragStart || (!inputWasOn && coasting))) {
            inputTaken = true;
            velocity = 0.0f;
            // Old samples would otherwise leak into the averaged speed of the new drag.
            velocities.fill(0.0f);
            listPositionWhenTouchingStarted = listPosition;
        }
        if (inputTaken) DragTo(p, f);
    } else if (inputWasOn) {
        Release(s);
    }
    // Runs in the release frame too, so the new speed takes effect without a frame of standstill.
    if (!(held && inputTaken)) {
        Coast(listPosition, velocity, f);
        if (velocity == 0.0f) listPosition *= std::pow(kDriftBase, Game::unscaledDeltaTime() * 60.0f);
    }
    inputWasOn = held;
    return held;
}

void WorldSelectMenu::DragTo(float p, float f) {
    float before = listPosition;
    // Moving the finger right raises p and lowers the target, so the models follow the finger. A
    // hold begun at 2.0 from offset 0, now at 1.6, aims at 0.4 and moves 0.12 in its first frame.
    float target = listPositionWhenTouchingStarted + (startTouchPos.x - p);
    listPosition += (target - listPosition) * kDragFollow;
    // A frame of no time has no speed: dividing by it would leave the carousel at NaN for good.
    if (f <= 0.0f) return;
    // Drops the oldest of the four samples. The average smooths a jerky last frame, so a release
    // flings with the recent speed and not one reading.
    std::rotate(velocities.begin(), velocities.begin() + 1, velocities.end());
    velocities.back() = (listPosition - before) / f;
    float sum = 0.0f;
    for (float v : velocities) sum += v;
    velocity = sum / static_cast<float>(velocities.size());
}

void WorldSelectMenu::Release(float screenX) {
    float target = static_cast<float>(
        ReleaseTarget(listPosition, velocity, inputTaken, screenX, Game::aspectRatio(), minVelocityThreshold));
    lastMoveWasFromDrag = inputTaken;
    // Cleared only after ReleaseTarget and lastMoveWasFromDrag have read it, since it tells a drag
    // from a tap.
    inputTaken = false;
    velocity = VelocityToReach(listPosition, target);
}

void WorldSelectMenu::GlideToUnlocked(float ui, float f) {
    if (switchWorldUnlock == 0 || std::fabs(ui - 1.0f) > kFullyOpen) return;
    // The speed whose coast covers exactly that many slots: 3 worlds give about 0.316.
    velocity = -frictionLog * static_cast<float>(switchWorldUnlock);
    Coast(listPosition, velocity, f);
    switchWorldUnlock = 0;
}

bool WorldSelectMenu::StepSelection() {
    // Folds whole slots into the selection. With world 2 selected and an offset of 0.6, world 3
    // becomes selected at -0.4, so the visible place stays 2.6.
    int32_t r = engine::math::RoundToInt(listPosition);
    bool changed = false;
    if (r != 0) {
        int32_t n = WorldCount();
        // The inner max keeps the bounds in order when there are no worlds.
        int32_t next = std::clamp(currentSelectedWorld + r, 0, std::max(0, n - 1));
        int32_t change = next - currentSelectedWorld;
        if (change == 0) {
            // Pushing past an end changes nothing, so the speed is halved to die out quickly
            // there.
            velocity *= 0.5f;
        } else {
            listPosition -= static_cast<float>(change);
            // The drag's reference moves by the same amount; otherwise the next DragTo would pull
            // the carousel back by the slots just taken.
            listPositionWhenTouchingStarted -= static_cast<float>(change);
            currentSelectedWorld = next;
            changed = true;
        }
        if (currentSelectedWorld == kActivityIndex) ReportActivityArrival();
    }
    // Matters at the ends, where the selection cannot absorb the whole step: at world 0 an offset
    // of -0.7 is cut to -0.5, then eased back below.
    listPosition = std::clamp(listPosition, -0.5f, 0.5f);
    if (isSwitchWorld) {
        isSwitchWorld = false;
        currentSelectedWorld = switchWorldIndex;
    }
    int32_t n = WorldCount();
    float pull = std::pow(kDriftBase, Game::unscaledDeltaTime() * 60.0f);
    if ((currentSelectedWorld == 0 && listPosition < 0.0f) || (currentSelectedWorld == n - 1 && listPosition > 0.0f)) {
        listPosition *= pull;
        velocity *= pull;
    }
    return changed;
}

void WorldSelectMenu::ReportActivityArrival() {
    VantoJSONObject::Map entrance;
    entrance.Set("Entrance", std::string("WorldSelect"));
    VantoCurrentAnalytics::OrbisCustomEvent("VantoAnalytics_Moxbellow", entrance);
    VantoCurrentAnalytics::customEventMetrics("VantoMetrics_Moxbellow", {{"Entrance", "WorldSelect"}});
}

void WorldSelectMenu::UpdateMenu(bool activityRunning, float arrowScale) {
    // Stored first, because WorldCount and the saved selection's fallback depend on it during this
    // frame.
    m_activityRunning = activityRunning;
    m_arrowScale = arrowScale;
    Game* game = Game::Instance();
    if (!game) return;
    Blends blend = InAmounts();
    if (enterGameWhenWorldIsLoaded) {
        // Set again each frame while the load is pending, since BottomInAmount may clear it in the
        // same frame.
        hideMenuButtons = true;
        if (game->AllChunksAreLoaded()) {
            game->SetMenuState(MenuState::Gameplay);
            enterGameWhenWorldIsLoaded = false;
        }
    }
    blend.bottom = BottomInAmount(blend.ui);
    ShowCanvases(blend.ui);
    PlaceOnPath();
    SlidePanels(blend.bottom, blend.ui);
    bool held = FollowPointer(blend.ui);
    GlideToUnlocked(blend.ui, Game::unscaledDeltaTime() * kFramesPerSecond);
    // Comes after both sources of movement, so that drawing sees an offset within half a slot of
    // the selected world.
    bool changed = StepSelection();
    UpdateCounter(blend.ui, changed);
    EaseInfoOffset();
    DrawModels(blend.models);
    ShowSelectedWorld(blend.models);
    DrawArrows(PointerScreenX(), held);
    PlaceInfo();
}
