#pragma once

#include <cstdint>

#include "engine/scene/component.h"
#include "ui/tvos_input_module.h"

class CharacterTurnTable;

/// What the remote control focuses on the character-select screen for one row of the turntable: the rows are
/// figures, not buttons, so each has a stand-in of its own. Left and right scroll its row; at an end, and up and
/// down, the focus goes on to the neighbouring element. Pressing accepts the figure; back leaves the screen.
class CharacterTurntableSelectableSlot final : public engine::Component, public RemoteFocusHandler {
public:
    static void Describe(engine::Type<CharacterTurntableSelectableSlot>& type);

    bool OnRemoteMove(MoveDirection direction) override;
    bool OnRemoteSubmit() override;
    void OnRemoteCancel() override;
    void OnRemoteMovedAway() override;

    int32_t sliceType = 0;  ///< The row: legs 0, body 1, head 2.

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

/// The stand-in for the whole figure: left and right scroll all three rows together onto one character.
class CharacterTurntableSelectableSets final : public engine::Component, public RemoteFocusHandler {
public:
    static void Describe(engine::Type<CharacterTurntableSelectableSets>& type);

    bool OnRemoteMove(MoveDirection direction) override;
    bool OnRemoteSubmit() override;
    void OnRemoteCancel() override;
    void OnRemoteSelect() override;

    int32_t sliceType = 0;  ///< Kept as the screen's authors set it; nothing reads it.

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

namespace turntable_remote {
/// Whether a sideways move on this row goes on to the neighbouring element instead of scrolling: the row is at
/// its end that way. `right` picks the direction.
bool HandsOnAtEnd(int32_t willLandAtIndex, int32_t selectedIndex, int32_t maxScrollIndex, float listPosition,
                  bool right);
}  // namespace turntable_remote
