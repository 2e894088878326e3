#pragma once

namespace gameplay {

class Crack;
class Foot;

/// What a joint asks of the hazard standing in it (a fire vent, a web, a filler). The street's obstacles answer
/// and hand themselves to `Crack::obstacles` when their types are registered; each call is for a crack whose
/// `obstacle` is set.
class JointObstacles {
public:
    /// Hands the crack's obstacle back to its pool and takes its object out of the chunk.
    virtual void Release(Crack& crack) = 0;
    /// A revive filled the joint: the obstacle keeps its rhythm but harms no one for the rest of the run.
    virtual void Fill(Crack& crack) = 0;
    /// A new run opens what a revive filled.
    virtual void Open(Crack& crack) = 0;
    /// A foot landed on the joint, or left it; only a web minds.
    virtual void SteppedOn(Crack& crack, Foot& foot) = 0;
    virtual void SteppedOff(Crack& crack, Foot& foot) = 0;

protected:
    ~JointObstacles() = default;
};

}  // namespace gameplay
