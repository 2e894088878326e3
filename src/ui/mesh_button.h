#pragma once

#include "engine/scene/component.h"

// Not built yet: 3D mesh buttons. Only what the game controller calls so far.
class MeshButton final : public engine::Component {
public:
    static void Describe(engine::Type<MeshButton>&) {}
    /// Performs the press when the button is interactable.
    void OnPressed() {}
};
