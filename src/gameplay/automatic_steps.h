#pragma once

namespace gameplay {

class Ground;

/// How the figures that walk by themselves (the challengers and the chaser) aim their steps: the lifted foot lands
/// this far past the other foot, keeping a foot's span clear of the joints, and is never held longer than this.
namespace automatic_steps {
constexpr float kAimMin = 0.5f;
constexpr float kAimMax = 1.4f;
constexpr float kFootSpan = 0.6f;
constexpr float kLongestHold = 2.0f;

/// `aim`, for a foot aimed past one at `from`, moved so that the foot clears every joint of `lane` in reach.
float ClearOfJoints(const Ground& lane, float from, float aim);
}  // namespace automatic_steps

}  // namespace gameplay
