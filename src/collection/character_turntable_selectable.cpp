/*
 * Turns remote-control input on the turntable into row scrolling, accepting and leaving. Both
 * components register with the MeshButton on their own object when created and withdraw when
 * destroyed. A move handler returns true when it used the move to scroll, and false to let the
 * focus travel on. The slot component scrolls one row and the sets component all three, while
 * submit and cancel go to the CharacterTurnTable instance.
 */
#include "collection/character_turntable_selectable.h"

#include <algorithm>

#include "collection/character_turn_table.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "ui/mesh_button.h"

namespace {

// A row pulled past its left end by more than this many slots lets a further left move go on.
constexpr float kEndPull = -0.04f;

using Direction = RemoteFocusHandler::MoveDirection;

bool Sideways(Direction d) { return d == Direction::Left || d == Direction::Right; }

bool AtEnd(const CharacterTurnTable::SliceScrollState& row, Direction d) {
    return turntable_remote::HandsOnAtEnd(row.willLandAtIndex(), row.selectedIndex, row.maxScrollIndex,
                                          row.listPosition, d == Direction::Right);
}

void Attach(engine::Component& self, RemoteFocusHandler* handler) {
    if (MeshButton* button = self.Owner().GetComponent<MeshButton>()) button->focusHandler = handler;
}

// Clears the handler just when it is still this one, so a handler that has since replaced it stays
// attached.
void Detach(engine::Component& self, RemoteFocusHandler* handler) {
    if (MeshButton* button = self.Owner().GetComponent<MeshButton>(); button && button->focusHandler == handler)
        button->focusHandler = nullptr;
}

}  // namespace

bool turntable_remote::HandsOnAtEnd(int32_t willLand, int32_t selectedIndex, int32_t maxScrollIndex, float listPosition,
                                    bool right) {
    // The right end is met as soon as the row rests there; the left end only once it is pulled past it, so that
    // the first left move there bounces the row.
    if (right) return willLand == maxScrollIndex && selectedIndex == willLand && listPosition > kEndPull;
    // At index 0 and position 0 a left move is kept and bounces the row; at position -0.05, past
    // the -0.04 limit, the next one hands the focus on.
    return willLand == 0 && selectedIndex == 0 && listPosition < kEndPull;
}

void CharacterTurntableSelectableSlot::Describe(engine::Type<CharacterTurntableSelectableSlot>& type) {
    type.Field("sliceType", &CharacterTurntableSelectableSlot::sliceType);
}

void CharacterTurntableSelectableSlot::OnCreate() { Attach(*this, this); }
void CharacterTurntableSelectableSlot::OnDestroy() { Detach(*this, this); }

bool CharacterTurntableSelectableSlot::OnRemoteMove(MoveDirection direction) {
    CharacterTurnTable* table = CharacterTurnTable::Instance();
    if (!table || !Sideways(direction)) return false;
    CharacterTurnTable::SliceScrollState& row =
        table->Row(std::clamp(sliceType, 0, CharacterTurnTable::NumSliceTypes - 1));
    if (AtEnd(row, direction)) return false;
    // Counts from where the row will land, not from its current selection, so quick presses add
    // up: a row still rolling towards 3 is sent to 4.
    row.ScrollToSelectionIndex(row.willLandAtIndex() + (direction == MoveDirection::Right ? 1 : -1));
    return true;
}

void CharacterTurntableSelectableSlot::OnRemoteMovedAway() { TVOSInputModule::LimitExtraVerticalMovement(); }

// The press counts as handled even without a turntable.
bool CharacterTurntableSelectableSlot::OnRemoteSubmit() {
    if (CharacterTurnTable* table = CharacterTurnTable::Instance()) table->AcceptCharacter();
    return true;
}

void CharacterTurntableSelectableSlot::OnRemoteCancel() {
    if (CharacterTurnTable* table = CharacterTurnTable::Instance()) table->BackoutFromMenu();
}

void CharacterTurntableSelectableSets::Describe(engine::Type<CharacterTurntableSelectableSets>& type) {
    type.Field("sliceType", &CharacterTurntableSelectableSets::sliceType);
}

void CharacterTurntableSelectableSets::OnCreate() { Attach(*this, this); }
void CharacterTurntableSelectableSets::OnDestroy() { Detach(*this, this); }

bool CharacterTurntableSelectableSets::OnRemoteMove(MoveDirection direction) {
    CharacterTurnTable* table = CharacterTurnTable::Instance();
    if (!table) return false;
    // The legs' row speaks for the figure: it decides both whether an end is reached and which
    // index comes next.
    CharacterTurnTable::SliceScrollState& legs = table->Row(0);
    if (Sideways(direction) && !AtEnd(legs, direction)) {
        // Rows that showed different characters line up on the one after the legs'.
        const int32_t target = legs.willLandAtIndex() + (direction == MoveDirection::Right ? 1 : -1);
        // With the legs at 4 and the body at 7, a right move sends all three rows to 5.
        for (int t = 0; t < CharacterTurnTable::NumSliceTypes; ++t) table->Row(t).ScrollToSelectionIndex(target);
        return true;
    }
    // An upward move is still refused so that the focus can leave, but extra vertical movement is
    // limited first.
    if (direction == MoveDirection::Up) TVOSInputModule::LimitExtraVerticalMovement();
    return false;
}

bool CharacterTurntableSelectableSets::OnRemoteSubmit() {
    if (CharacterTurnTable* table = CharacterTurnTable::Instance()) table->AcceptCharacter();
    return true;
}

void CharacterTurntableSelectableSets::OnRemoteCancel() {
    if (CharacterTurnTable* table = CharacterTurnTable::Instance()) table->BackoutFromMenu();
}

void CharacterTurntableSelectableSets::OnRemoteSelect() { TVOSInputModule::LimitExtraVerticalMovement(); }
