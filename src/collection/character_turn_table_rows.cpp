// How the rows of the select screen move: a sub-slot offset and a speed under exponential friction, a landing slot
// that every release picks exactly, taps, drags and flings of one row or of all three, the rubber band at the
// list ends and the tick as a slot passes the centre.

#include <algorithm>
#include <cmath>
#include <limits>

#include "collection/catalogue/character_slice_properties.h"
#include "collection/character_turn_table.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/time.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "presentation/camera/main_camera.h"

namespace {

using ScrollRow = CharacterTurnTable::SliceScrollState;

// Friction per sixtieth of a second, as a logarithm: a speed v still has -v / ln f slots to travel.
const float kFrictionLog = std::log(0.9f);
constexpr float kFriction = 0.9f;
constexpr float kDragFollow = 0.3f;         // Of the way to the finger, per frame.
constexpr float kDragThreshold = 0.03125f;  // Screen fractions of travel before a touch becomes a drag.
constexpr float kRegrabTravel = 0.25f;      // Slots still to coast for a new touch to catch the row.
constexpr float kSideTap = 0.5f;            // Slots from the centre for a tap to count as on a neighbour.
constexpr float kFlingSpeed = 0.1f;
constexpr float kCentreTap = 0.01f;
constexpr float kScreenOutDecay = 0.6f;
constexpr float kAnchorAlignment = 0.8f;
constexpr float kSettled = 0.01f;
constexpr float kTickVolume = 0.8f;
constexpr float kRayLineReach = 20.0f;
constexpr float kParallel = 8.0f * std::numeric_limits<float>::denorm_min();

/// Round half to even, as a 32-bit integer; anything beyond its range, infinity included, gives its minimum.
int32_t Nearest(double x) {
    double r = std::nearbyint(x);
    if (!std::isfinite(r) || r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

float Decay(float perSixtieth, float dt) { return std::pow(perSixtieth, 60.0f * dt); }

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

bool IsInCharacterScreens(const Game& game) {
    return game.IsInCharacterSelect() || game.IsInStickerEditor() || game.IsInBadgeSelect();
}

int32_t ClampToRow(const ScrollRow& s, int32_t index) {
    return std::clamp(index, s.minScrollIndex, std::max(s.minScrollIndex, s.maxScrollIndex));
}

// Out of the screen the row always rests on the saved character, so the player walks as saved; a saved slice that
// is locked is forgotten.
void RestOnSavedCharacter(ScrollRow& s) {
    int32_t idx = s.SavedListIndex();
    const collection::CharacterSliceProperties* saved =
        idx >= 0 ? s.selectableSlices[static_cast<size_t>(idx)] : nullptr;
    if (saved && !saved->isUnlocked()) {
        if (s.savedIndex) s.savedIndex->SetValue(0);
        idx = std::max(0, s.SavedListIndex());
    }
    idx = std::max(0, idx);
    s.listPosition = static_cast<float>(idx - s.selectedIndex);
}

// A touch becomes a drag once it has travelled, or at once when it catches a row still coasting from a fling.
void TrackTouch(ScrollRow& s, const engine::Vec3& viewport, bool newPress) {
    s.totalMouseMoveDistance += glm::distance(viewport, s.previousMousePosition);
    s.previousMousePosition = viewport;
    bool regrab = newPress && s.lastMoveWasFromDrag && std::abs(-s.velocity / kFrictionLog) > kRegrabTravel;
    if (!s.inputTaken && (s.totalMouseMoveDistance > kDragThreshold || regrab)) {
        s.velocity = 0.0f;
        s.velocities.fill(0.0f);
        s.inputTaken = true;
        s.listPositionWhenTouchingStarted = s.listPosition;
    }
}

// A row with nowhere to go, or pulled past an end of its list, slows and springs back onto its slot; gives the
// landing offset that is left.
int32_t SettleAtRest(ScrollRow& s, bool dragging, int32_t landing, float screenAmount, float dt) {
    if (!dragging && landing == 0) {
        s.listPosition *= Decay(kFriction, dt);
        s.velocity *= Decay(kFriction, dt);
    }
    bool pushedOut = (s.selectedIndex <= s.minScrollIndex && s.listPosition < 0.0f) ||
                     (s.selectedIndex >= s.maxScrollIndex && s.listPosition > 0.0f);
    if (pushedOut) {
        s.velocity *= Decay(kFriction, dt);
        s.listPosition *= Decay(kFriction, dt);
        landing = 0;
    }
    if (screenAmount < 1.0f) s.listPosition *= Decay(kScreenOutDecay, dt);
    return landing;
}

// A dragged row's speed is the mean of its last few frames' travel, so that a release flings it as it moved.
void RecordDragSpeed(ScrollRow& s, float moved) {
    std::rotate(s.velocities.rbegin(), s.velocities.rbegin() + 1, s.velocities.rend());
    s.velocities[0] = moved;
    float sum = 0.0f;
    for (float v : s.velocities) sum += v;
    s.velocity = sum / static_cast<float>(s.velocities.size());
}

}  // namespace

const collection::CharacterSliceProperties* ScrollRow::selectedSlice() const {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int32_t>(selectableSlices.size())) return nullptr;
    return selectableSlices[static_cast<size_t>(selectedIndex)];
}

int32_t ScrollRow::willLandAtIndex() const {
    int32_t offset = willLandAtSelectionOffset == CharacterTurnTable::InvalidWillLandAtSelectionOffset
                         ? 0
                         : willLandAtSelectionOffset;
    return ClampToRow(*this, selectedIndex + offset);
}

const collection::CharacterSliceProperties* ScrollRow::willLandAtSlice() const {
    int32_t i = willLandAtIndex();
    if (i < 0 || i >= static_cast<int32_t>(selectableSlices.size())) return nullptr;
    return selectableSlices[static_cast<size_t>(i)];
}

bool ScrollRow::isSelectedUnlocked() const { return selectedSlice() && selectedSlice()->isUnlocked(); }

bool ScrollRow::willLandOnUnlocked() const { return willLandAtSlice() && willLandAtSlice()->isUnlocked(); }

bool ScrollRow::isSettled() const {
    bool noLanding = willLandAtSelectionOffset == 0 ||
                     willLandAtSelectionOffset == CharacterTurnTable::InvalidWillLandAtSelectionOffset;
    return noLanding && !inputDown && std::abs(velocity) < kSettled && std::abs(listPosition) < kSettled;
}

float ScrollRow::GetDifferenceToOtherState(const ScrollRow& other) const {
    return (listPosition - other.listPosition) + static_cast<float>(selectedIndex - other.selectedIndex);
}

void ScrollRow::ScrollToSelectionIndex(int32_t newSelectedIndex) {
    inputTaken = inputDown = lastMoveWasFromDrag = false;
    willLandAtSelectionOffset = newSelectedIndex - selectedIndex;
    velocity = (listPosition - static_cast<float>(willLandAtSelectionOffset)) * kFrictionLog;
    if (willLandOnUnlocked()) lastUnlockedIndexWasGoingToLandAt = willLandAtIndex();
}

int32_t ScrollRow::GetUnlockedIndexInDirection(int32_t startPoint, int32_t direction) const {
    int32_t step = direction <= 0 ? -1 : 1;
    for (int32_t i = startPoint; i >= 0 && i <= maxScrollIndex && i < static_cast<int32_t>(selectableSlices.size());
         i += step)
        if (selectableSlices[static_cast<size_t>(i)] && selectableSlices[static_cast<size_t>(i)]->isUnlocked())
            return i;
    return -1;
}

int32_t ScrollRow::ListIndexOfCharacter(int32_t characterIndex) const {
    for (size_t i = 0; i < selectableSlices.size(); ++i)
        if (selectableSlices[i] && selectableSlices[i]->characterIndex() == characterIndex)
            return static_cast<int32_t>(i);
    return -1;
}

// A saved character that is owned but no longer shown (its event is over), or not in the catalogue at all, has no
// place in the list: it counts as character 0, or the row and the way back would look for it for ever.
int32_t ScrollRow::SavedCharacterIndex() const {
    int32_t saved = savedIndex ? savedIndex->Value() : 0;
    return ListIndexOfCharacter(saved) >= 0 ? saved : 0;
}

int32_t ScrollRow::SavedListIndex() const { return ListIndexOfCharacter(SavedCharacterIndex()); }

CharacterTurnTable::Pointer CharacterTurnTable::ReadPointer(float screenAmount) const {
    Pointer pointer;
    Game* game = Game::Instance();
    engine::Engine* engine = engine::Engine::Exists() ? &engine::Engine::Instance() : nullptr;
    if (!game || !engine) return pointer;
    // The pointer's place on the screen is known whether or not it is held: a touch measures its travel by it,
    // up to the frame it lifts.
    const engine::Input& input = engine->GetInput();
    float w = static_cast<float>(std::max(1, input.ScreenWidth()));
    float h = static_cast<float>(std::max(1, input.ScreenHeight()));
    engine::Vec2 pixel = glm::clamp(input.PointerPosition(), engine::Vec2(0.0f), engine::Vec2(w - 1.0f, h - 1.0f));
    pointer.viewport = {pixel.x / w, pixel.y / h, 0.0f};
    if (screenAmount != 1.0f || !game->IsInCharacterSelect() || !game->IsInputHeld() || forceHideButtons())
        return pointer;
    pointer.computed = true;
    engine::Camera* camera = MainCamera::Instance();
    if (!camera) return pointer;
    engine::Vec3 across = glm::normalize(slicesAxis);
    engine::Vec3 outward = glm::normalize(glm::cross(across, engine::math::kUp));
    // The column of the screen under the finger, as a plane through the camera; where the row line crosses it
    // gives the finger's place along the row, whatever height the finger is at.
    engine::Ray top = camera->ScreenPointToRay({pixel.x, 0.0f});
    engine::Ray middle = camera->ScreenPointToRay({pixel.x, 0.5f * h});
    engine::Ray bottom = camera->ScreenPointToRay({pixel.x, h - 1.0f});
    engine::Vec3 vertical = glm::normalize(top.At(1.0f) - bottom.At(1.0f));
    engine::Vec3 n = glm::normalize(glm::cross(vertical, middle.direction));
    engine::Vec3 lineStart = outward * boxZ() + engine::math::kUp - across * kRayLineReach;
    float denominator = glm::dot(n, across);
    if (std::abs(denominator) > kParallel) {
        float t = glm::dot(n, middle.origin - lineStart) / denominator;
        if (t > 0.0f) pointer.p.x = glm::dot(lineStart + across * t, across) / distanceBetweenCharacters();
    }
    engine::Ray own = camera->ScreenPointToRay(pixel);
    float facing = glm::dot(outward, own.direction);
    if (std::abs(facing) > kParallel) {
        float t = (boxZ() - glm::dot(outward, own.origin)) / facing;
        if (t > 0.0f) pointer.p.y = own.At(t).y;
    }
    return pointer;
}

bool CharacterTurnTable::InBand(int type, const engine::Vec3& p) const {
    float spacing = distanceBetweenBackingLayerBoxes, bottom = bottomBackingLayerBoxHeight;
    float widen = std::abs(p.x) < 0.5f || Game::aspectRatio() < 0.9f ? 0.5f * spacing : 0.0f;
    float low = bottom - 0.5f * spacing - widen, high = bottom + 2.5f * spacing + widen;
    float from = type == 0 ? low : bottom + (static_cast<float>(type) - 0.5f) * spacing;
    float to = type == NumSliceTypes - 1 ? high : bottom + (static_cast<float>(type) + 0.5f) * spacing;
    return p.y >= from && p.y < to;
}

bool CharacterTurnTable::OutsideBands(const engine::Vec3& p) const {
    return std::none_of(scrollStates.begin(), scrollStates.end(),
                        [&](const ScrollRow& r) { return InBand(static_cast<int>(&r - scrollStates.data()), p); });
}

void CharacterTurnTable::UpdateScrollBounds(bool newPress) {
    bool anyLanding = std::any_of(scrollStates.begin(), scrollStates.end(), [](const ScrollRow& r) {
        return r.willLandAtSelectionOffset != 0 && r.willLandAtSelectionOffset != InvalidWillLandAtSelectionOffset;
    });
    if (!newPress && anyLanding) return;
    for (ScrollRow& r : scrollStates) {
        r.minScrollIndex = 0;
        r.maxScrollIndex = static_cast<int32_t>(r.selectableSlices.size()) - 1;
    }
}

void CharacterTurnTable::StartTouch(ScrollRow& s, const Pointer& pointer) {
    s.totalMouseMoveDistance = 0.0f;
    s.startTouchPos = pointer.p;
    s.inputTaken = false;
    s.inputDown = true;
    s.previousMousePosition = pointer.viewport;
    s.listPositionWhenTouchingStarted = s.listPosition;
}

void CharacterTurnTable::UpdateRow(int type, const Pointer& pointer, bool newPress, float screenAmount, float dt) {
    ScrollRow& s = Row(type);
    s.canConfirmSelection = false;
    float startPosition = s.listPosition;
    if (screenAmount == 0.0f && !IsInCharacterScreens(*Game::Instance())) RestOnSavedCharacter(s);
    if (newPress && !s.inputDown &&
        (selectionType == SelectionType::Set || InBand(type, pointer.p) || OutsideBands(pointer.p)))
        StartTouch(s, pointer);
    if (screenAmount < 1.0f) {
        s.inputTaken = s.inputDown = s.lastMoveWasFromDrag = false;
        s.velocity = 0.0f;
    }
    if (s.inputDown) TrackTouch(s, pointer.viewport, newPress);
    bool dragging = pointer.computed && s.inputTaken;
    int32_t landing = 0;
    if (dragging) {
        float target = s.listPositionWhenTouchingStarted + s.startTouchPos.x - pointer.p.x;
        s.listPosition += (target - s.listPosition) * kDragFollow;
    } else {
        landing = ReleaseAndCoast(type, s, pointer.computed, dt);
    }
    if (landing == InvalidWillLandAtSelectionOffset) landing = 0;
    int32_t crossed = SnapToNearestSlot(s);
    landing = ClampToRow(s, landing + crossed + s.selectedIndex) - s.selectedIndex;
    s.willLandAtSelectionOffset = SettleAtRest(s, dragging, landing, screenAmount, dt);
    if (s.willLandOnUnlocked()) s.lastUnlockedIndexWasGoingToLandAt = s.willLandAtIndex();
    if (dragging) RecordDragSpeed(s, s.listPosition - static_cast<float>(crossed) - startPosition);
    s.cappedListPosition = s.listPosition;
    if (s.selectedIndex <= s.minScrollIndex && s.listPosition < 0.0f)
        s.cappedListPosition = -pullbackBoundsCurve.Evaluate(-s.listPosition);
    if (s.selectedIndex >= s.maxScrollIndex && s.listPosition > 0.0f)
        s.cappedListPosition = pullbackBoundsCurve.Evaluate(s.listPosition);
}

// Without a finger on it the row coasts under friction; gives the slot it will come to rest at, as an offset.
int32_t CharacterTurnTable::ReleaseAndCoast(int type, ScrollRow& s, bool pressActive, float dt) {
    if (!pressActive && s.inputDown) {
        bool everyRow =
            std::all_of(scrollStates.begin(), scrollStates.end(), [](const ScrollRow& r) { return r.inputDown; });
        if (everyRow)
            ReleaseGroup(s);
        else
            ReleaseSingle(type, s);
    }
    s.canConfirmSelection = true;
    int32_t landing = Nearest(static_cast<double>(s.listPosition) - static_cast<double>(s.velocity) / kFrictionLog);
    float k = std::pow(kFriction, 120.0f * dt);
    s.listPosition += s.velocity * (k - 1.0f) / kFrictionLog;
    s.velocity *= k;
    if (s.velocity == 0.0f) s.listPosition *= Decay(kFriction, dt);
    return landing;
}

// Once the row has moved half a slot the next slot is the selected one, with a tick; gives how many slots the
// offset moved back by.
int32_t CharacterTurnTable::SnapToNearestSlot(ScrollRow& s) {
    int32_t newIndex = ClampToRow(s, s.selectedIndex + Nearest(s.listPosition));
    if (newIndex == s.selectedIndex) return 0;
    int32_t crossed = s.selectedIndex - newIndex;
    PlayTick();
    s.selectedIndex = newIndex;
    s.listPositionWhenTouchingStarted += static_cast<float>(crossed);
    s.listPosition = std::clamp(s.listPosition + static_cast<float>(crossed), -0.5f, 0.5f);
    return crossed;
}

// A release while all three rows are held moves the whole figure: a fling by its fastest row, a side tap by one
// character. Rows that showed different characters first line up on one.
void CharacterTurnTable::ReleaseGroup(ScrollRow& s) {
    float v = 0.0f;
    for (const ScrollRow& r : scrollStates)
        if (std::abs(r.velocity) > std::abs(v)) v = r.velocity;
    int32_t t0 = 0, dir = 0;
    bool dragged = s.inputTaken;
    if (dragged) {
        t0 = Nearest(static_cast<double>(s.listPosition) - static_cast<double>(v) / kFrictionLog);
        dir = std::abs(v) > kFlingSpeed ? static_cast<int32_t>(Sign(v)) : 0;
    } else {
        dir = std::abs(s.startTouchPos.x) > kSideTap ? static_cast<int32_t>(Sign(s.startTouchPos.x)) : 0;
        t0 = willAllLandAtSameSelection() ? dir : 0;
    }
    int32_t base = 0;
    if (t0 < 0 || dir < 0) {
        base = std::numeric_limits<int32_t>::max();
        for (const ScrollRow& r : scrollStates) base = std::min(base, r.willLandAtIndex());
    } else if (t0 > 0 || dir > 0) {
        base = std::numeric_limits<int32_t>::min();
        for (const ScrollRow& r : scrollStates) base = std::max(base, r.willLandAtIndex());
    } else {
        base = Row(std::clamp(lastSliceTypeWithAnyVelocity, 0, NumSliceTypes - 1)).selectedIndex;
    }
    for (ScrollRow& r : scrollStates) {
        r.ScrollToSelectionIndex(base + t0);
        r.lastMoveWasFromDrag = dragged;
    }
}

void CharacterTurnTable::ReleaseSingle(int type, ScrollRow& s) {
    int32_t t0 = Nearest(static_cast<double>(s.listPosition) - static_cast<double>(s.velocity) / kFrictionLog);
    float predicted = s.listPosition - s.velocity / kFrictionLog;
    s.lastMoveWasFromDrag = s.inputTaken;
    if (!s.inputTaken) {
        s.velocity = 0.0f;
        if (std::abs(s.startTouchPos.x) > kSideTap) {
            t0 += static_cast<int32_t>(Sign(s.startTouchPos.x));
        } else if (std::abs(s.listPosition) < kCentreTap) {
            // Tapping the centre slice completes that character's set.
            for (int t = 0; t < NumSliceTypes; ++t)
                if (t != type) Row(t).ScrollToSelectionIndex(s.selectedIndex + t0);
        }
    }
    if (s.velocity == 0.0f) {
        s.velocity = (s.listPosition - static_cast<float>(t0)) * kFrictionLog;
    } else {
        float denominator = predicted - s.listPosition;
        s.velocity *= denominator == 0.0f ? 1.0f : (static_cast<float>(t0) - s.listPosition) / denominator;
    }
    s.inputTaken = s.inputDown = false;
}

void CharacterTurnTable::AlignDragAnchors(float dt) {
    float sum = 0.0f;
    int count = 0;
    for (const ScrollRow& r : scrollStates)
        if (r.inputTaken) {
            sum += r.listPositionWhenTouchingStarted - static_cast<float>(Nearest(r.listPositionWhenTouchingStarted));
            ++count;
        }
    if (count == 0) return;
    float m = sum / static_cast<float>(count);
    float keep = engine::math::Clamp01(Decay(kAnchorAlignment, dt));
    for (ScrollRow& r : scrollStates) {
        if (!r.inputTaken) continue;
        float shared = static_cast<float>(Nearest(r.listPositionWhenTouchingStarted)) + m;
        r.listPositionWhenTouchingStarted = shared + (r.listPositionWhenTouchingStarted - shared) * keep;
    }
}

void CharacterTurnTable::ScrollBackToSaved() {
    if (!scrollToPreviousSelectionAndExit) return;
    for (ScrollRow& r : scrollStates) {
        int32_t idx = r.SavedListIndex();
        if (idx >= 0 && r.willLandAtIndex() != idx) r.ScrollToSelectionIndex(idx);
    }
    if (isSavedSelectionSelected()) BackoutFromMenu();
}

void CharacterTurnTable::PlayTick() {
    Game* game = Game::Instance();
    float now = Game::unscaledTime();
    if (!game || game->characterSelectMenuAmount < 1.0f) return;
    if (now - lastPlayedTickAtTime <= tickSoundThrottle || now - lastPlayedClickOutAtTime <= clickToTickSoundThrottle)
        return;
    lastPlayedTickAtTime = now;
    MainCamera::PlaySound(tickSound, AudioMixerType::UI, kTickVolume);
}
