/*
 * Registers the fields of a character and its three slices with the engine's type description,
 * fills in default body entries after loading, and finds the tuning for a named body part.
 * DescribeSliceFields lists the shared fields for the base and the derived slices, which then add
 * their own. AfterLoad has to run before lookups on a slice without an authored list, since
 * GetPropertiesForBody searches whichever list GetBodiesList picks and finds nothing in an empty
 * one.
 */
#include "collection/character_slice_properties.h"

#include "presentation/sound_collection.h"

#include <cctype>

namespace collection {

namespace {
// The length test comes first so that text[i] stays in range. An empty prefix matches any text.
// The casts matter because std::tolower is undefined for negative values, which a plain char can
// hold.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Appends without clearing, so calling it twice for one list leaves duplicate entries.
void DefaultBodies(std::vector<NamedBodyProperties>& bodies, std::initializer_list<const char*> names) {
    for (const char* n : names) bodies.push_back({n, BodyProperties{}});
}
}  // namespace

// Every slice class lists the shared fields as its own, so that a slice reads as one flat object.
template <class T>
void DescribeSliceFields(engine::Type<T>& type) {
    using Bodies = std::vector<NamedBodyProperties>;
    // The casts turn pointers to base members into pointers to members of T, so the shared fields
    // register as T's own.
    type.Field("bodies", static_cast<Bodies T::*>(&CharacterSliceProperties::bodies))
        .Field("femaleBodies", static_cast<Bodies T::*>(&CharacterSliceProperties::femaleBodies))
        .Field("HasFemaleVersion", static_cast<bool T::*>(&CharacterSliceProperties::HasFemaleVersion))
        .Field("impactSounds", static_cast<RandomSoundCollection * T::*>(&CharacterSliceProperties::impactSounds));
}

void CharacterSliceProperties::Describe(engine::Type<CharacterSliceProperties>& type) { DescribeSliceFields(type); }

const std::vector<NamedBodyProperties>& CharacterSliceProperties::GetBodiesList(bool female) const {
    // The female list needs all three conditions. A slice that claims a female version but has an
    // empty femaleBodies falls back to bodies, so its lookups still have entries to search.
    return female && HasFemaleVersion && !femaleBodies.empty() ? femaleBodies : bodies;
}

const BodyProperties* CharacterSliceProperties::GetPropertiesForBody(std::string_view name, bool female) const {
    const NamedBodyProperties* best = nullptr;
    // With entries "Arm" and "Forearm", the name "forearm_L" finds "Forearm"; "Arm" fails because
    // a match must begin at the first letter. An entry with an empty name matches everything at
    // length 0, so it loses to a longer match.
    for (const NamedBodyProperties& entry : GetBodiesList(female))
        if (StartsWithIgnoringCase(name, entry.name) && (!best || entry.name.size() > best->name.size())) best = &entry;
    // The pointer leads into the slice's own vector, so adding entries to that list can leave it
    // dangling.
    return best ? &best->properties : nullptr;
}

void LegsSliceProperties::Describe(engine::Type<LegsSliceProperties>& type) {
    DescribeSliceFields(type);
    type.Field("danceWhileWalking", &LegsSliceProperties::danceWhileWalking)
        .Field("heelStepSounds", &LegsSliceProperties::heelStepSounds)
        .Field("toeStepSounds", &LegsSliceProperties::toeStepSounds)
        .Field("specificRightHeelStepSounds", &LegsSliceProperties::specificRightHeelStepSounds)
        .Field("specificRightToeStepSounds", &LegsSliceProperties::specificRightToeStepSounds)
        .Field("crackDeathSounds", &LegsSliceProperties::crackDeathSounds)
        .Field("overStepDeathSound", &LegsSliceProperties::overStepDeathSound)
        .Field("caughtPlayerDeathSound", &LegsSliceProperties::caughtPlayerDeathSound);
}

void BodySliceProperties::Describe(engine::Type<BodySliceProperties>& type) {
    DescribeSliceFields(type);
    type.Field("defaultTorsoXRotation", &BodySliceProperties::defaultTorsoXRotation)
        .Field("torsoZSway", &BodySliceProperties::torsoZSway)
        .Field("handSwayForwardPush", &BodySliceProperties::handSwayForwardPush)
        .Field("handSwayBackwardPush", &BodySliceProperties::handSwayBackwardPush)
        .Field("handSwayOutwardPush", &BodySliceProperties::handSwayOutwardPush)
        .Field("handSwayUpwardPush", &BodySliceProperties::handSwayUpwardPush)
        .Field("pelvisRotationFixScale", &BodySliceProperties::pelvisRotationFixScale)
        .Field("pelvisPositionFixScale", &BodySliceProperties::pelvisPositionFixScale)
        .Field("shoulderPositionFixScale", &BodySliceProperties::shoulderPositionFixScale)
        .Field("torsoFriction", &BodySliceProperties::torsoFriction);
}

void HeadSliceProperties::Describe(engine::Type<HeadSliceProperties>& type) {
    DescribeSliceFields(type);
    type.Field("headRotationFixScale", &HeadSliceProperties::headRotationFixScale)
        .Field("deathVO", &HeadSliceProperties::deathVO)
        .Field("femaleDeathVO", &HeadSliceProperties::femaleDeathVO);
}

void CharacterProperties::Describe(engine::Type<CharacterProperties>& type) {
    type.Field("name", &CharacterProperties::name)
        .Field("legs", &CharacterProperties::legs)
        .Field("body", &CharacterProperties::body)
        .Field("head", &CharacterProperties::head);
}

void CharacterProperties::AfterLoad(bool legsAuthored, bool bodyAuthored, bool headAuthored) {
    // The flags decide, not the list sizes: a list authored as empty stays empty. femaleBodies is
    // left alone, since GetBodiesList falls back to bodies when it is empty.
    if (!headAuthored) DefaultBodies(head.bodies, {"Head"});
    if (!bodyAuthored) DefaultBodies(body.bodies, {"Belly", "Arm", "Forearm", "Shoulders"});
    if (!legsAuthored) DefaultBodies(legs.bodies, {"Pelvis", "Foot"});
}

const CharacterSliceProperties* CharacterProperties::GetPropertiesForSliceType(int type) const {
    // The numbers match CharacterSliceProperties::Type. Other values give nullptr, so callers must
    // check when the type may be out of range.
    switch (type) {
        case 0: return &legs;
        case 1: return &body;
        case 2: return &head;
        default: return nullptr;
    }
}

}  // namespace collection
