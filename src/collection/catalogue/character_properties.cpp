/*
 * Combines, blends and queries the joint and body tuning of a figure's parts, and registers the
 * fields of these structs with the engine's type descriptions. An after-death joint holds
 * overrides for the living one, and merging settles each field on its own by comparing the
 * override with a marker value. The functions keep no state between calls.
 */
#include "collection/catalogue/character_properties.h"

#include "presentation/sound/sound_collection.h"

#include <algorithm>

namespace collection {

namespace {
// Authored overrides at or below this keep the value they would replace.
constexpr float kKeepMarker = -500.0f;

// The marker itself keeps the base: an override of -500 or -1000 yields `base`, while 0 or -30
// replaces it, so an angle can be overridden to a negative value.
float Pick(float base, float over) { return over > kKeepMarker ? over : base; }
}  // namespace

void JointProperties::Describe(engine::Type<JointProperties>& type) {
    type.Field("xRange", &JointProperties::xRange)
        .Field("xMid", &JointProperties::xMid)
        .Field("yRange", &JointProperties::yRange)
        .Field("zRange", &JointProperties::zRange)
        .Field("springiness", &JointProperties::springiness)
        .Field("stiffness", &JointProperties::stiffness);
}

JointProperties JointProperties::Merge(const JointProperties& base, const JointProperties& over) {
    JointProperties m;
    m.xRange = Pick(base.xRange, over.xRange);
    m.xMid = Pick(base.xMid, over.xMid);
    m.yRange = Pick(base.yRange, over.yRange);
    m.zRange = Pick(base.zRange, over.zRange);
    m.springiness = Pick(base.springiness, over.springiness);
    // Stiffness uses its own markers: 0 keeps the base and a negative value turns it off. Over a
    // base of 20, an override of 0 gives 20, -1 gives 0 and 5 gives 5.
    m.stiffness = over.stiffness == 0.0f ? base.stiffness : std::max(over.stiffness, 0.0f);
    return m;
}

JointProperties JointProperties::Lerp(const JointProperties& from, const JointProperties& to, float t) {
    // Clamping stops the blend at its ends: from 10 to 50, t = 0.25 gives 20 and t = 3 gives 50.
    t = engine::math::Clamp01(t);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    // The values fill the struct by position, so their order must follow the field declarations.
    return {mix(from.xRange, to.xRange),           mix(from.xMid, to.xMid),
            mix(from.yRange, to.yRange),           mix(from.zRange, to.zRange),
            mix(from.springiness, to.springiness), mix(from.stiffness, to.stiffness)};
}

void BodyProperties::Describe(engine::Type<BodyProperties>& type) {
    type.Field("joint", &BodyProperties::joint)
        .Field("jointAfterDeath", &BodyProperties::jointAfterDeath)
        .Field("rotationOffset", &BodyProperties::rotationOffset)
        .Field("chanceOfDetatchingOnDeath", &BodyProperties::chanceOfDetatchingOnDeath)
        .Field("massScale", &BodyProperties::massScale)
        .Field("dragOverride", &BodyProperties::dragOverride)
        .Field("angularDragOverride", &BodyProperties::angularDragOverride)
        .Field("noCollider", &BodyProperties::noCollider)
        .Field("forceCapsuleCollider", &BodyProperties::forceCapsuleCollider)
        .Field("canBeExploded", &BodyProperties::canBeExploded)
        .Field("canBeAcceleratedAfterDeath", &BodyProperties::canBeAcceleratedAfterDeath)
        .Field("disableCollisionWith", &BodyProperties::disableCollisionWith)
        .Field("impactSounds", &BodyProperties::impactSounds);
}

// Letter case matters here, unlike in the slice's tuning lookup. An empty list matches nothing; an
// empty prefix matches every name.
bool BodyProperties::ShouldIgnoreBodyWithName(std::string_view name) const {
    return std::any_of(disableCollisionWith.begin(), disableCollisionWith.end(),
                       [name](const std::string& prefix) { return name.starts_with(prefix); });
}

void NamedBodyProperties::Describe(engine::Type<NamedBodyProperties>& type) {
    type.Field("name", &NamedBodyProperties::name).Field("properties", &NamedBodyProperties::properties);
}

}  // namespace collection
