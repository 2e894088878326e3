/*
 * Lays a row of slabs across a chunk from a seeded generator and fits it to a wanted length.
 * CreateCracks drives it: it sorts the size classes, fills the row by weighted draws, may let a
 * pattern rework it, stretches the result, hands the cracks to the lane and last dresses them with
 * obstacles, sounds and templates. Before the stretch ends, the row is walked by nextLink; once
 * its cracks are in the lane, by nextCrack. Each seeded draw moves one shared sequence, so adding,
 * dropping or reordering a draw changes the rows that a seed gives.
 */
#include "level/pavement_placer_extra.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/template.h"
#include "engine/math/random.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/seeded_random.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"
#include "gameplay/timed_paver_helper.h"
#include "level/obstacles/obstacle.h"
#include "level/obstacles/paver_sounds.h"
#include "level/pavement_pattern.h"

namespace level {

using gameplay::Crack;
using gameplay::TimedPaverHelper;
using Type = Crack::CrackType;

namespace {

constexpr int32_t kMostStretchPasses = 101;
constexpr float kStretchFit = 0.01f;
constexpr float kOnCheckpoint = 0.001f;
constexpr const char* kGeyser = Obstacle::kGeyser;
constexpr const char* kAudioChild = "Audio";
constexpr const char* kTimedMissionTag = "Timed";

float ChunkLength() { return static_cast<float>(Game::LengthPerChunk()); }

// Where a crack line falls inside its chunk.
float PlaceInChunk(const Crack& c) {
    // A start past the chunk's end wraps: 53 in a chunk of 50 gives 3. With a length of zero fmod
    // would return NaN, so the start is then used as it is.
    float length = ChunkLength();
    return length > 0.0f ? std::fmod(c.localStartPoint, length) : c.localStartPoint;
}

// Ends at the row's own last crack, or at the sentinel or a null link, so a walk never treats the
// list's end marker as a slab.
Crack* NextInRow(Crack* c, const Crack* last) {
    if (c == last) return nullptr;
    Crack* n = c->nextLink();
    return n && !n->IsSentinel() ? n : nullptr;
}

// The last of the leading run of lengths whose lower tolerance lies below `target`; 0 when none does.
template <class LengthOf>
int32_t LeadingRunBelow(int32_t count, float target, LengthOf lengthOf) {
    // The walk stops at the first miss, so the lengths must ascend for this to find the nearest
    // class below. With lengths 1, 2 and 3 and a tolerance of 0.1, a target of 2.5 passes 0.9 and
    // 1.9, fails at 2.9 and gives index 1.
    int32_t index = 0;
    for (int32_t j = 0; j < count && lengthOf(j) - PavementPlacer::SizeTolerance < target; ++j) index = j;
    return index;
}

}  // namespace

void PaverInfo::Describe(engine::Type<PaverInfo>& type) {
    type.Field("allowMidgroundCharacters", &PaverInfo::allowMidgroundCharacters)
        .Field("missionTag", &PaverInfo::missionTag);
}

void PavementPlacerExtra::ObjectSize::Describe(engine::Type<ObjectSize>& type) {
    type.Field("length", &ObjectSize::length).Field("chance", &ObjectSize::chance).Field("pavers", &ObjectSize::pavers);
}

void PavementPlacerExtra::Describe(engine::Type<PavementPlacerExtra>& type) {
    type.Base<PavementPlacer>()
        .Field("objectSizes", &PavementPlacerExtra::objectSizes)
        .Field("chanceOfTimer", &PavementPlacerExtra::chanceOfTimer)
        .Field("chanceOfGeyser", &PavementPlacerExtra::chanceOfGeyser)
        .Field("distanceBetweenCracksMax", &PavementPlacerExtra::distanceBetweenCracksMax)
        .Field("chanceOfPattern", &PavementPlacerExtra::chanceOfPattern)
        .Field("patternList", &PavementPlacerExtra::patternList);
}

bool PavementPlacerExtra::FitsInTolerance(float rhs, float lhs) { return std::abs(rhs - lhs) <= SizeTolerance; }

void PavementPlacerExtra::CreateCracks(SeededRandom& random, gameplay::Ground& ground, engine::SceneObject& chunk,
                                       float startPos, float xPos, Crack*& firstCrack, Crack*& lastCrack) {
    if (Game* game = Game::Instance(); game && game->enableChunkTest)
        engine::Log::Info("Create Cracks for {}", Owner().Name());
    // Both ends are cleared before the early return, so a caller that gets no row sees null and
    // not whatever its pointers held before.
    firstCrack = lastCrack = nullptr;
    if (!CanBeLaid()) return;
    // DrawClassLength and Snap both need ascending lengths. The stable sort keeps classes of equal
    // length in their authored order, so that repeated sorting doesn't change which of them a
    // given draw picks.
    std::stable_sort(objectSizes.begin(), objectSizes.end(),
                     [](const ObjectSize& a, const ObjectSize& b) { return a.length < b.length; });
    // A row whose classes miss the shortest cell starts from the first class.
    auto near = std::find_if(objectSizes.begin(), objectSizes.end(),
                             [this](const ObjectSize& s) { return FitsInTolerance(s.length, minPavingLength); });
    // Classes before this index are left out of the fill's draws, though Snap searches from the
    // first class and may still settle on one of them.
    minIdx = near == objectSizes.end() ? 0 : static_cast<int32_t>(near - objectSizes.begin());
    Row row;
    float pos = 0.0f;
    FillWithPavement(random, ground, chunk, startPos, xPos, row, pos, minIdx);
    // A pattern can shift and resize slabs and so change `pos`; the second fill adds slabs only if
    // enough room is left at the end.
    if (AttemptPattern(random, row, pos)) FillWithPavement(random, ground, chunk, startPos, xPos, row, pos, minIdx);
    // Drawn before the stretch, which counts this joint in the row's length so that the next row
    // can begin right after it.
    float trailing = TrailingJoint(random, row);
    StretchCracksToLengthAndAddToList(random, ground, row.first, totalLength, trailing);
    // Dressing has to wait for the stretch: the matching class, the scale and the nearness to the
    // chunk's ends all follow from the final lengths and positions.
    DressCracks(random, row);
    firstCrack = row.first;
    lastCrack = row.last;
}

float PavementPlacerExtra::JointWidth(SeededRandom& random) const {
    // With joints from 0.02 to 0.06, a draw of 0.5 gives 0.04.
    return distanceBetweenCracks + (distanceBetweenCracksMax - distanceBetweenCracks) * Utils::NextUnilateral(random);
}

// A row that ends on a checkpoint keeps the narrow joint there, so the gate stands on a clean line.
float PavementPlacerExtra::TrailingJoint(SeededRandom& random, const Row& row) const {
    World* w = World::Instance();
    if (row.first && w && w->checkpointLength > 0) {
        const engine::SceneObject* chunk = row.first->chunkTransform.Get();
        // The sum is made in double, so that adding the row's length to a distant chunk position
        // doesn't round away the thousandth that is tested below.
        double end = static_cast<double>(chunk ? chunk->Position().z : 0.0f) +
                     static_cast<double>(row.first->localStartPoint) + static_cast<double>(totalLength);
        double r = std::fmod(end, static_cast<double>(w->checkpointLength));
        // With a checkpoint every 100, a row ending at 300.0005 leaves 0.0005 and gets the narrow
        // joint. This way out takes no draw from the generator, unlike the one below.
        if (std::abs(r) <= kOnCheckpoint) return distanceBetweenCracks;
    }
    return JointWidth(random);
}

float PavementPlacerExtra::DrawClassLength(SeededRandom& random, float need, int32_t from) const {
    if (objectSizes.empty()) return minPavingLength;
    // Only classes that `need` can hold add to the sum. With lengths 1, 2 and 3, a chance of 1
    // each, a tolerance of 0.1 and a need of 2.5, the sum is 2. A draw of 0.75 then starts the
    // walk at 1.5, which falls to 0.5 and then to -0.5, and so picks length 2. As the classes
    // ascend, those that fit come first in the walk.
    float sum = 0.0f;
    for (size_t i = static_cast<size_t>(from); i < objectSizes.size(); ++i)
        if (need > objectSizes[i].Min()) sum += objectSizes[i].chance;
    // The draw comes before the test for an empty sum, so the sequence moves by one whether or not
    // a class fits.
    float r = Utils::NextUnilateral(random) * sum;
    if (sum == 0.0f) return objectSizes[static_cast<size_t>(from)].length;
    // Every class counts against the draw, held or not, as the rows were authored against this walk.
    for (size_t i = static_cast<size_t>(from); i < objectSizes.size(); ++i) {
        r -= objectSizes[i].chance;
        if (!(r > 0.0f)) return objectSizes[i].length;
    }
    return objectSizes[static_cast<size_t>(from)].length;
}

void PavementPlacerExtra::FillWithPavement(SeededRandom& random, gameplay::Ground& ground, engine::SceneObject& chunk,
                                           float startPos, float xPos, Row& row, float& pos, int32_t from) {
    float shortest = objectSizes.empty() ? minPavingLength : objectSizes[static_cast<size_t>(from)].length;
    bool geyserAfterLast = false;  // The first crack of each call is never a vent.
    // Goes on while the shortest usable class, at its lower tolerance and with the narrowest
    // joint, still fits. For a row of 10, a class of 1, a tolerance of 0.1 and a joint of 0.05,
    // that is while `pos` is below 9.05. An empty row gets one slab whatever the room.
    while (pos == 0.0f || totalLength > shortest - SizeTolerance + distanceBetweenCracks + pos) {
        bool geyser = Utils::NextBoolStrict(random, chanceOfGeyser);
        // A vent drawn here stands in the joint after this slab, so its wide gap is counted now,
        // while the GEYSER type goes to the next crack by way of geyserAfterLast.
        float joint = geyser ? kObstacleGap : JointWidth(random);
        float need = std::min(totalLength - pos - joint, maxPavingLength);
        float target = 0.0f;
        int32_t timed = -1;
        bool geyserNext = geyser;
        if (Utils::NextBoolStrict(random, chanceOfTimer)) {
            int32_t fitting = -1;
            for (int32_t j = 0; j < TimedPaverHelper::TemplateCount(); ++j)
                if (const TimedPaverHelper* t = TimedPaverHelper::OfTemplate(j);
                    t && FitsInTolerance(t->lengthOfPaver, need))
                    fitting = j;
            timed = random.Next(fitting + 1);
            // A collapsing slab never has a vent after it: the joint stays wide, but harmless.
            geyserNext = false;
            const TimedPaverHelper* t = TimedPaverHelper::OfTemplate(timed);
            if (t) {
                target = t->lengthOfPaver;
            } else {
                timed = -1;
                target = shortest;
            }
        } else {
            target = DrawClassLength(random, need, from);
        }
        float lo = std::max(minPavingLength, target - SizeTolerance);
        // The slab keeps to its class, the limits and the room left: a target of 2 with a
        // tolerance of 0.1 and 1.95 of room is drawn between 1.9 and 1.95.
        float hi = std::min({target + SizeTolerance, need, maxPavingLength});
        float slab = lo + (hi - lo) * Utils::NextUnilateral(random);
        Crack* crack = NewCrack(pos + startPos, xPos, ground, chunk, slab);
        crack->hasCoin = Utils::NextBoolStrict(random, chanceOfCoin);
        crack->crackType = geyserAfterLast ? Type::GEYSER : Type::NORMAL;
        crack->timedPaverIndex = timed;
        if (row.last)
            crack->InsertAfterCrack(row.last);
        else
            row.first = crack;
        row.last = crack;
        geyserAfterLast = geyserNext;
        pos = (joint + slab) + pos;
        // Classes or limits of no length would fill the row with joints alone: it ends at its first cell.
        if (!(slab > 0.0f)) break;
    }
}

bool PavementPlacerExtra::AttemptPattern(SeededRandom& random, Row& row, float& pos) {
    // With no patterns the test stops before the draw, so such a placer uses one number fewer from
    // the sequence.
    if (patternList.empty() || !Utils::NextBoolStrict(random, chanceOfPattern)) return false;
    const PavementPattern* pattern =
        patternList[static_cast<size_t>(random.Next(static_cast<int32_t>(patternList.size())))];
    Crack* f = pattern ? pattern->PlacePattern(random, row.first, row.last) : nullptr;
    if (!f) return false;
    float shift = 0.0f;
    int32_t n = pattern->NumOfCracks();
    float prevEnd = 0.0f;
    if (Crack* p = f->prevLink(); p && !p->IsSentinel()) prevEnd = p->localStartPoint + p->length;
    int32_t i = 0;
    for (Crack* c = f; c; c = NextInRow(c, row.last), ++i) {
        c->localStartPoint += shift;
        // A vent needs the full obstacle gap before its slab. If the slab before ends at 5, the
        // gap is 0.5 and the line stands at 5.1, the line moves to 5.5 and `shift` carries the
        // extra 0.4 to every later crack. The row's first crack has no slab before it to measure
        // from.
        if (i < n && c->crackType == Type::GEYSER && c != row.first) {
            float line = prevEnd + kObstacleGap;
            shift += line - c->localStartPoint;
            c->localStartPoint = line;
        }
        // Slabs the pattern made collapsing get a new length near that of their template. Cracks
        // past the first `n` are only moved along.
        if (i < n && c->isTimedPaver()) {
            const TimedPaverHelper* t = TimedPaverHelper::OfTemplate(c->timedPaverIndex);
            float length = t ? t->lengthOfPaver : c->length;
            float lo = std::max(minPavingLength, length - SizeTolerance);
            float hi = std::min(maxPavingLength, length + SizeTolerance);
            float fresh = lo + (hi - lo) * Utils::NextUnilateral(random);
            shift += fresh - c->length;
            c->length = fresh;
            c->scale.z = fresh;
        }
        prevEnd = c->localStartPoint + c->length;
    }
    // The row's end moves by the same total, so the following fill starts in the right place.
    pos += shift;
    return true;
}

void PavementPlacerExtra::StretchCracksToLengthAndAddToList(SeededRandom&, gameplay::Ground& ground, Crack* first,
                                                            float desired, float lastCrackDistance) {
    if (!first) return;
    Crack* last = first;
    while (Crack* n = NextInRow(last, nullptr)) last = n;
    const float from = first->localStartPoint;
    for (int32_t pass = 0; pass < kMostStretchPasses; ++pass) {
        // `fixed` gathers what can no longer give way. It starts with an allowance for each vent
        // and grows as joints and slabs are settled below.
        float fixed = 0.0f;
        for (Crack* c = NextInRow(first, last); c; c = NextInRow(c, last))
            if (c->crackType == Type::GEYSER) fixed += distanceBetweenCracks + kObstacleGap;
        float measured = last->localStartPoint + last->length + lastCrackDistance - from;
        float shift = 0.0f, prevEnd = 0.0f;
        for (Crack* c = first; c; c = NextInRow(c, last)) {
            // The factor is worked out anew for each crack, so what one slab can't take up passes
            // to those after it. With 10 wanted, 9 measured and 1 fixed it is 9/8, or 1.125. If a
            // slab of 2 then snaps to 2.1 and not 2.25, measured becomes 9.1, fixed 3.1 and the
            // next factor 6.9/6, or 1.15.
            float k = measured != fixed ? (desired - fixed) / (measured - fixed) : 1.0f;
            // These move only by the shift so far, which keeps the vent's gap at its width and the
            // row's start where it was.
            if (c == first || c->crackType == Type::GEYSER) {
                c->localStartPoint += shift;
            } else {
                float j0 = (shift + c->localStartPoint) - prevEnd;
                float j1 = std::max(distanceBetweenCracks, std::min(k * j0, distanceBetweenCracksMax));
                c->localStartPoint = prevEnd + j1;
                shift += j1 - j0;
                measured += j1 - j0;
                fixed += j1;
            }
            float old = c->length;
            float fresh = Snap(*c, k * old);
            c->length = fresh;
            c->scale.z = fresh;
            prevEnd = c->localStartPoint + fresh;
            shift += fresh - old;
            measured += fresh - old;
            fixed += fresh;
        }
        // Snapping and the joint limits can leave a remainder, hence the repeated passes. If the
        // last pass still misses, the row is used as it stands.
        if (Utils::IsAbout(measured, desired, kStretchFit)) break;
    }
    for (Crack* c = first; c;) {
        // Adding to the lane relinks the crack, so the rest of the row is found first.
        Crack* following = NextInRow(c, last);
        float jointStart = c->minPos(), slabEnd = c->maxPos() + c->length;
        if (Crack::DistanceAt(jointStart) <= SavedBestDistance() || Crack::IsCloseToChunkBorder(jointStart) ||
            Crack::IsCloseToChunkBorder(slabEnd) || c->isSpeedupCrack)
            c->hasCoin = false;
        // The bag is drawn from the engine's own generator, so it takes nothing from the seeded
        // sequence.
        if (c->hasCoin) c->isCoinBag = engine::Random::Value() < PavementPlacer::CoinBagChance;
        ground.AddCrackToListInOrder(*c);
        c->ResetCrack(false);
        c = following;
    }
}

float PavementPlacerExtra::Snap(Crack& crack, float target) const {
    float classLength = target;
    if (crack.isTimedPaver()) {
        // A collapsing slab may change template here, so its index has to be read again after the
        // stretch.
        crack.timedPaverIndex = LeadingRunBelow(TimedPaverHelper::TemplateCount(), target, [](int32_t j) {
            const TimedPaverHelper* t = TimedPaverHelper::OfTemplate(j);
            return t ? t->lengthOfPaver : 0.0f;
        });
        if (const TimedPaverHelper* t = TimedPaverHelper::OfTemplate(crack.timedPaverIndex))
            classLength = t->lengthOfPaver;
    } else if (!objectSizes.empty()) {
        int32_t i = LeadingRunBelow(static_cast<int32_t>(objectSizes.size()), target,
                                    [this](int32_t j) { return objectSizes[static_cast<size_t>(j)].length; });
        classLength = objectSizes[static_cast<size_t>(i)].length;
    }
    float lo = std::max(minPavingLength, classLength - SizeTolerance);
    float hi = std::min(maxPavingLength, classLength + SizeTolerance);
    // With classes 1 and 2 and a tolerance of 0.1, a target of 1.5 belongs to class 1 and is cut
    // to 1.1, while 1.95 belongs to class 2 and stays. Without classes only the paving limits
    // bind. Should the bounds cross, the lower one wins.
    return std::max(lo, std::min(target, hi));
}

void PavementPlacerExtra::DressCracks(SeededRandom& random, const Row& row) {
    float length = ChunkLength();
    for (Crack* c = row.first; c; c = c == row.last ? nullptr : c->nextCrack()) {
        float p = PlaceInChunk(*c);
        // In a chunk of 50 with a shortest slab of 1, hazards survive only on slabs lying wholly
        // between 1 and 49. A vent removed here leaves its wide joint behind, as the positions are
        // already settled.
        if (p < minPavingLength || p + c->length > length - minPavingLength) {
            // No vent and no falling slab at either end of a chunk, where the next chunk may not be there yet.
            c->crackType = Type::NORMAL;
            c->timedPaverIndex = -1;
        } else if (c->crackType == Type::GEYSER && getNewObstacle) {
            c->obstacle = getNewObstacle(kGeyser, random, *c);
        }
        if (c->isTimedPaver())
            DressTimedPaver(*c);
        else
            DressDecoratedPaver(random, *c);
    }
}

void PavementPlacerExtra::DressTimedPaver(Crack& crack) {
    const TimedPaverHelper* t = TimedPaverHelper::OfTemplate(crack.timedPaverIndex);
    // Without a usable template length the ratio below can't be formed, so the slab goes on as a
    // plain one.
    if (!t || !(t->lengthOfPaver > 0.0f)) {
        crack.timedPaverIndex = -1;
        return;
    }
    // The scale becomes a ratio to the template and no longer holds the slab's length in z: a slab
    // of 2.1 on a template of 2 is scaled by 1.05 on all axes.
    float k = crack.length / t->lengthOfPaver;
    crack.scale = engine::Vec3(k);
    crack.allowMidgroundCharacters = false;
    crack.missionTag = kTimedMissionTag;
    const engine::SceneObject* audio = t->Owner().Find(kAudioChild);
    engine::SceneObject* chunk = crack.chunkTransform.Get();
    engine::Scene* scene = chunk ? chunk->GetScene() : nullptr;
    if (!audio || !scene) return;
    engine::SceneObject& sound = scene->Instantiate(*audio);
    sound.SetPositionAndRotation({0.0f, 0.0f, crack.maxPos() + crack.length * 0.5f}, engine::math::Identity());
    sound.SetLocalScale(engine::Vec3(1.0f));
    // The copy gets no parent here; the chunk takes it under its dynamic objects when it decorates
    // the crack.
    crack.customSound = &sound;
}

void PavementPlacerExtra::DressDecoratedPaver(SeededRandom& random, Crack& crack) {
    auto size = std::find_if(objectSizes.begin(), objectSizes.end(),
                             [&crack](const ObjectSize& s) { return FitsInTolerance(s.length, crack.length); });
    // A slab whose length matches no class, as the paving limits can cause, stays plain and takes
    // no draw.
    if (size == objectSizes.end()) return;
    const engine::Template* paver = Utils::NextArray(random, size->pavers);
    if (!paver || !(size->length > 0.0f)) return;
    const engine::SceneObject& root = paver->Root();
    // This points at the template's own root and not at a copy, so the template must outlast the
    // crack's use of it.
    crack.customObject = &root;
    const auto* sound = root.GetComponent<PaverSoundTag>();
    crack.sfxTag = sound ? PaverSoundTag::StyleName(sound->style) : std::string();
    crack.scale = engine::Vec3(crack.length / size->length);
    if (const auto* info = root.GetComponent<PaverInfo>()) {
        crack.allowMidgroundCharacters = info->allowMidgroundCharacters;
        crack.missionTag = info->missionTag;
    }
}

}  // namespace level
