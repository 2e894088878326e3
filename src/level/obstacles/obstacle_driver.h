#pragma once

#include <string>

#include "engine/scene/component.h"

namespace gameplay {
class Crack;
}
class ObstacleObject;
class SeededRandom;

/// Stands in the chunk for one joint's obstacle: its object holds the obstacle's visual and steps the obstacle
/// every frame and physics step. The joint's crack refers to this object; the paving takes one through `Take`, and
/// the crack reaches it through `Crack::obstacles`: its steps, the revive's fill, and `Release` when the crack is
/// destroyed.
class ObstacleDriver final : public engine::Component {
public:
    static void Describe(engine::Type<ObstacleDriver>& type);

    /// Points the paving at `Take` and the cracks at the obstacles below.
    static void Install();
    /// A pooled obstacle of `kind` for `parent`, with its visual, under the crack's chunk. May draw once.
    static engine::SceneObject* Take(const std::string& kind, SeededRandom& random, gameplay::Crack& parent);
    static void Release(gameplay::Crack& crack);
    /// The obstacle standing in the crack's joint, or nullptr.
    static ObstacleObject* Of(const gameplay::Crack& crack);

    ObstacleObject* obstacle = nullptr;

private:
    void OnFrame() override;
    void OnPhysicsStep() override;
};
