/*
 * Keeps a lane's joints in a linked list sorted by maxPos along the street and finds the joint
 * under, before or after a given z. Adding a joint sorts it in and renumbers those behind it, so
 * the position searches can stop at the first match from the end they start at. Steps are handed
 * on to the joint, and clean ones are counted here as well.
 */
#include "gameplay/ground.h"

#include "game/game.h"
#include "gameplay/biped.h"
#include "gameplay/challenger_biped.h"
#include "gameplay/challenges.h"
#include "gameplay/figure.h"

namespace gameplay {

Ground::Ground() : sentinel(Crack::NewSentinel()) {}

// The loop ends because destroying a joint takes it out of the list, which moves First() on.
Ground::~Ground() {
    while (Crack* c = First()) Crack::Destroy(c);
}

Ground* Ground::MainPlayerInstance() {
    Game* game = Game::Instance();
    return game ? game->mainPlayerGround() : nullptr;
}

// Start 0, slabs {1, 2} and gap 0.1 put joints at 0 and 1.1. Position and length are set before
// the insertion, which sorts by position.
std::unique_ptr<Ground> Ground::MakeLane(float start, const std::vector<float>& slabLengths, float gap) {
    auto lane = std::make_unique<Ground>();
    float z = start;
    for (float slab : slabLengths) {
        Crack& c = *Crack::GetNewCrack();
        c.localStartPoint = z;
        c.length = slab;
        lane->AddCrackToListInOrder(c);
        z += slab + gap;
    }
    return lane;
}

// 0 is the main figure and n above 0 is opponent n - 1; a negative value gives null.
BiPed* Ground::activeBiPed() const {
    if (isForOpponent == 0) return BiPed::Instance();
    ChallengerBiped* opponent = isForOpponent > 0 ? WendleChallenges::Opponent(isForOpponent - 1) : nullptr;
    return opponent ? opponent->legs() : nullptr;
}

// Unlinks the joint first, so one already listed can be sorted in again. Inserted behind index 7
// it becomes 8 and the old 8 becomes 9; every joint from here to the end is also reset.
void Ground::AddCrackToListInOrder(Crack& crack) {
    crack.RemoveFromList();
    float m = crack.maxPos();
    Crack* at = sentinel->prevLink();
    while (at != sentinel.get() && at->maxPos() >= m) at = at->prevLink();
    crack.InsertAfterCrack(at);
    crack.ground = this;
    ListChanged();
    int32_t n = 0;
    if (Crack* before = crack.prevCrack())
        n = engine::math::WrapAdd(before->crackIndex, 1);
    else {
        n = engine::math::WrapAdd(Crack::DistanceAt(m), Crack::StartCrackIndexOffset);
    }
    if (n < 0) n = 0;
    for (Crack* c = &crack; c; c = c->nextCrack()) {
        c->crackIndex = n;
        n = engine::math::WrapAdd(n, 1);
        c->ResetCrack(false);
    }
}

void Ground::ResetCracks() {
    for (Crack* c = First(); c; c = c->nextCrack()) c->ResetCrack(false);
}

// The vector is refilled only while orderValid is false, so a change to the list has to clear that
// flag.
const std::vector<Crack*>& Ground::Ordered() const {
    if (!orderValid) {
        ordered.clear();
        for (Crack* c = First(); c; c = c->nextCrack()) ordered.push_back(c);
        orderValid = true;
    }
    return ordered;
}

size_t Ground::CrackCount() const { return Ordered().size(); }
Crack& Ground::CrackAt(size_t index) const { return *Ordered()[index]; }

Crack* Ground::Neighbour(const Crack& crack, int offset) const {
    const Crack* c = &crack;
    for (; c && offset > 0; --offset) c = c->nextCrack();
    for (; c && offset < 0; ++offset) c = c->prevCrack();
    return const_cast<Crack*>(c);
}

Crack* Ground::CrackOverlapping(float zPos, float width) const {
    for (Crack* c = Last(); c; c = c->prevCrack())
        if (c->crackType != Crack::CrackType::FILLED && c->IsOverlapping(zPos, width)) return c;
    return nullptr;
}

Crack* Ground::FurthestCrackBeforePosition(float zPos) const {
    for (Crack* c = Last(); c; c = c->prevCrack())
        if (c->maxPos() <= zPos) return c;
    return nullptr;
}

// Unlike FurthestCrackBeforePosition, this needs a joint beyond zPos: with maxPos 1, 2 and 3, z
// 3.5 gives null here and the joint at 3 there.
Crack* Ground::ClosestCrackBeforePosition(float zPos) const {
    for (Crack* c = First(); c; c = c->nextCrack())
        if (c->maxPos() > zPos) return c->prevCrack();
    return nullptr;
}

Crack* Ground::ClosestCrackAfterPosition(float zPos) const {
    for (Crack* c = First(); c; c = c->nextCrack())
        if (c->maxPos() > zPos) return c;
    return nullptr;
}

Crack* Ground::FindCrackWithIndex(int32_t index) const {
    for (Crack* c = Last(); c; c = c->prevCrack())
        if (c->crackIndex == index) return c;
    return nullptr;
}

Crack* Ground::FindCrackForDistance(int32_t distance) const {
    return FindCrackWithIndex(engine::math::WrapAdd(distance, Crack::StartCrackIndexOffset));
}

// Walks the slabs from the near edge until r, the length still to cover, is used up. With maxPos
// 0, 1, 2, centre 1 and size 0.5, r goes 1.25, 0.25, -0.75, so two slabs must allow it.
bool Ground::CanSpawnMidgroundElementAtPos(float centerPos, float size) const {
    float s = centerPos - size * 0.5f;
    Crack* c = ClosestCrackBeforePosition(s);
    if (!c) return false;
    if (s > c->maxPos() + c->length) c = c->nextCrack();
    float r = s - c->maxPos() + size;
    while (r > 0.0f) {
        if (!c->allowMidgroundCharacters) return false;
        Crack* n = c->nextCrack();
        // Past the last slab nobody knows what stands there.
        if (!n) return false;
        r -= n->maxPos() - c->maxPos();
        c = n;
    }
    return true;
}

// Joint 1.0 to 1.1, zPos 1.0 and reach 0.1 give back -0.1 and forward 0.2. Back wins unless it is
// below minResult or zPos is past the middle; it is also the fallback when forward exceeds
// maxResult, so the result can lie below minResult.
float Ground::MovementNeededToAvoidAnyCracks(float zPos, float width, float minResult, float maxResult) const {
    Crack* c = CrackOverlapping(zPos, width);
    if (!c) return 0.0f;
    float reach = c->OverlapLenience() * width;
    float lo = c->minPos(), hi = c->maxPos();
    float back = lo - (reach + zPos);
    float forward = hi - (zPos - reach);
    float middle = (lo + hi) * 0.5f;
    return ((back < minResult || middle < zPos) && forward <= maxResult) ? forward : back;
}

void Ground::SteppedOn(Crack& crack, Foot& foot) { crack.SteppedOn(foot); }

void Ground::SteppedInBetween(Crack& crack, Foot& foot) {
    ++cleanSteps;
    crack.SteppedInBetween(foot);
}

}  // namespace gameplay
