#pragma once

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace app {

/// The engine test scene's one actor: shows at a glance that keys, pointer and drags arrive.
class TestWalker final : public engine::Component {
public:
    static void Describe(engine::Type<TestWalker>& type);

private:
    void OnStart() override;
    void OnFrame() override;

    float speed = 1.5f;       ///< Units a second of game clock while held.
    float turnSpeed = 90.0f;  ///< Degrees a second while an arrow key is held.
    float dragTurn = 0.25f;   ///< Degrees for each pixel dragged across the screen.
    engine::Vec3 start{0.0f};
    float heading = 0.0f;  ///< Degrees about +y from the street's direction.
};

}  // namespace app
