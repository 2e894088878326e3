#include "ui/tvos_input_module.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/pointer_target.h"
#include "game/game.h"
#include "ui/mesh_button.h"

namespace {

constexpr float kSwipeStepsPerScreen = 4.5f;
constexpr float kRestWithin = 1.5f;
constexpr float kPreferredScore = 0.1f;
/// How much a step off the line of a move counts against a neighbour, against a step along it.
constexpr float kOffLineWeight = 2.0f;
/// A neighbour lies that way when it is at most this many steps off the line for each step along it.
constexpr float kWidestOffLine = 2.0f;

using Direction = RemoteFocusHandler::MoveDirection;

bool IsBelow(const engine::SceneObject* object, const engine::SceneObject* root) {
    for (; object; object = object->Parent())
        if (object == root) return true;
    return false;
}

/// Where a button sits for the navigation: screen pixels with y up, or its world x-y without a camera.
bool ScreenPlace(const MeshButton& button, engine::Vec2& out) {
    const engine::Vec3 world = button.Owner().Position();
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        out = {world.x, world.y};
        return true;
    }
    const engine::Vec3 p = camera->WorldToScreenPoint(world);
    const engine::PixelRect r = camera->GetPixelRect();
    if (p.z <= 0.0f || p.x < r.x || p.x > r.x + r.width || p.y < r.y || p.y > r.y + r.height) return false;
    out = {p.x, -p.y};
    return true;
}

/// Whether something else would take a press at the button's middle: a result view or a dialog over it. A stand-in
/// that is not drawn (a row of figures) is never covered.
bool IsCovered(const MeshButton& button) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || button.dontDraw) return false;
    const engine::Vec3 p = camera->WorldToScreenPoint(button.Owner().Position());
    const engine::PointerTarget* top = engine::Canvas::Hit({p.x, p.y});
    return top && top != &button;
}

/// Where a button the focus may go to sits for the navigation; false when it is off the screen or covered.
bool ReachablePlace(const MeshButton& button, engine::Vec2& out) {
    return ScreenPlace(button, out) && !IsCovered(button);
}

engine::Vec2 Unit(Direction d) {
    switch (d) {
        case Direction::Left: return {-1.0f, 0.0f};
        case Direction::Right: return {1.0f, 0.0f};
        case Direction::Up: return {0.0f, 1.0f};
        case Direction::Down: return {0.0f, -1.0f};
    }
    return {0.0f, 0.0f};
}

std::vector<MeshButton*> LiveButtons() {
    std::vector<MeshButton*> out;
    for (engine::PointerTarget* target : engine::Canvas::Targets())
        if (auto* button = dynamic_cast<MeshButton*>(target)) out.push_back(button);
    return out;
}

}  // namespace

TVOSInputModule::~TVOSInputModule() { Deactivate(); }

MeshButton* TVOSInputModule::selected() const { return m_selected.Get(); }

void TVOSInputModule::Deactivate() {
    if (current == this) current = nullptr;
}

void TVOSInputModule::LimitExtraVerticalMovement() {
    if (!current) return;
    current->canExecuteInDirection[2] = false;
    current->canExecuteInDirection[3] = false;
}

void TVOSInputModule::LimitExtraMovement() {
    if (current) current->canExecuteInDirection.fill(false);
}

engine::Vec2 TVOSInputModule::uiMovementOffset() const {
    return glm::clamp(m_uiMovementOffset, engine::Vec2(-1.0f), engine::Vec2(1.0f));
}

bool TVOSInputModule::IsButtonPushPressed(bool held, bool inputBlocked) {
    if (held && inputBlocked) {
        ignoreHeldButtonUntilLetGo = true;
        return false;
    }
    if (!held) {
        ignoreHeldButtonUntilLetGo = false;
        return false;
    }
    return !ignoreHeldButtonUntilLetGo;
}

void TVOSInputModule::SetSelectedObject(MeshButton* selectable) {
    if (m_selected.Get() == selectable) return;
    m_selected = selectable;
    if (selectable && selectable->focusHandler) selectable->focusHandler->OnRemoteSelect();
}

bool TVOSInputModule::IsValidSelectable(const MeshButton* s) {
    // A button that is not drawn may still be an element's stand-in (a row of figures) for the focus.
    if (!s || !s->IsLive() || !s->interactable() || (s->dontDraw && !s->focusHandler)) return false;
    const engine::Vec3 scale = s->Owner().LossyScale();
    return scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f;
}

