#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/pavement_placer.h"

namespace engine {
class Template;
}

namespace level {

class PavementPattern;

/// On a decorated slab template: whether figures may stand beside it, and the tag a mission counts it by.
class PaverInfo final : public engine::Component {
public:
    static void Describe(engine::Type<PaverInfo>& type);

    bool allowMidgroundCharacters = true;
    std::string missionTag;
};

/// The richer paving: slab lengths come from authored size classes, each with its own decorated slabs; a joint may
/// be a fire vent, a slab may collapse once stepped on, and a scripted pattern of hazards may be laid in. The row
/// is then fitted to its length in proportional passes that keep every slab near the length of a class.
class PavementPlacerExtra final : public PavementPlacer {
public:
    /// A class of slab length with the decorated slabs drawn at it.
    struct ObjectSize {
        static void Describe(engine::Type<ObjectSize>& type);
        float Min() const { return length - SizeTolerance; }
        float Max() const { return length + SizeTolerance; }

        float length = 1.0f;
        float chance = 1.0f;  ///< Relative weight.
        std::vector<engine::Template*> pavers;
    };

    static void Describe(engine::Type<PavementPlacerExtra>& type);
    static bool FitsInTolerance(float rhs, float lhs);

    void CreateCracks(SeededRandom& random, gameplay::Ground& ground, engine::SceneObject& chunkTransform,
                      float startPos, float xPos, gameplay::Crack*& firstCrack, gameplay::Crack*& lastCrack) override;

    std::vector<ObjectSize> objectSizes;  ///< Sorted by length each time a row is laid.
    float chanceOfTimer = 0.05f;
    float chanceOfGeyser = 0.05f;
    float distanceBetweenCracksMax = 0.0625f;  ///< Widest ordinary joint.
    float chanceOfPattern = 0.0f;
    std::vector<PavementPattern*> patternList;

protected:
    void StretchCracksToLengthAndAddToList(SeededRandom& random, gameplay::Ground& ground, gameplay::Crack* first,
                                           float desiredLength, float lastCrackDistance) override;

private:
    struct Row {
        gameplay::Crack* first = nullptr;
        gameplay::Crack* last = nullptr;
    };
    void FillWithPavement(SeededRandom& random, gameplay::Ground& ground, engine::SceneObject& chunk, float startPos,
                          float xPos, Row& row, float& pos, int32_t minIdx);
    bool AttemptPattern(SeededRandom& random, Row& row, float& pos);
    float JointWidth(SeededRandom& random) const;
    float TrailingJoint(SeededRandom& random, const Row& row) const;
    /// The length of the class chosen for a slab of at most `need`, by weight among those it can hold.
    float DrawClassLength(SeededRandom& random, float need, int32_t minIdx) const;
    /// Geysers and collapsing slabs near a chunk's ends become plain; the rest get their obstacles and templates.
    void DressCracks(SeededRandom& random, const Row& row);
    void DressTimedPaver(gameplay::Crack& crack);
    void DressDecoratedPaver(SeededRandom& random, gameplay::Crack& crack);
    /// Fits the slab to the class (or collapsing template) nearest below `target` and clamps it there.
    float Snap(gameplay::Crack& crack, float target) const;

    int32_t minIdx = 0;
};

}  // namespace level
