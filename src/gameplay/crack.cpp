/*
 * Manages cracks as links in circular lists, each list held together by a sentinel, with one
 * shared free list as a pool. GetNewCrack hands out an unlinked crack, InsertAfterCrack places it
 * in a list, and Destroy clears it and returns it to the pool. A crack also describes the slab
 * behind its line: position comes from its chunk plus a local start, and the joint's near edge
 * comes from the neighbours before it. ResetCrack prepares it for a new run or a revive, telling
 * the shared obstacles handler when a filled joint opens again.
 */
#include "gameplay/crack.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/scene/time.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/ground.h"
#include "gameplay/joint_obstacles.h"

namespace gameplay {

namespace {

constexpr float kCoinHeight = 0.0875f;
constexpr float kCoffeeLift = 0.3f;
constexpr float kCoffeeBob = 0.03125f;
constexpr float kChunkBorderMargin = 0.25f;
constexpr float kWholeUnitTolerance = 0.01f;  // A line this close to a whole unit counts as on it.
constexpr float kPastTheLastLine = 0.05f;     // Credits the far end of a slab, not the joint after it.

/// Every crack ever made; the lists only link them, so none is ever freed.
std::vector<std::unique_ptr<Crack>>& AllCracks() {
    static std::vector<std::unique_ptr<Crack>> all;
    return all;
}

// The sentinel is made once and stays for the whole run. It lies outside AllCracks, so the counts
// below leave it out.
Crack& FreeList() {
    static Crack* sentinel = Crack::NewSentinel();
    return *sentinel;
}

// A sentinel or a crack without an index marks the end of the usable neighbours.
bool IsReal(const Crack* c) { return c && c->crackIndex >= 0 && !c->IsSentinel(); }

}  // namespace

// May be null; the code here checks it before use, so cracks work without obstacles.
JointObstacles* Crack::obstacles = nullptr;

// Without a game, world units are simply rounded down.
int32_t Crack::DistanceAt(float z) {
    Game* game = Game::Instance();
    return game ? game->GetDistanceForWorldPosition(z) : Utils::FloorToInt(z);
}

// Linked to itself, an empty list needs no special case: inserting and removing find a neighbour
// on both sides.
Crack* Crack::NewSentinel() {
    auto* s = new Crack();
    s->isSentinel = true;
    s->linkPrev = s->linkNext = s;
    return s;
}

// Takes the first free crack, or makes one when the sentinel points back at itself. The caller
// gets it unlinked and has to give it a place and an index.
Crack* Crack::GetNewCrack() {
    Crack& free = FreeList();
    Crack* c = free.linkNext;
    if (c == &free) {
        AllCracks().push_back(std::make_unique<Crack>());
        c = AllCracks().back().get();
    }
    c->RemoveFromList();
    c->ground = nullptr;
    c->crackType = CrackType::NORMAL;
    c->hasCoin = c->isCoinBag = c->isShowLightCrack = false;
    c->allowMidgroundCharacters = true;
    // Destroy leaves the position, the scale and the midground flag as they were, so a recycled
    // crack gets its defaults here.
    c->xPos = 0.0f;
    c->scale = engine::Vec3(1.0f);
    return c;
}

// Order matters: unlinking comes while ground is still set, so that the ground hears of the
// change, and the obstacle is released before its reference and the crack's index are cleared.
void Crack::Destroy(Crack* c) {
    if (!c) return;
    c->RemoveFromList();
    if (c->obstacle && obstacles) obstacles->Release(*c);
    c->hasCoin = c->isCoinBag = c->isSpeedupCrack = c->hasSpawnedExplosionParticle = false;
    c->isSafePaver = c->isShowLightCrack = c->isFilledByRevive = false;
    c->missionTag.clear();
    c->collectedSpeedupAtTime = c->explosionStartedAtTime = -1.0f;
    c->crackIndex = c->timedPaverIndex = c->obstacleIndexOverride = -1;
    c->customPaverColorIndex = c->snowMeshIndex = -1;
    c->chunkTransform.Reset();
    c->collision.Reset();
    c->customSound.Reset();
    c->customObject = nullptr;
    c->obstacle.Reset();
    c->ground = nullptr;
    c->sfxTag.clear();
    c->middle.Reset();  // A recycled crack must not move a slab it no longer owns.
    c->crackType = CrackType::NORMAL;
    c->snowType = c->presentType = HalfPaverType::NONE;
    c->collapsePaverAtTime = c->obstacleTimeOffset = 0.0f;
    c->vantoStepCount = 0;
    // Goes in right behind the sentinel, so the crack freed last is the first to be reused.
    c->InsertAfterCrack(&FreeList());
}

int32_t Crack::FreeCount() {
    int32_t n = 0;
    for (const Crack* c = FreeList().linkNext; c != &FreeList(); c = c->linkNext) ++n;
    return n;
}

int32_t Crack::AllocatedCount() { return static_cast<int32_t>(AllCracks().size()); }

// Compares the fraction within a chunk with the margin at both ends. With a length of 10 the
// margin is 0.025: 19.8 gives 0.98 and 20.2 gives 0.02, both close, while 15 gives 0.5. Using
// floor keeps this right for negative positions.
bool Crack::IsCloseToChunkBorder(float position) {
    float length = static_cast<float>(Game::LengthPerChunk());
    if (length <= 0.0f) return false;
    float q = position / length;
    float f = q - std::floor(q);
    float margin = kChunkBorderMargin / length;
    return f > 1.0f - margin || f < margin;
}

void Crack::InsertAfterCrack(Crack* after) {
    if (!after) return;
    RemoveFromList();
    if (after->ground) after->ground->ListChanged();
    // Read only after unlinking, because this crack may itself have been the one that followed.
    Crack* following = after->linkNext;
    linkPrev = after;
    linkNext = following;
    after->linkNext = this;
    if (following) following->linkPrev = this;
}

void Crack::RemoveFromList() {
    if (ground) ground->ListChanged();
    if (linkPrev) linkPrev->linkNext = linkNext;
    if (linkNext) linkNext->linkPrev = linkPrev;
    // Cleared links let a crack that is in no list be removed again without touching former
    // neighbours.
    linkPrev = linkNext = nullptr;
}

Crack* Crack::prevCrack() const { return IsReal(linkPrev) ? linkPrev : nullptr; }
Crack* Crack::nextCrack() const { return IsReal(linkNext) ? linkNext : nullptr; }

float Crack::ChunkZ() const {
    const engine::SceneObject* chunk = chunkTransform.Get();
    return chunk ? chunk->Position().z : 0.0f;
}

float Crack::maxPos() const { return ChunkZ() + localStartPoint; }
// The chunk must be set before this is called, since the value is stored relative to it: 103.5 in
// a chunk at 100 is kept as 3.5.
void Crack::SetMaxPos(float value) { localStartPoint = value - ChunkZ(); }

// A time of 0 means no collapse is planned, and a later time means the slab still holds.
bool Crack::IsCollapsed() const { return collapsePaverAtTime > 0.0f && collapsePaverAtTime <= engine::Time::time; }

// Walks back to the nearest slab still standing and returns its far end. If that slab starts at 10
// and is 0.9 long, the joint begins at 10.9; once it has collapsed, a slab at 9 of the same length
// gives 9.9. With none left, a default joint size is assumed.
float Crack::minPos() const {
    const Crack* c = this;
    for (;;) {
        const Crack* p = c->linkPrev;
        if (!p || p->isSentinel) return c->maxPos() - DefaultCrackSize;
        // A fallen slab leaves its gap open: the joint reaches back to the one before it.
        if (!p->IsCollapsed()) return p->maxPos() + p->length;
        c = p;
    }
}

engine::Vec3 Crack::coinPos() const { return {xPos, kCoinHeight, maxPos() + length * 0.5f}; }

engine::Vec3 Crack::coffeePos() const {
    // One full bob takes two seconds and swings between about 0.269 and 0.331 above the coin's
    // place.
    float bob = kCoffeeLift + kCoffeeBob * std::cos(engine::math::kPi * engine::Time::time);
    return coinPos() + engine::math::kUp * bob;
}

// Uses the local start, not maxPos, because the chunk's own position must not be counted twice.
engine::Mat4 Crack::localChunkTransformMatrix() const {
    return engine::math::TRS({xPos, Height, localStartPoint}, engine::math::Identity(), scale);
}

// The foot reaches h to both sides of pos, and touching an edge counts. For a joint from 10.0 to
// 10.1 and h = 0.05, 10.14 overlaps and 10.16 does not.
bool Crack::IsOverlapping(float pos, float footWidth) const {
    float h = OverlapLenience() * footWidth;
    if (pos - h > maxPos()) return false;
    return pos + h >= minPos();
}

int32_t Crack::DistanceReachedForCrack() const {
    World* world = World::Instance();
    // Ever-growing worlds count slabs: the crack at StartCrackIndexOffset gives 1, the next one 2.
    if (world && world->everIncreasingCheckpointSize)
        return engine::math::WrapSub(crackIndex, StartCrackIndexOffset - 1);
    const Crack* n = nextCrack();
    float z = n ? n->maxPos() : maxPos() + length + DefaultCrackSize;
    return DistanceAt(z + kPastTheLastLine);
}

bool Crack::IsCheckpointStart() const {
    World* world = World::Instance();
    if (!world) return false;
    if (world->everIncreasingCheckpointSize) {
        if (crackIndex == StartCrackIndexOffset) return false;
        int32_t d = DistanceReachedForCrack();
        // The slab before this one and the one before that must fall in different checkpoints; the
        // very first crack is ruled out above.
        return !world->AreDistancesInSameCheckpoint(engine::math::WrapSub(d, 1), engine::math::WrapSub(d, 2));
    }
    if (world->checkpointLength <= 0) return false;
    float line = maxPos();
    if (std::abs(Utils::DeltaRepeat(line, 0.0f, 1.0f)) > kWholeUnitTolerance) return false;
    // The small push keeps a line just short of its unit from counting as the one before: 49.995
    // is looked up at 50.005.
    return Utils::Repeat(DistanceAt(line + kWholeUnitTolerance), world->checkpointLength) == 0;
}

// The slab whose start is the first one nearest a new chunk number carries the coffee.
bool Crack::CarriesCoffee() const {
    World* world = World::Instance();
    const Crack* p = prevCrack();
    if (!world || !world->allowCoffee || !p) return false;
    float length = static_cast<float>(Game::LengthPerChunk());
    if (length <= 0.0f) return false;
    // Rounding places the change in mid-chunk: with a length of 50, lines at 24.6 and 25.6 round
    // to 0 and 1, so the second slab carries it. The first crack has no neighbour to compare with
    // and carries none.
    return Utils::RoundToInt(p->maxPos() / length) != Utils::RoundToInt(maxPos() / length);
}

void Crack::FillForRevive() {
    // Saved only on the first fill; a second one would otherwise store FILLED as the kind to
    // return to.
    if (!isFilledByRevive) kindBeforeRevive = crackType;
    isFilledByRevive = true;
    crackType = CrackType::FILLED;
    isSafePaver = true;
    if (obstacle && obstacles) obstacles->Fill(*this);
}

// A revive keeps the filled joints, while a new run gives them back their kind and opens their
// obstacles. The run's marks, such as steps, combos and collapse, are cleared in both cases.
void Crack::ResetCrack(bool revive) {
    if (!revive) {
        // The saved kind means something only for a crack that was filled, hence the test before
        // the flag is cleared.
        if (isFilledByRevive) crackType = kindBeforeRevive;
        isFilledByRevive = false;
        isSafePaver = false;
        if (obstacle && obstacles) obstacles->Open(*this);
    }
    isSpeedupCrack = false;
    isFirstCrackOfCheckpoint = IsCheckpointStart();
    if (CarriesCoffee()) {
        isSpeedupCrack = true;
        // The coffee takes the coin's place on the slab.
        hasCoin = false;
    }
    if (maxPos() < 0.0f) presentType = HalfPaverType::NONE;
    World* world = World::Instance();
    // After a revive in a present world, what was already collected stays marked as collected.
    bool keepPresents = revive && world && world->scoreType == World::ScoreType::COLLECTED;
    if (!keepPresents) {
        firstSteppedOnAtTime = cashInAtTime = 0.0f;
        presentCollectedAtTime = -1.0f;
        collectedComboNumber = -1;
        collectedComboFailed = false;
        collectedComboState = CollectComboState::NONE;
    }
    comboCountOnStep = comboIndexOnStep = stepCount = 0;
    // With the collapse time at 0 the slab counts as standing again, so the next crack's minPos
    // closes the gap.
    firstStartedLiftedNextFootAtTime = loseComboAtTime = collapsePaverAtTime = 0.0f;
    steppedBetweenMeAndPrevious = hasSpawnedExplosionParticle = timePaverSoundPlayed = false;
    explosionStartedAtTime = -1.0f;
    footThatSteppedOnMe = nullptr;
    if (collision) collision->SetActive(true);
    // Puts the slab back to its full size and resting place.
    if (middle) {
        middle->SetLocalScale({width, Height, length});
        middle->SetLocalPosition({0.0f, Height, 0.0f});
    }
}

}  // namespace gameplay
