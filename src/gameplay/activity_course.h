#pragma once

#include <cstdint>

namespace gameplay {

/// What the walk must ask the activity world's course before it goes on (what it tells the course is an outcome).
/// The live events answer once the controller hands their course over; until then, and in a game without one,
/// this empty course counts nothing, has no clock and never ends.
class ActivityCourse {
public:
    ActivityCourse() = default;
    ActivityCourse(const ActivityCourse&) = default;
    ActivityCourse& operator=(const ActivityCourse&) = default;
    virtual ~ActivityCourse() = default;

    /// The controller's course, or the empty one.
    static ActivityCourse& Current();

    /// Whether the player's landings count as the course's steps now.
    virtual bool CountsSteps() const { return false; }
    /// The run's time allowance in tenths of a second; 0 without a time mission.
    virtual int32_t AllowanceInTenths() const { return 0; }
    /// Physics steps of live play counted against the allowance.
    virtual int32_t PhysicsStepsPlayed() const { return 0; }
    /// Whether the run is over as a win. The figure sets it before its winning fall is reported, so that the fall
    /// offers no revive, and takes it back when it cannot fall.
    virtual bool IsOver() const { return false; }
    virtual void SetOver(bool /*over*/) {}
};

}  // namespace gameplay
