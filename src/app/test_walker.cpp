/*
 * Each frame turns the actor by the arrow keys and the drag of touch 0, then steps it along its
 * new heading while space or the pointer is held. Escape puts it back at the position it had when
 * it started.
 */
#include "app/test_walker.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace app {

void TestWalker::Describe(engine::Type<TestWalker>& type) {
    type.Field("speed", &TestWalker::speed)
        .Field("turnSpeed", &TestWalker::turnSpeed)
        .Field("dragTurn", &TestWalker::dragTurn);
}

void TestWalker::OnStart() { start = Owner().LocalPosition(); }

void TestWalker::OnFrame() {
    const engine::Input& input = engine::Engine::Instance().GetInput();
    if (input.GetKeyDown(engine::Key::Escape)) {
        heading = 0.0f;
        Owner().SetLocalPosition(start);
    }
    float dt = engine::Time::deltaTime;
    if (input.GetKey(engine::Key::Left)) heading -= turnSpeed * dt;
    if (input.GetKey(engine::Key::Right)) heading += turnSpeed * dt;
    if (const engine::Touch* touch = input.FindTouch(0)) heading += touch->delta.x * dragTurn;
    Owner().SetLocalRotation(engine::math::Euler(0.0f, heading, 0.0f));
    bool held = input.GetKey(engine::Key::Space) || (input.GetPointer() && !input.IsPointerOverInterface());
    // The rotation is set first, so Forward() already follows this frame's turn. At the default
    // speed a frame of 0.02 s moves it 0.03 units.
    if (held) Owner().SetLocalPosition(Owner().LocalPosition() + Owner().Forward() * (speed * dt));
}

}  // namespace app
