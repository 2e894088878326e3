#pragma once

#include <limits>

namespace gameplay {
class BiPed;
class Ground;
}  // namespace gameplay

namespace level {

/// A careful player for tests and the playtest tool: it presses, holds for as long as it takes to land the foot in
/// the middle of a slab ahead, releases, lets the foot land, and goes again. It only ever decides the button.
class CarefulWalker {
public:
    /// `preferredStride`: how far ahead of the standing foot's middle it likes to land, in units.
    CarefulWalker(const gameplay::BiPed& biPed, const gameplay::Ground& lane,
                  float preferredStride = kComfortableStride);

    static constexpr float kComfortableStride = 0.9f;

    /// The button for the coming physics step; call once a step, before the figure's step.
    bool Decide();
    int StepsTaken() const { return steps; }
    /// From the next step on, aims the foot at the middle of the joint a stride ahead instead of a slab: a stumble.
    void AimAtJoint(bool aim) { aimAtJoint = aim; }
    /// Physics steps the last step's button was held.
    int LastHoldSteps() const { return lastHold; }

private:
    /// Where the middle of the foot should come down: the middle of a slab a comfortable stride ahead.
    float ChooseTarget(float limit = std::numeric_limits<float>::max()) const;
    /// +1 while the figure walks along the street, -1 while it walks back.
    float Along() const;
    bool StandsOnTimedSlab() const;
    bool StraddlesVent() const;
    /// The middle of a vent that a step towards `to` would start across too near its next shot; the largest
    /// float when there is none.
    float VentAhead(float to) const;
    bool VentAfterTimedSlab(float to) const;
    /// Whether a step towards `to` would walk into the path of a car crossing the pavement.
    bool CarCrossing(float to) const;

    const gameplay::BiPed& biPed;
    const gameplay::Ground& lane;
    float preferredStride;
    bool aimAtJoint = false;
    bool holding = false;
    int heldFor = 0;
    int restFor = 0;
    int steps = 0;
    int lastHold = 0;
    float target = 0.0f;
};

}  // namespace level
