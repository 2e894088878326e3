/*
 * Writes hazards onto cracks that are already linked into a row. PlacePattern gathers the cracks
 * clear of the chunk's ends, checks with NumOfCracks that the pattern fits, picks a starting crack
 * with one draw and then sets fields on the cracks themselves. A crack holds a joint and the slab
 * after it, so a joint piece and the slab piece that follows share one crack, and only a slab
 * piece steps on to the next. A row with too few cracks is left untouched and takes no draw.
 */
#include "level/pavement_pattern.h"

#include <cmath>

#include "engine/assets/template.h"
#include "foundation/seeded_random.h"
#include "foundation/utils.h"
#include "game/world/global_references.h"
#include "game/world/run_distance.h"
#include "gameplay/crack.h"
#include "gameplay/timed_paver_helper.h"
#include "level/pavement_placer.h"

namespace level {

using gameplay::Crack;
using gameplay::TimedPaverHelper;

namespace {
constexpr float kClearOfChunkEnds = 0.25f;  // A pattern keeps this far from either end of a chunk.

// Wraps a start point into a single chunk: with chunks 100 long, 230.5 becomes 30.5.
float PlaceInChunk(const Crack& c) {
    float length = static_cast<float>(RunDistance::LengthPerChunk());
    return length > 0.0f ? std::fmod(c.localStartPoint, length) : c.localStartPoint;
}

// Walking up the templates, the last of the leading run that the slab is not too long for; the first when the slab
// is too long for it already.
int32_t TimedTemplateFor(float slabLength) {
    // With templates 3, 2 and 1 long, a slab of 2.1 passes 3.125 and 2.125 but not 1.125, so it
    // gets index 1.
    int32_t index = 0;
    for (int32_t j = 0; j < TimedPaverHelper::TemplateCount(); ++j) {
        const TimedPaverHelper* helper = TimedPaverHelper::OfTemplate(j);
        if (!helper || slabLength > helper->lengthOfPaver + PavementPlacer::SizeTolerance) break;
        index = j;
    }
    return index;
}
}  // namespace

void PavementPattern::Piece::Describe(engine::Type<Piece>& type) {
    type.Field("chanceOfTimed", &Piece::chanceOfTimed)
        .Field("chanceOfExplosive", &Piece::chanceOfExplosive)
        .Field("chanceOfFireball", &Piece::chanceOfFireball)
        .Field("timeOffset", &Piece::timeOffset)
        .Field("indexOverride", &Piece::indexOverride);
}

void PavementPattern::Piece::Clear() {
    chanceOfTimed = chanceOfExplosive = chanceOfFireball = timeOffset = 0.0f;
    indexOverride = -1;
}

void PavementPattern::Describe(engine::Type<PavementPattern>& type) {
    type.Field("startOnPaver", &PavementPattern::startOnPaver).Field("pieceList", &PavementPattern::pieceList);
}

int32_t PavementPattern::NumOfCracks() const {
    auto n = static_cast<int32_t>(pieceList.size());
    // Slab, joint, slab touches cracks 0, 1 and 1, which is 3 / 2 + 1 = 2.
    if (n % 2 == 1) return n / 2 + 1;
    return n / 2 + (startOnPaver ? 2 : 0);
}

Crack* PavementPattern::PlacePattern(SeededRandom& random, Crack* first, Crack* last) const {
    float length = static_cast<float>(RunDistance::LengthPerChunk());
    std::vector<Crack*> candidates;
    for (Crack* c = first; c && c != last;
         c = c->nextLink() && !c->nextLink()->IsSentinel() ? c->nextLink() : nullptr) {
        float p = PlaceInChunk(*c);
        // Cracks short of the near margin are skipped, but the first to reach past the far one
        // ends the search.
        if (p + c->length > length - kClearOfChunkEnds) break;
        if (p >= kClearOfChunkEnds) candidates.push_back(c);
    }
    int32_t needed = NumOfCracks();
    auto count = static_cast<int32_t>(candidates.size());
    if (needed >= count) return nullptr;
    int32_t start = random.Next(count - needed + 1);
    int32_t k = start;
    bool slab = startOnPaver;
    for (const Piece& piece : pieceList) {
        if (k >= count) break;
        Crack& c = *candidates[static_cast<size_t>(k)];
        if (slab) {
            if (Utils::NextBoolStrict(random, piece.chanceOfTimed)) c.timedPaverIndex = TimedTemplateFor(c.length);
            ++k;
        } else {
            // Drops the type the row gave this joint, so the pattern alone decides it. The geyser
            // is tested last and wins when both chances fire.
            c.crackType = Crack::CrackType::NORMAL;
            if (Utils::NextBoolStrict(random, piece.chanceOfExplosive)) c.crackType = Crack::CrackType::EXPLOSIVE;
            if (Utils::NextBoolStrict(random, piece.chanceOfFireball)) {
                c.crackType = Crack::CrackType::GEYSER;
                c.obstacleTimeOffset = piece.timeOffset;
                c.obstacleIndexOverride = piece.indexOverride;
            }
        }
        slab = !slab;
    }
    return candidates[static_cast<size_t>(start)];
}

}  // namespace level
