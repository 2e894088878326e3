#pragma once

#include <memory>
#include <vector>

class ObstacleObject;
class PaverSoundTag;

namespace gameplay {

class Foot;
class Ground;

/// One paving joint across a lane, with the slab that follows it. The gap runs from `minPos` (the end of the slab
/// before) to `maxPos` (the start of this one's slab); positions are world z along the lane.
class Crack {
public:
    enum class CrackType { NORMAL = 0, FILLED = 1, EXPLOSIVE = 2, GEYSER = 3, WEB = 4 };

    static constexpr float Height = 0.0625f;        ///< Top of a slab above the ground plane.
    static constexpr float OverlapLenience = 0.5f;  ///< Share of a foot's length either side of its middle that counts.

    float minPos = 0.0f;  ///< Where the gap starts: the end of the slab before.
    float maxPos = 0.0f;  ///< Where this crack's slab starts.
    float length = 1.0f;  ///< Length of this crack's slab.
    CrackType crackType = CrackType::NORMAL;
    int crackIndex = -1;  ///< Position in the lane, consecutive; -1 outside one.
    int stepCount = 0;    ///< Clean steps onto this slab; -1 once a foot died in the gap.
    Ground* ground = nullptr;
    float xPos = 0.0f;                   ///< The lane's middle across the street.
    ObstacleObject* obstacle = nullptr;  ///< The geyser or web standing in the gap, if any.
    float obstacleTimeOffset = 0.0f;     ///< Seconds a geyser's rhythm is shifted by.
    int obstacleIndexOverride = -1;      ///< A pattern's choice of the obstacle's custom stats; -1 none.
    PaverSoundTag* sfxTag = nullptr;     ///< The slab's own step sound, if it has one.

    /// Whether a foot `width` long centred at z `pos` touches the gap.
    bool IsOverlapping(float pos, float width) const;
    float centerOfCrackHole() const { return (minPos + maxPos) * 0.5f; }
    Crack* prev() const;
    Crack* next() const;
};

}  // namespace gameplay
