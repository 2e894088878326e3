#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"

class SeededRandom;

namespace engine {
class SceneObject;
}

namespace gameplay {
class Crack;
class Ground;
}  // namespace gameplay

namespace level {

/// One row of paving along a lane, laid when its chunk is assembled: slabs of random lengths with narrow joints,
/// some joints explosive or webbed, coins, ice and presents on some slabs, all stretched to fill the row exactly.
/// Every choice comes from the chunk's generator in a fixed order, so a chunk always paves the same way.
/// Lengths are units along the lane.
class PavementPlacer : public engine::Component {
public:
    static void Describe(engine::Type<PavementPlacer>& type);

    static constexpr float SizeTolerance = 0.125f;
    /// The share of slab coins that are a bag of several, whichever row laid the slab.
    static constexpr float CoinBagChance = 0.2f;
    static constexpr float kObstacleGap = 0.65f;  ///< How far an explosive or webbed joint pushes its line on.

    /// Set by the obstacle code: a pooled obstacle of `kind` for `parent`, which may draw once from `random`.
    static engine::SceneObject* (*getNewObstacle)(const std::string& kind, SeededRandom& random,
                                                  gameplay::Crack& parent);

    /// Lays the row, starting `startPos` along the chunk from `chunkTransform`'s origin, into `ground`, and gives
    /// its first and last crack.
    virtual void CreateCracks(SeededRandom& random, gameplay::Ground& ground, engine::SceneObject& chunkTransform,
                              float startPos, float xPos, gameplay::Crack*& firstCrack, gameplay::Crack*& lastCrack);

    float minPavingLength = 0.0f;  ///< Shortest cell: slab and joint.
    float maxPavingLength = 0.0f;
    float totalLength = 0.0f;
    float width = 1.0f;   ///< Units across.
    float yScale = 1.0f;  ///< Slab thickness in sixteenths.
    float chanceOfCoin = 0.05f;
    float chanceOfTNT = 0.05f;
    float chanceOfWeb = 0.0f;
    float chanceOfSnow = 0.0f;
    int32_t minPresents = 0;
    int32_t maxPresents = 0;  ///< Presents are drawn in [min, max); none below 1.
    float distanceBetweenCracks = 0.0625f;
    bool fillInCheckpointCracks = false;
    bool fillInZeroCracks = false;
    bool allowObstaclesOnFirstCrack = false;
    int32_t pavementMeshIndex = 0;
    bool ensureConsistentNumberOfCracks = false;

protected:
    /// Scales the slabs so slabs and joints fill `desiredLength`, clears pick-ups where they may not be, puts each
    /// crack in the lane and places the presents.
    virtual void StretchCracksToLengthAndAddToList(SeededRandom& random, gameplay::Ground& ground,
                                                   gameplay::Crack* firstCrack, float desiredLength,
                                                   float lastCrackDistance);
    gameplay::Crack* NewCrack(float pos, float xPos, gameplay::Ground& ground, engine::SceneObject& chunkTransform,
                              float length) const;
    /// The explosive and web draws of a joint; true for each that fired, in `tnt` and `web`.
    void PlaceJointObstacles(SeededRandom& random, gameplay::Crack& crack, float& c, bool& tnt, bool& web);
    void PlaceIce(SeededRandom& random, gameplay::Crack& crack, gameplay::Crack& previous, int32_t& activityCountdown,
                  int32_t& activityIce);
    void PlacePresents(SeededRandom& random, std::vector<gameplay::Crack*>& candidates);
    /// Coins, ice, presents and filled joints after the row has moved into place; adds present candidates.
    void ClearPickups(gameplay::Crack& crack, bool first, std::vector<gameplay::Crack*>& candidates) const;
    /// The run distance the player has already walked past in this world: no coins there.
    static int32_t SavedBestDistance();
    /// Whether laying the row could end: a finite length, and no more slabs than any chunk could hold. A row that
    /// could not is logged once, as the authoring fault it is, and laid as nothing.
    bool CanBeLaid() const;
};

}  // namespace level
