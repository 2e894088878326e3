#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gameplay/crack.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace gameplay {

class BiPed;
class Foot;

/// A walking lane: its cracks in a circular list closed by a sentinel, sorted by crack line along +z, and the
/// position queries that feet, figures, stands and the level code ask of them. The main player's lane is
/// `MainPlayerInstance()`; each challenge opponent has one of its own. A lane hands its cracks back to the free list
/// when it goes.
class Ground {
public:
    Ground();
    ~Ground();
    Ground(const Ground&) = delete;
    Ground& operator=(const Ground&) = delete;

    /// The main player's lane, or nullptr.
    static Ground* MainPlayerInstance();
    /// A lane of slabs, `slabLengths` long each, starting at z `start`, with `gap` between neighbours.
    static std::unique_ptr<Ground> MakeLane(float start, const std::vector<float>& slabLengths, float gap);

    /// The figure walking this lane: the player on lane 0, an opponent's legs on its lane while it has a figure.
    BiPed* activeBiPed() const;

    /// Puts `crack` in line order (before any crack on the same line), numbers it one above the crack before it and
    /// renumbers and resets every crack after it. The first crack of a lane is numbered from its run distance.
    void AddCrackToListInOrder(Crack& crack);
    /// Starts a run over: every crack's marks are cleared, first to last.
    void ResetCracks();

    Crack* First() const { return sentinel->nextCrack(); }
    Crack* Last() const { return sentinel->prevCrack(); }
    size_t CrackCount() const;
    /// The crack at `index` places from the first; indices past the end are undefined.
    Crack& CrackAt(size_t index) const;
    Crack* Neighbour(const Crack& crack, int offset) const;

    /// The joint, furthest along first, that a foot `width` long centred at `zPos` touches; FILLED joints never.
    Crack* CrackOverlapping(float zPos, float width) const;
    /// The crack whose slab `zPos` lies on (or in whose gap it lies).
    Crack* FurthestCrackBeforePosition(float zPos) const;
    /// The crack just before the first line beyond `zPos`; nullptr before the first line or past the last.
    Crack* ClosestCrackBeforePosition(float zPos) const;
    Crack* ClosestCrackAfterPosition(float zPos) const;
    Crack* FindCrackWithIndex(int32_t index) const;
    /// The crack whose line begins run distance `distance`, by the lane's numbering; nullptr while it is not built.
    Crack* FindCrackForDistance(int32_t distance) const;
    /// Whether something `size` long centred at z `centerPos` may stand beside every slab it spans.
    bool CanSpawnMidgroundElementAtPos(float centerPos, float size) const;
    /// The shift along z that takes a foot `width` long at `zPos` clear of the gap it touches; 0 when none. Past the
    /// gap's middle it goes forward, before it back, unless the limit on that side forbids it.
    float MovementNeededToAvoidAnyCracks(float zPos, float width, float minResult, float maxResult) const;

    /// A joint the figure must not stand across: the run ends, or a web catches the foot.
    void SteppedOn(Crack& crack, Foot& foot);
    /// A clean landing on `crack`'s slab.
    void SteppedInBetween(Crack& crack, Foot& foot);
    int CleanSteps() const { return cleanSteps; }

    /// Solid slabs for a fallen figure to land on; the figure's feet do not need them.
    void BuildSlabColliders(engine::Scene& scene);

    /// Tells the lane its list changed, so that counting and indexing look again.
    void ListChanged() { orderValid = false; }

    int32_t isForOpponent = 0;  ///< 0 for the main player's lane; k for the k-th challenge opponent's.
    bool allowCoins = true;     ///< False: chunks place no coins on this lane.
    int32_t comboIndex = 0;     ///< Combos begun on this lane; only grows.
    int32_t lastCollectedComboNumber = 0;

private:
    const std::vector<Crack*>& Ordered() const;

    std::unique_ptr<Crack> sentinel;
    mutable std::vector<Crack*> ordered;  ///< The cracks in list order, rebuilt after a change.
    mutable bool orderValid = false;
    int cleanSteps = 0;
};

}  // namespace gameplay
