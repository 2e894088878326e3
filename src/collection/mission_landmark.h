#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.h"

/// A place on the street that a mission can send the player past: a fountain, a clock tower. It reports itself to
/// the active mission once, when the player's furthest distance since the mission was accepted goes beyond it. One
/// already behind that mark when first checked never counts.
class MissionLandmark final : public engine::Component {
public:
    static void Describe(engine::Type<MissionLandmark>& type);

    void Setup(const std::string& tag) { missionTag = tag; }
    bool LandmarkSeen() const { return landmarkSeen; }

    std::string missionTag;  ///< What a mission asks for by name; empty for none.

private:
    void OnEnable() override;
    void OnFrame() override;

    bool landmarkSeen = false;
    bool readyForCheck = false;
    int32_t distance = 0;  ///< The run distance of the landmark, taken at the first check.
};
