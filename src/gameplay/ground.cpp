#include "gameplay/ground.h"

#include "gameplay/biped.h"
#include "gameplay/foot.h"

namespace gameplay {

bool Crack::IsOverlapping(float pos, float width) const {
    float h = OverlapLenience * width;
    if (pos - h > maxPos) return false;
    return pos + h >= minPos;
}

Crack* Crack::prev() const { return ground ? ground->Neighbour(*this, -1) : nullptr; }
Crack* Crack::next() const { return ground ? ground->Neighbour(*this, 1) : nullptr; }

std::unique_ptr<Ground> Ground::MakeLane(float start, const std::vector<float>& slabLengths, float gap) {
    auto lane = std::make_unique<Ground>();
    float z = start;
    for (float slab : slabLengths) {
        auto c = std::make_unique<Crack>();
        c->minPos = z - gap;
        c->maxPos = z;
        c->length = slab;
        c->crackIndex = static_cast<int>(lane->cracks.size());
        c->ground = lane.get();
        lane->cracks.push_back(std::move(c));
        z += slab + gap;
    }
    return lane;
}

Crack* Ground::Neighbour(const Crack& crack, int offset) const {
    long i = static_cast<long>(crack.crackIndex) + offset;
    if (crack.crackIndex < 0 || i < 0 || i >= static_cast<long>(cracks.size())) return nullptr;
    return cracks[static_cast<size_t>(i)].get();
}

Crack* Ground::CrackOverlapping(float zPos, float width) const {
    for (auto it = cracks.rbegin(); it != cracks.rend(); ++it)
        if ((*it)->crackType != Crack::CrackType::FILLED && (*it)->IsOverlapping(zPos, width)) return it->get();
    return nullptr;
}

Crack* Ground::FurthestCrackBeforePosition(float zPos) const {
    for (auto it = cracks.rbegin(); it != cracks.rend(); ++it)
        if ((*it)->maxPos <= zPos) return it->get();
    return nullptr;
}

Crack* Ground::ClosestCrackAfterPosition(float zPos) const {
    for (const auto& c : cracks)
        if (c->maxPos > zPos) return c.get();
    return nullptr;
}

void Ground::SteppedOn(Crack& crack, Foot& foot) { foot.biPed.FootTouchedCrack(foot, crack); }

void Ground::SteppedInBetween(Crack& crack, Foot&) {
    if (crack.stepCount >= 0) ++crack.stepCount;
    ++cleanSteps;
}

}  // namespace gameplay
