#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "collection/character_properties.h"
#include "engine/scene/type.h"

class RandomSoundCollection;

namespace collection {

/// A third of a character: its model and the tuning of each of its body parts. The legs, the body and the head of
/// a figure may each come from a different character.
struct CharacterSliceProperties {
    enum class Type { Legs = 0, Body = 1, Head = 2 };

    static void Describe(engine::Type<CharacterSliceProperties>& type);

    std::vector<NamedBodyProperties> bodies;
    std::vector<NamedBodyProperties> femaleBodies;
    bool HasFemaleVersion = true;
    RandomSoundCollection* impactSounds = nullptr;  ///< What its fallen parts sound like hitting the world.

    /// The tuning of the part called `name`: the entry with the longest name that starts it, letter case aside;
    /// the earlier entry on equal lengths. nullptr when none does.
    const BodyProperties* GetPropertiesForBody(std::string_view name, bool female) const;
    const std::vector<NamedBodyProperties>& GetBodiesList(bool female) const;
};

struct LegsSliceProperties : CharacterSliceProperties {
    static void Describe(engine::Type<LegsSliceProperties>& type);
    bool danceWhileWalking = false;
    // What the legs sound like: the heel and toe striking, the right foot's own when it has them, and the stings
    // of a fall.
    RandomSoundCollection* heelStepSounds = nullptr;
    RandomSoundCollection* toeStepSounds = nullptr;
    RandomSoundCollection* specificRightHeelStepSounds = nullptr;
    RandomSoundCollection* specificRightToeStepSounds = nullptr;
    RandomSoundCollection* crackDeathSounds = nullptr;
    RandomSoundCollection* overStepDeathSound = nullptr;
    RandomSoundCollection* caughtPlayerDeathSound = nullptr;
};

/// The torso's posture values: how it leans, sways and swings its hands.
struct BodySliceProperties : CharacterSliceProperties {
    static void Describe(engine::Type<BodySliceProperties>& type);

    float defaultTorsoXRotation = 0.0f;  ///< Degrees of forward lean.
    float torsoZSway = 30.0f;            ///< Degrees of roll per unit of stride.
    float handSwayForwardPush = 0.0f;    ///< Accelerations, units per second squared.
    float handSwayBackwardPush = 0.0f;
    float handSwayOutwardPush = 0.0f;
    float handSwayUpwardPush = 0.0f;
    float pelvisRotationFixScale = 1.0f;
    float pelvisPositionFixScale = 1.0f;
    float shoulderPositionFixScale = 0.0f;
    float torsoFriction = 0.975f;  ///< Factor on the torso's velocity every physics step.
};

struct HeadSliceProperties : CharacterSliceProperties {
    static void Describe(engine::Type<HeadSliceProperties>& type);
    float headRotationFixScale = 1.0f;
    RandomSoundCollection* deathVO = nullptr;  ///< The yelp of a fall; the female one for a female head.
    RandomSoundCollection* femaleDeathVO = nullptr;
};

/// One character of the catalogue: its three slices.
struct CharacterProperties {
    static void Describe(engine::Type<CharacterProperties>& type);

    std::string name;  ///< The folder under "Characters/" that holds its models.
    LegsSliceProperties legs;
    BodySliceProperties body;
    HeadSliceProperties head;

    /// Gives a slice with no authored body list one default entry per part it must have.
    void AfterLoad(bool legsAuthored, bool bodyAuthored, bool headAuthored);
    const CharacterSliceProperties* GetPropertiesForSliceType(int type) const;
};

}  // namespace collection
