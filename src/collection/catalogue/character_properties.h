#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/type.h"

class RandomSoundCollection;

namespace collection {

/// How far one joint of a figure may turn, and how springy it is there. Angles are degrees.
struct JointProperties {
    static void Describe(engine::Type<JointProperties>& type);

    float xRange = 0.0f;       ///< Width of the swing about the joint's primary axis; 360 or more is free.
    float xMid = 0.0f;         ///< Centre of that swing.
    float yRange = 0.0f;       ///< Width of the swing about the secondary axis, centred on 0; 360 or more is free.
    float zRange = 0.0f;       ///< Width of the twist about the third axis, centred on 0; 360 or more is free.
    float springiness = 0.0f;  ///< Spring of the limits; below 0.1 counts as none.
    float stiffness = 0.0f;    ///< Spring of the drive back to the rest orientation.

    /// Every field of `over` that is authored (above the "keep" marker) replaces the one of `base`.
    static JointProperties Merge(const JointProperties& base, const JointProperties& over);
    static JointProperties Lerp(const JointProperties& from, const JointProperties& to, float t);
};

/// The tuning of one body part, authored per body name.
struct BodyProperties {
    static void Describe(engine::Type<BodyProperties>& type);

    JointProperties joint{50.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f};
    /// Overrides for a fallen figure; a value at or below -500 keeps the living one.
    JointProperties jointAfterDeath{-1000.0f, -1000.0f, -1000.0f, -1000.0f, -1000.0f, 0.0f};
    engine::Vec3 rotationOffset{0.0f};       ///< Degrees; read by the figure.
    float chanceOfDetatchingOnDeath = 0.0f;  ///< 0..1: the part flies off when the figure falls.
    float massScale = 1.0f;
    float dragOverride = 0.0f;         ///< Linear damping per second of a living figure when above 0; else 2.
    float angularDragOverride = 0.0f;  ///< Angular damping per second of a living figure when above 0; else 2.
    bool noCollider = false;
    bool forceCapsuleCollider = false;
    bool canBeExploded = true;
    bool canBeAcceleratedAfterDeath = false;
    /// Name prefixes of the parts this one passes through.
    std::vector<std::string> disableCollisionWith;
    RandomSoundCollection* impactSounds = nullptr;  ///< A fallen part hitting the world; none takes its slice's.

    bool ShouldIgnoreBodyWithName(std::string_view name) const;
};

/// Body tuning for every part whose name starts with `name`, letter case aside. An entry authored without tuning
/// serves no part.
struct NamedBodyProperties {
    static void Describe(engine::Type<NamedBodyProperties>& type);

    std::string name;
    std::optional<BodyProperties> properties;
};

}  // namespace collection
