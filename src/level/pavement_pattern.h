#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/scene/type.h"

class SeededRandom;
namespace gameplay {
class Crack;
}

namespace level {

/// A scripted run of hazards laid into a row of extra paving: slab pieces that may collapse and joint pieces that
/// may explode or breathe fire, alternating along the row.
class PavementPattern final : public engine::Asset {
public:
    struct Piece {
        static void Describe(engine::Type<Piece>& type);
        /// All chances and the offset to nothing, no custom stats.
        void Clear();

        float chanceOfTimed = 0.0f;      ///< Slab pieces.
        float chanceOfExplosive = 0.0f;  ///< Joint pieces.
        float chanceOfFireball = 0.0f;   ///< Joint pieces: a geyser.
        float timeOffset = 0.0f;         ///< Seconds the geyser's rhythm is shifted by.
        int32_t indexOverride = -1;      ///< The geyser's custom stats entry; -1 none.
    };

    static void Describe(engine::Type<PavementPattern>& type);

    /// How many cracks of the row the pattern spans. An even pattern that starts on a slab is counted two over its
    /// half, not one: the rows authored for it rely on that margin.
    int32_t NumOfCracks() const;
    /// Lays the pieces over a window of the cracks from `first` up to `last`, chosen with one draw; gives the
    /// window's first crack, or nullptr when the row has too few cracks clear of the chunk's ends.
    gameplay::Crack* PlacePattern(SeededRandom& random, gameplay::Crack* first, gameplay::Crack* last) const;

    bool startOnPaver = false;
    std::vector<Piece> pieceList;
};

}  // namespace level