MeshButton* TVOSInputModule::activeValidSelectable() const {
    MeshButton* s = m_selected.Get();
    return IsValidSelectable(s) ? s : nullptr;
}

MeshButton* TVOSInputModule::LookForSelecable(engine::SceneObject* onlyAcceptChildrenOf, MeshButton* preferred) {
    MeshButton* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (MeshButton* b : LiveButtons()) {
        if (!IsValidSelectable(b)) continue;
        if (onlyAcceptChildrenOf && !IsBelow(&b->Owner(), onlyAcceptChildrenOf)) continue;
        engine::Vec2 place;
        if (!ReachablePlace(*b, place)) continue;
        float score = GetLastSelectedAtTime(b);
        if (b == preferred) score = std::max(score, kPreferredScore);
        if (score > bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best)
        SetSelectedObject(best);
    else
        lookForSelectableTimer = 1;
    return best;
}

TVOSInputModule::PreviouslySelectedItem* TVOSInputModule::GetPreviouslySelectedItem(MeshButton* selectable,
                                                                                    bool createIfNotThere) {
    if (!selectable) return nullptr;
    for (PreviouslySelectedItem& item : previouslySelectedItems)
        if (item.selectable.Get() == selectable) return &item;
    if (!createIfNotThere) return nullptr;
    // Entries of buttons that are gone make room first: their slots are of no use to anyone.
    std::erase_if(previouslySelectedItems, [](const PreviouslySelectedItem& i) { return !i.selectable; });
    previouslySelectedItems.push_back({selectable, -100.0f});
    return &previouslySelectedItems.back();
}

float TVOSInputModule::GetLastSelectedAtTime(const MeshButton* selectable) const {
    if (!selectable) return -100.0f;
    for (const PreviouslySelectedItem& item : previouslySelectedItems)
        if (item.selectable.Get() == selectable) return item.lastSelectedAtTime;
    return -100.0f;
}

void TVOSInputModule::ClearSelectionHistoryOnChildren(engine::SceneObject* transform) {
    std::erase_if(previouslySelectedItems, [transform](const PreviouslySelectedItem& i) {
        MeshButton* b = i.selectable.Get();
        return !b || (transform && IsBelow(&b->Owner(), transform));
    });
}

void TVOSInputModule::WaitAtLeastThisManyFramesBeforeAttemptingToFindSelectable(int32_t frames) {
    lookForSelectableTimer = std::max(lookForSelectableTimer, frames);
}

MeshButton* TVOSInputModule::FindNeighbour(const MeshButton& from, Direction direction) {
    engine::Vec2 origin;
    if (!ScreenPlace(from, origin)) return nullptr;
    const engine::Vec2 axis = Unit(direction);
    MeshButton* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (MeshButton* b : LiveButtons()) {
        if (b == &from || !IsValidSelectable(b)) continue;
        engine::Vec2 place;
        if (!ReachablePlace(*b, place)) continue;
        const engine::Vec2 d = place - origin;
        const float along = glm::dot(d, axis);
        const float off = std::abs(d.x * axis.y - d.y * axis.x);
        if (along <= 1e-3f || off > kWidestOffLine * along) continue;
        const float score = along + kOffLineWeight * off;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

void TVOSInputModule::Glide(float dt) {
    const float lnF = std::log(friction);
    const float decay = std::pow(friction, dt);
    const engine::Vec2 velocity = m_uiMovementVelocity;
    m_uiMovementVelocity *= decay;
    m_uiMovementOffset += velocity * ((decay - 1.0f) / lnF);
    for (int axis = 0; axis < 2; ++axis)
        if (std::abs(m_uiMovementOffset[axis] - m_uiMovementVelocity[axis] / lnF) <= kRestWithin)
            m_uiMovementOffset[axis] *= std::pow(restfulPullback, dt);
}

bool TVOSInputModule::TryMove(int axis, bool touching) {
    float& v = m_uiMovementOffset[axis];
    if (std::abs(v) < 1.0f) return false;
    const bool positive = v > 0.0f;
    const int gate = axis * 2 + (positive ? 1 : 0);
    MeshButton* before = m_selected.Get();
    if (canExecuteInDirection[static_cast<size_t>(gate)] && before) {
        const Direction d =
            axis == 0 ? (positive ? Direction::Right : Direction::Left) : (positive ? Direction::Up : Direction::Down);
        bool used = before->focusHandler && before->focusHandler->OnRemoteMove(d);
        if (!used && m_selected.Get() == before)
            if (MeshButton* next = FindNeighbour(*before, d)) {
                RemoteFocusHandler* left = before->focusHandler;
                SetSelectedObject(next);
                if (left) left->OnRemoteMovedAway();
            }
        if (used || m_selected.Get() != before) {
            ignoreHeldButtonUntilLetGo = true;
            canExecuteInDirection[static_cast<size_t>(axis * 2 + (positive ? 0 : 1))] = true;
            v -= positive ? 1.0f : -1.0f;
            m_uiMovementOffset[1 - axis] *= 0.5f;
            return true;
        }
    }
    if (touching) {
        canExecuteInDirection[static_cast<size_t>(gate)] = false;
        v = std::clamp(v, -1.0f, 1.0f);
    }
    return false;
}

void TVOSInputModule::Submit() {
    MeshButton* button = m_selected.Get();
    if (!button) return;
    if (button->focusHandler && button->focusHandler->OnRemoteSubmit()) return;
    button->OnPressed();
}

void TVOSInputModule::Step(const RemoteFrame& frame) {
    if (!activeValidSelectable()) {
        ClearSelection();
        if (!frame.canPause) {
            if (lookForSelectableTimer > 0)
                --lookForSelectableTimer;
            else
                LookForSelecable(nullptr, nullptr);
        }
    } else {
        lookForSelectableTimer = 0;
    }

    const float dt = frame.dt * 60.0f;
    const bool touching = frame.touching && !frame.inputBlocked;
    if (touching) {
        if (!wasTouchDown) {
            m_uiMovementOffset = engine::Vec2(0.0f);
            canExecuteInDirection.fill(true);
        }
        const engine::Vec2 step{frame.touchDelta.x * kSwipeStepsPerScreen / std::max(frame.screen.x, 1.0f),
                                -frame.touchDelta.y * kSwipeStepsPerScreen / std::max(frame.screen.y, 1.0f)};
        m_uiMovementOffset += step;
        // A frame that took no time says nothing of the speed: keep the last one rather than divide by zero.
        if (dt > 0.0f) m_uiMovementVelocity = step / dt;
    } else if (dt > 0.0f) {
        Glide(dt);
    }
    wasTouchDown = touching;
    // A menu can take the view away from the focused button (the roadside entrance, once its calendar is open), or
    // cover it (a won slice's view over the exchange), while the button stays live: the next key lets go of it, so
    // that it neither swallows the moves nor is pressed unseen, and an arrow brings the focus up on a button that
    // can be seen.
    if (frame.steps != engine::Vec2(0.0f) || frame.playPressed || frame.selectHeld)
        if (MeshButton* s = m_selected.Get()) {
            engine::Vec2 place;
            if (!ReachablePlace(*s, place)) ClearSelection();
        }
    // The arrow keys are a swipe of exactly one step each. In play nothing is focused until a player asks for
    // it: the first arrow brings the focus up on the button used last, without moving it on.
    const bool arrows = !frame.inputBlocked && (frame.steps.x != 0.0f || frame.steps.y != 0.0f);
    if (arrows && !activeValidSelectable()) {
        LookForSelecable(nullptr, nullptr);
    } else if (arrows) {
        canExecuteInDirection.fill(true);
        m_uiMovementVelocity = engine::Vec2(0.0f);
        for (int axis = 0; axis < 2; ++axis)
            if (frame.steps[axis] != 0.0f) m_uiMovementOffset[axis] = frame.steps[axis];
    }

    const bool lockedBefore = ignoreHeldButtonUntilLetGo;
    IsButtonPushPressed(frame.selectHeld, frame.inputBlocked);
    if (frame.selectHeld != wasButtonPushPressed) {
        if (!frame.selectHeld && !frame.inputBlocked && !lockedBefore && m_selected) Submit();
        wasButtonPushPressed = frame.selectHeld;
    }

    if (!frame.inputBlocked) {
        if (!TryMove(0, touching)) TryMove(1, touching);
        if (frame.cancelPressed)
            if (MeshButton* b = m_selected.Get(); b && b->focusHandler) b->focusHandler->OnRemoteCancel();
        // Return presses the focused button, and pauses a run when nothing is focused.
        if (frame.playPressed) {
            Game* game = Game::Instance();
            if (m_selected)
                Submit();
            else if (frame.canPause && game)
                game->SetIsPaused(true);
        }
    }

    if (MeshButton* s = activeValidSelectable()) GetPreviouslySelectedItem(s, true)->lastSelectedAtTime = frame.now;
}
