// The badge row's frame: the panels sliding in, the pointer dragging and flinging the row, the focus stepping
// along it, and the return after a purchase.

#include <algorithm>
#include <cmath>

#include "collection/badge_select_menu.h"
#include "collection/character_turn_table.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/game.h"
#include "presentation/camera/main_camera.h"
#include "ui/screen_fit.h"

namespace {

// The menu's blend shows nothing up to 0.25 and is complete at 1: a blend of 0.625 gives (0.625 -
// 0.25) / 0.75 = 0.5.
constexpr float kHeadroom = 0.25f;  // Of the menu's blend before anything of it shows.
constexpr float kInSpan = 0.75f;
constexpr float kStepsPerSecond = 120.0f;  // The motion model's step.
constexpr float kDragStart = 0.03125f;     // Screen fractions of travel that make a hold a drag.
constexpr float kCatchCoasting = 0.0125f;  // Badges still to coast at which a new hold catches the row.
constexpr float kDragLag = 0.6f;           // Of the way left to the finger, per 1/120 s.
constexpr float kTapQuarter = 0.25f;
constexpr float kAtRest = 0.001f;
constexpr float kSettle = 0.9f;        // Per 1/60 s, once the row has all but stopped.
constexpr float kFlashRestart = 0.9f;  // The flash timer while moving: the first flash 0.1 s after coming to rest.
constexpr float kPanelSlide = 4.5f;    // Canvas units the coin and badge counters slide in from the sides.
constexpr float kPanelDrop = 2.25f;
constexpr float kPanelRest = -0.75f;
constexpr float kReturnRate = 2.0f;  // After a purchase, the return comes half a second later.
constexpr float kTickVolume = 0.75f;
constexpr float kParallel = 1e-6f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// With no further push a row at speed v still travels -v / frictionLog, about 19.5 v, so the
// landing place is known at once. From 0.3 at speed 0.02 it would stop near 0.3 + 0.39 = 0.69,
// which rounds to 1. A tap adds its step to that landing, so tapping while the row coasts carries
// on from where it was going.
int32_t BadgeSelectMenu::ReleaseTarget(float listPosition, float velocity, bool wasDrag, float screenX, float aspect,
                                       float minVelocityThreshold) {
    const int32_t u = engine::math::RoundToInt(listPosition - velocity / frictionLog);
    if (!wasDrag) return u + (screenX > 1.0f - kTapQuarter ? 1 : 0) - (screenX < kTapQuarter ? 1 : 0);
    if (u != 0) return u;
    if (std::fabs(velocity) > minVelocityThreshold / std::max(aspect, 1.0f)) return velocity > 0.0f ? 1 : -1;
    return 0;
}

void BadgeSelectMenu::Coast(float& listPosition, float& velocity, float steps) {
    const float a = std::exp(steps * frictionLog);
    listPosition += velocity * (a - 1.0f) / frictionLog;
    velocity *= a;
}

void BadgeSelectMenu::OnFrame() {
    Game* game = Game::Instance();
    if (!game) return;
    const float c = Clamp01((game->badgeSelectMenuAmount - kHeadroom) / kInSpan);
    const float steps = engine::Time::deltaTime * kStepsPerSecond;
    // The row stands in front of the figure on the character screen, wherever along the street that is.
    if (CharacterTurnTable* table = CharacterTurnTable::Instance()) Owner().SetPosition(table->origin());
    // The order has to exist before StepFocus turns a badge index into a display position.
    if (m_badgeResortOrder.empty() && c > 0.0f) SortBadgeOrder();
    SlidePanels(c);
    ReturnAfterPurchase(c);
    PlayUnequipSound(c);
    float screenX = 0.5f;
    const bool held = FollowPointer(c, steps, screenX);
    StepFocus(c);
    FlashWhenAtRest(c);
    // The test is on the raw blend, not c: between 0 and 0.25 c is already 0, yet the badges are
    // still placed each frame.
    if (game->badgeSelectMenuAmount <= 0.0f) {
        ClearPreviews();
        return;
    }
    PlacePreviews(c);
    ShowFocusedBadge(c, screenX, held);
}

void BadgeSelectMenu::SlidePanels(float c) {
    Game* game = Game::Instance();
    // Normally delayForZoomOut is 1 and the blend decides. After a purchase it climbs from below 0
    // to 0, so its magnitude shrinks and takes the button panel away while the menu itself is
    // still fully open.
    const float t = Clamp01((std::min(game->badgeSelectMenuAmount, std::fabs(delayForZoomOut)) - kHeadroom) / kInSpan);
    if (CanvasRect* panel = buttonCanvasOffset.Get()) {
        const float h = Game::GetDistanceForTimeHalfInverted(t);
        panel->anchorMin = {0.0f, h - 1.0f};
        panel->anchorMax = {1.0f, h};
    }
    if (engine::SceneObject* ui = canvas.Get()) {
        const bool show = c > 0.0f;
        if (ui->ActiveSelf() != show) ui->SetActive(show);
    }
    const float d = 1.0f - Game::GetDistanceForTimeHalfInverted(c);
    // Both panels are whole screens: their offsets move them as one.
    if (CanvasRect* coins = coinCanvasOffset.Get())
        coins->offsetMin = coins->offsetMax = {kPanelSlide * d, kPanelDrop * d + kPanelRest};
    if (CanvasRect* count = countCanvasOffset.Get())
        count->offsetMin = count->offsetMax = {-kPanelSlide * d, kPanelDrop * d + kPanelRest};
}

void BadgeSelectMenu::ReturnAfterPurchase(float c) {
    Game* game = Game::Instance();
    // The timer stops on exactly 0, which no longer passes this test, so the return is asked for
    // once. It stays at 0, keeping the buttons out, until the menu has closed and the value goes
    // back to 1.
    if (c > 0.0f && delayForZoomOut < 0.0f) {
        delayForZoomOut += kReturnRate * Game::unscaledDeltaTime();
        if (delayForZoomOut >= 0.0f) {
            delayForZoomOut = 0.0f;
            game->SetIsInCharacterSelect(true);
        }
    }
    if (c <= 0.0f) {
        delayForZoomOut = 1.0f;
        // The equip sound waits for the menu to be closed; clearing the flag keeps it from
        // repeating on every closed frame.
        if (playEquipSFX) {
            MainCamera::PlaySound(equipSound, AudioMixerType::UI, equipSoundVol);
            playEquipSFX = false;
        }
    }
}

void BadgeSelectMenu::PlayUnequipSound(float c) {
    Game* game = Game::Instance();
    // The flag works as a latch: once spent it is set again only on the character screen, so the
    // sound comes at most once per visit. Wearing no badge spends it silently.
    if (!playUnequipSFX) {
        playUnequipSFX = game->IsInCharacterSelect();
        return;
    }
    if (c <= 0.0f || !game->IsInBadgeSelect()) return;
    if (selectedSliceBadgeIndex() != 0) MainCamera::PlaySound(unequipSound, AudioMixerType::UI, unequipSoundVol);
    playUnequipSFX = false;
}

// Where the pointer is along the row, in badges: its ray meets the plane of the row.
float BadgeSelectMenu::PointerCoordinate(float h, float g) const {
    engine::Camera* camera = MainCamera::Instance();
    engine::SceneObject* view = badgeView.Get();
    if (!camera || !view || !engine::Engine::Exists()) return 0.0f;
    const engine::Input& input = engine::Engine::Instance().GetInput();
    const float w = static_cast<float>(std::max(1, input.ScreenWidth()));
    const float hh = static_cast<float>(std::max(1, input.ScreenHeight()));
    const engine::Ray ray = camera->ScreenPointToRay({h * w, g * hh});
    const engine::Vec3 normal = engine::math::kForward;
    const float facing = glm::dot(ray.direction, normal);
    // A ray almost parallel to the row's plane has no usable crossing, and the division below
    // would blow up.
    if (std::fabs(facing) < kParallel) return 0.0f;
    const float along = glm::dot(view->Position() - ray.origin, normal) / facing;
    if (along <= 0.0f) return 0.0f;
    // The sign makes the coordinate grow towards the next badge: with badges 1 unit apart, a hit
    // at x = -1.5 reads as 1.5.
    return -ray.At(along).x / distanceBetweenBadges();
}

bool BadgeSelectMenu::FollowPointer(float c, float steps, float& outScreenX) {
    Game* game = Game::Instance();
    // Input counts only with the menu fully open. If it starts closing under a finger, held turns
    // false and the hold ends through Release like any other.
    const bool held = c == 1.0f && game->IsInputHeld() && game->IsInBadgeSelect();
    float h = 0.5f, g = 0.5f;
    if (engine::Engine::Exists()) {
        const engine::Input& input = engine::Engine::Instance().GetInput();
        const float w = static_cast<float>(std::max(1, input.ScreenWidth()));
        const float hh = static_cast<float>(std::max(1, input.ScreenHeight()));
        h = std::clamp(input.PointerPosition().x, 0.0f, w - 1.0f) / w;
        g = std::clamp(input.PointerPosition().y, 0.0f, hh - 1.0f) / hh;
    }
    outScreenX = h;
    if (held) {
        const float x = PointerCoordinate(h, g);
        const engine::Vec3 pointer{h, g, 0.0f};
        if (!inputWasOn) {
            startTouchPos = {x, 0.0f, 0.0f};
            totalMouseMoveDistance = 0.0f;
            previousMousePosition = pointer;
        }
        totalMouseMoveDistance += glm::length(pointer - previousMousePosition);
        previousMousePosition = pointer;
        const bool coasting = lastMoveWasFromDrag && std::fabs(velocity / frictionLog) > kCatchCoasting;
        // A hold becomes a drag after enough travel, or at once when it lands on a row still
        // coasting from an earlier drag. Until then the row keeps moving by itself, so a plain tap
        // does not stop it.
        if (!inputTaken && (totalMouseMoveDistance > kDragStart || (!inputWasOn && coasting))) {
            velocity = 0.0f;
            velocities.fill(0.0f);
            inputTaken = true;
            listPositionWhenTouchingStarted = listPosition;
        }
        if (inputTaken) DragTo(x, steps);
    } else if (inputWasOn) {
        Release(h);
    }
    // This also runs on the frame of release, so the speed Release has just set takes effect
    // without a pause. Once nearly stopped, the row closes the last gap to 0 by a tenth every 1/60
    // s.
    if (!(held && inputTaken)) {
        Coast(listPosition, velocity, steps);
        if (std::fabs(velocity) <= kAtRest) listPosition *= std::pow(kSettle, 60.0f * engine::Time::deltaTime);
    }
    inputWasOn = held;
    return held;
}

void BadgeSelectMenu::DragTo(float x, float steps) {
    const float before = listPosition;
    const float target = listPositionWhenTouchingStarted + (startTouchPos.x - x);
    // The row trails the finger: at 60 frames a second 0.6 squared, or 0.36, of the gap remains,
    // so from 0 towards 0.5 it reaches 0.32.
    listPosition = target + Clamp01(std::pow(kDragLag, steps)) * (before - target);
    // A frame of no time has no speed: dividing by it would leave the row coasting at infinity.
    if (steps <= 0.0f) return;
    velocities[0] = (listPosition - before) / steps;
    velocity = (velocities[0] + velocities[1] + velocities[2] + velocities[3]) / 4.0f;
    // The oldest sample moves round to slot 0, where the next frame overwrites it.
    std::rotate(velocities.rbegin(), velocities.rbegin() + 1, velocities.rend());
}

void BadgeSelectMenu::Release(float screenX) {
    const int32_t v =
        ReleaseTarget(listPosition, velocity, inputTaken, screenX, Game::aspectRatio(), minVelocityThreshold);
    lastMoveWasFromDrag = inputTaken;
    inputTaken = false;
    // Solves the coasting formula backwards for the speed that stops exactly on v: from 0.3 to 1
    // it is -0.7 * -0.0513, about 0.036.
    velocity = (listPosition - static_cast<float>(v)) * frictionLog;
}

void BadgeSelectMenu::StepFocus(float c) {
    // Runs once per opening. The first affordable badge wins over a requested one, and that over
    // the worn one; the request is dropped whichever was used.
    if (c > 0.0f && selectIndexFromSlice) {
        if (showFirstAffordable) {
            FocusOn(firstAffordableIndex);
            showFirstAffordable = false;
        } else if (overrideIndex >= 1) {
            FocusOn(DisplayPositionOf(overrideIndex));
        } else {
            FocusOn(DisplayPositionOf(selectedSliceBadgeIndex()));
        }
        overrideIndex = -1;
        RebuildPreviews();
        selectIndexFromSlice = false;
        return;
    }
    selectIndexFromSlice = c <= 0.0f;
    const int32_t r = engine::math::RoundToInt(listPosition);
    if (r == 0) return;
    const int32_t old = m_currentSelectedBadge;
    FocusOn(old + r);
    // Taken from where the focus really ended up, which may be short of r. At 0.7 with a step
    // granted, the focus moves on one and the row reads -0.3, so nothing jumps on screen. The
    // drag's starting position shifts equally, or the next DragTo would pull the row back a badge.
    const int32_t n = m_currentSelectedBadge - old;
    listPositionWhenTouchingStarted -= static_cast<float>(n);
    listPosition = std::clamp(listPosition - static_cast<float>(n), -0.5f, 0.5f);
    // The focus could not move, so the row is held within half a badge and loses half its speed
    // each such frame, with no tick.
    if (n == 0) {
        velocity *= 0.5f;
        return;
    }
    MovePreviews(n);
    MainCamera::PlaySound(tickSound, AudioMixerType::UI, kTickVolume);
}

void BadgeSelectMenu::FlashWhenAtRest(float c) {
    // Any movement, or a menu not fully open, winds the timer back, so the wait starts afresh at
    // each stop.
    if (c == 1.0f && std::fabs(listPosition) <= kAtRest)
        flashBadgeTimer += Game::unscaledDeltaTime();
    else
        flashBadgeTimer = kFlashRestart;
    flashing = shouldFlashBadge();
}
