#pragma once

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/object.h"

class MeshButton;

namespace playtest {

/// A button a player could press now: live, interactable, its middle on screen and not covered by another.
struct PressableButton {
    std::string name;
    engine::Ref<MeshButton> button;
    engine::Vec2 pixel{0.0f};  ///< Its middle, in pixels from the top left.
};

std::vector<PressableButton> PressableButtons();

}  // namespace playtest
