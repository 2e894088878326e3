/*
 * Cuts a length of lane into slabs, decorates them and fits the result to the length asked for.
 * CreateCracks draws one cell at a time, links its crack after the previous one and settles joint
 * obstacles and ice on the spot. StretchCracksToLengthAndAddToList then scales the slabs, and
 * ClearPickups runs on each crack at its final place, collecting the slabs that may hold a
 * present. PlacePresents comes last because it picks from that whole list. The seeded draws share
 * one generator, so adding, dropping or reordering one changes everything drawn after it.
 */
#include "level/pavement_placer.h"

#include <algorithm>
#include <cmath>

#include "engine/math/random.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_object.h"
#include "foundation/saved_items.h"
#include "foundation/seeded_random.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"
#include "level/obstacles/obstacle.h"

namespace level {

using gameplay::Crack;
using Half = Crack::HalfPaverType;

namespace {

constexpr int32_t kActivityIceCountdown = 3;
constexpr int32_t kActivityIceMost = 4;
constexpr int32_t kUnilateralSteps = 10000;
constexpr float kZeroJoint = 0.001f;
constexpr float kPresentSideChance = 0.5f;
constexpr float kPresentAlternateChance = 0.75f;
// No row of a chunk needs more slabs than this; an authored row that would is a mistake, and laying it would never end.
constexpr float kMostCellsInARow = 1000.0f;

bool OnActivityWorld() {
    World* w = World::Instance();
    return w && w->scoreType == World::ScoreType::COLLECTEDTIME;
}

Half Opposite(Half h) { return h == Half::LEFT ? Half::RIGHT : Half::LEFT; }

// Whole checkpoint stretches before a distance: with checkpoints 100 apart, 250 lies in stretch 2.
// Without a world or a checkpoint length, everything counts as stretch 0.
int32_t StretchOf(int32_t distance) {
    World* w = World::Instance();
    return w && w->checkpointLength > 0 ? distance / w->checkpointLength : 0;
}

int32_t SnowMeshCount() {
    GlobalReferences* g = GlobalReferences::Instance();
    return g ? static_cast<int32_t>(g->SnowMesh.size()) : 0;
}

}  // namespace

int32_t PavementPlacer::SavedBestDistance() {
    World* w = World::Instance();
    return w && w->DistanceReached ? static_cast<int32_t>(w->DistanceReached->Value()) : 0;
}

engine::SceneObject* (*PavementPlacer::getNewObstacle)(const std::string&, SeededRandom&, Crack&) = nullptr;

void PavementPlacer::Describe(engine::Type<PavementPlacer>& type) {
    type.Field("minPavingLength", &PavementPlacer::minPavingLength)
        .Field("maxPavingLength", &PavementPlacer::maxPavingLength)
        .Field("totalLength", &PavementPlacer::totalLength)
        .Field("width", &PavementPlacer::width)
        .Field("yScale", &PavementPlacer::yScale)
        .Field("chanceOfCoin", &PavementPlacer::chanceOfCoin)
        .Field("chanceOfTNT", &PavementPlacer::chanceOfTNT)
        .Field("chanceOfWeb", &PavementPlacer::chanceOfWeb)
        .Field("chanceOfSnow", &PavementPlacer::chanceOfSnow)
        .Field("minPresents", &PavementPlacer::minPresents)
        .Field("maxPresents", &PavementPlacer::maxPresents)
        .Field("distanceBetweenCracks", &PavementPlacer::distanceBetweenCracks)
        .Field("fillInCheckpointCracks", &PavementPlacer::fillInCheckpointCracks)
        .Field("fillInZeroCracks", &PavementPlacer::fillInZeroCracks)
        .Field("allowObstaclesOnFirstCrack", &PavementPlacer::allowObstaclesOnFirstCrack)
        .Field("pavementMeshIndex", &PavementPlacer::pavementMeshIndex)
        .Field("ensureConsistentNumberOfCracks", &PavementPlacer::ensureConsistentNumberOfCracks);
}

Crack* PavementPlacer::NewCrack(float pos, float xPos, gameplay::Ground& ground, engine::SceneObject& chunk,
                                float length) const {
    Crack* c = Crack::GetNewCrack();
    c->ground = &ground;
    c->xPos = xPos;
    c->chunkTransform = &chunk;
    c->length = length;
    c->width = width;
    c->localStartPoint = pos;
    // The z scale repeats the slab length, so code that changes one must change the other, as the
    // stretch does.
    c->scale = {width, yScale * Crack::Height, length};
    return c;
}

void PavementPlacer::PlaceJointObstacles(SeededRandom& random, Crack& crack, float& c, bool& tnt, bool& web) {
    // Each obstacle that fires moves this crack and the running position on by 0.65, which widens
    // the joint and leaves the slab's length alone. If both fire, the joint ends up a web and has
    // moved 1.3.
    tnt = Utils::NextBool(random, chanceOfTNT);
    if (tnt) {
        crack.crackType = Crack::CrackType::EXPLOSIVE;
        crack.localStartPoint += kObstacleGap;
        c += kObstacleGap;
    }
    web = Utils::NextBoolStrict(random, chanceOfWeb);
    if (web) {
        crack.crackType = Crack::CrackType::WEB;
        crack.localStartPoint += kObstacleGap;
        c += kObstacleGap;
        // Until the hook is set, the joint still becomes a web and keeps its gap, but gets no
        // obstacle object.
        if (getNewObstacle) crack.obstacle = getNewObstacle(Obstacle::kWeb, random, crack);
    }
}

void PavementPlacer::PlaceIce(SeededRandom& random, Crack& crack, Crack& previous, int32_t& countdown, int32_t& made) {
    // Ice on neighbouring slabs changes sides, so a slab after an iced one takes the opposite half
    // without a draw for it.
    Half after = previous.isSnowPaver() ? Opposite(previous.snowType) : Half::NONE;
    if (OnActivityWorld()) {
        // The countdown and the tally belong to CreateCracks and last for one row. Starting from
        // 3, the third call lays the first ice, which is the row's fourth slab because the first
        // slab never comes here. After that a new wait is drawn each time the count has run out,
        // and chanceOfSnow plays no part.
        if (countdown == 0) countdown = engine::Random::Range(1, 5);
        --countdown;
        if (countdown != 0 || made >= kActivityIceMost) return;
        crack.snowType = after != Half::NONE ? after : (engine::Random::Range(0, 2) == 1 ? Half::RIGHT : Half::LEFT);
        crack.snowMeshIndex = engine::Random::Range(0, std::max(SnowMeshCount(), 1));
        ++made;
        return;
    }
    if (!Utils::NextBoolStrict(random, chanceOfSnow)) return;
    if (after != Half::NONE)
        crack.snowType = after;
    else
        crack.snowType = Utils::NextBool(random, kPresentSideChance) ? Half::LEFT : Half::RIGHT;
    crack.snowMeshIndex = random.Next(SnowMeshCount());
}

void PavementPlacer::CreateCracks(SeededRandom& random, gameplay::Ground& ground, engine::SceneObject& chunk,
                                  float startPos, float xPos, Crack*& first, Crack*& last) {
    first = last = nullptr;
    if (!CanBeLaid()) return;
    float average = (minPavingLength + maxPavingLength) * 0.5f;
    // A total of 12 with cells of 2 to 4 gives 12 / 3 = 4 cells. A count of 0 means the row ends
    // by length instead.
    int32_t count = ensureConsistentNumberOfCracks && average > 0.0f ? Utils::RoundToInt(totalLength / average) : 0;
    float c = 0.0f, desired = totalLength;
    int32_t countdown = kActivityIceCountdown, iceMade = 0;
    for (int32_t i = 0;; ++i) {
        // By length, the row stops once the remainder is no longer than the shortest cell; the
        // stretch later spreads that remainder over the slabs.
        if (count > 0 ? i >= count : (c != 0.0f && c + minPavingLength >= totalLength)) break;
        float lo = minPavingLength, hi = maxPavingLength;
        if (totalLength > c) {
            // Keeps the last cell from being too short. With cells of 2 to 5 and 6 left, the upper
            // limit drops to 4 so that at least 2 remains; with 3 left, the cell is exactly 3.
            float e = totalLength - c;
            if (lo <= e && e <= hi)
                lo = hi = e;
            else
                hi = std::max(lo, std::min(e - lo, hi));
        }
        // The seeded draw is made even where the next step replaces it, so the generator moves on
        // equally in either kind of world.
        float u = Utils::NextUnilateral(random);
        if (OnActivityWorld())
            u = std::clamp(static_cast<float>(engine::Random::Range(0, kUnilateralSteps)) / kUnilateralSteps, 0.0f,
                           1.0f);
        float cell = lo + (hi - lo) * u;
        Crack* crack = NewCrack(c + startPos, xPos, ground, chunk, cell - distanceBetweenCracks);
        crack->hasCoin = Utils::NextBool(random, chanceOfCoin);
        bool tnt = false, web = false;
        if (last) {
            crack->InsertAfterCrack(last);
            PlaceJointObstacles(random, *crack, c, tnt, web);
            PlaceIce(random, *crack, *last, countdown, iceMade);
        } else {
            first = crack;
            if (allowObstaclesOnFirstCrack) {
                PlaceJointObstacles(random, *crack, c, tnt, web);
                // The stretch measures from the first crack's start, which has just moved on, so
                // the length to fill shrinks by the same amount.
                if (tnt) desired -= kObstacleGap;
                if (web) desired -= kObstacleGap;
            }
        }
        last = crack;
        c += cell;
        // Cells of no length would never fill the row: one such cell is the whole row, as it stands.
        if (!(cell > 0.0f)) {
            // A negative length tells the stretch to keep a scale of 1.
            desired = -1.0f;
            break;
        }
    }
    StretchCracksToLengthAndAddToList(random, ground, first, desired, distanceBetweenCracks);
}

// A row takes at least its length over the longest cell, or as many cells as a consistent row counts. Cells of no
// length end the row at once.
bool PavementPlacer::CanBeLaid() const {
    float average = (minPavingLength + maxPavingLength) * 0.5f;
    // The two limits differ: 1500 in cells of 0.5 to 2 needs only 750 of the longest, but a
    // consistent row would count 1200 and is refused.
    float longest = std::max(minPavingLength, maxPavingLength);
    bool fills =
        std::isfinite(totalLength) &&
        !(ensureConsistentNumberOfCracks && average > 0.0f && std::abs(totalLength) / average > kMostCellsInARow) &&
        (!(longest > 0.0f) || std::abs(totalLength) / longest <= kMostCellsInARow);
    if (!fills)
        engine::Log::Error("PavementPlacer: a row {} long in slabs of {} to {} could never be filled; it is left out",
                           totalLength, minPavingLength, maxPavingLength);
    return fills;
}

void PavementPlacer::ClearPickups(Crack& crack, bool first, std::vector<Crack*>& candidates) const {
    float jointStart = crack.minPos(), slabEnd = crack.maxPos() + crack.length;
    int32_t distance = Crack::DistanceAt(jointStart);
    bool nearJoint = Crack::IsCloseToChunkBorder(jointStart), nearEnd = Crack::IsCloseToChunkBorder(slabEnd);
    // Distances up to and including the saved best lose their coins, while presents go by whole
    // stretches. With checkpoints 100 apart and a best of 250, a slab at 210 has no coin but may
    // get a present, and one at 180 gets neither.
    if (distance <= SavedBestDistance() || nearJoint || nearEnd || crack.isSpeedupCrack) crack.hasCoin = false;
    if (nearJoint && fillInCheckpointCracks) crack.crackType = Crack::CrackType::FILLED;
    if (nearEnd) {
        crack.snowType = crack.presentType = Half::NONE;
    } else if (StretchOf(distance) < StretchOf(SavedBestDistance())) {
        crack.presentType = Half::NONE;
    } else if (!first) {
        candidates.push_back(&crack);
    }
    if (crack.hasCoin) {
        if (crack.isSnowPaver() || crack.isPresentPaver())
            crack.hasCoin = false;
        else
            crack.isCoinBag = engine::Random::Value() < CoinBagChance;
    }
}

void PavementPlacer::StretchCracksToLengthAndAddToList(SeededRandom& random, gameplay::Ground& ground, Crack* first,
                                                       float desired, float gap) {
    if (!first) return;
    float sum = 0.0f;
    Crack* last = first;
    // The row's last crack is found before any crack joins the lane, so the second walk knows
    // where to stop once the links have changed.
    for (Crack* c = first; c; c = c->nextLink() && !c->nextLink()->IsSentinel() ? c->nextLink() : nullptr) {
        sum += c->length;
        last = c;
    }
    // Measured inside the chunk, so that a chunk far down the street stretches exactly as it does near the start.
    float span = last->localStartPoint + last->length + gap - first->localStartPoint;
    // A row that could not be cut keeps its slabs as they are.
    float k = desired >= 0.0f && sum > 0.0f ? (desired - (span - sum)) / sum : 1.0f;
    std::vector<Crack*> candidates;
    float shift = 0.0f;
    Crack* c = first;
    for (bool isFirst = true; c; isFirst = false) {
        // Adding to the lane relinks the crack, so the rest of the row is found first.
        Crack* following = c == last ? nullptr : c->nextLink();
        float old = c->length;
        // Each slab moves by the growth of those before it, and the first stays put. Two slabs of
        // 3.9 with joints of 0.1 span 8; to fill 10 the scale is (10 - 0.2) / 7.8, each slab
        // becomes 4.9 and the second moves on by 1.
        c->localStartPoint += shift;
        c->length = k * old;
        c->scale.z = c->length;
        ClearPickups(*c, isFirst, candidates);
        ground.AddCrackToListInOrder(*c);
        if (fillInZeroCracks && Utils::IsAbout(c->maxPos() - c->minPos(), 0.0f, kZeroJoint))
            c->crackType = Crack::CrackType::FILLED;
        c->ResetCrack(false);
        shift += c->length - old;
        c = following;
    }
    PlacePresents(random, candidates);
}

void PavementPlacer::PlacePresents(SeededRandom& random, std::vector<Crack*>& candidates) {
    if (maxPresents < 1) return;
    // A row authored with more presents at least than at most gets the least.
    int32_t n = minPresents > maxPresents ? minPresents : random.Next(minPresents, maxPresents);
    // Replaces the seeded count, but only after that draw has been taken.
    if (OnActivityWorld() && minPresents < maxPresents) n = engine::Random::Range(minPresents, maxPresents);
    while (n > 0 && !candidates.empty()) {
        size_t j = static_cast<size_t>(random.Next(static_cast<int32_t>(candidates.size()) - 1));
        Crack& c = *candidates[j];
        if (c.isSnowPaver()) {
            // Ice already covers one half, so the present goes on the other.
            c.presentType = Opposite(c.snowType);
        } else {
            c.presentType = Utils::NextBool(random, kPresentSideChance) ? Half::LEFT : Half::RIGHT;
            Crack* p = c.prevCrack();
            // Slabs are picked out of order, so this matters only if the one before already has
            // its present. The sides then differ 0.75 + 0.25 * 0.5 = 87.5% of the time.
            if (p && p->isPresentPaver() && Utils::NextBool(random, kPresentAlternateChance))
                c.presentType = Opposite(p->presentType);
        }
        // ClearPickups ran before presents existed, so a coin on the chosen slab has to be removed
        // here.
        c.hasCoin = c.isCoinBag = false;
        // A slab leaves the list once used, so none gets two presents, and a short list ends the
        // loop before the count is met.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(j));
        --n;
    }
}

}  // namespace level
