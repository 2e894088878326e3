#pragma once

#include <memory>
#include <vector>

#include "gameplay/crack.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace gameplay {

class Foot;

/// A walking lane: its joints in order along +z, and what a foot asks of them.
class Ground {
public:
    /// A lane of slabs, `slabLengths` long each, starting at z `start`, with `gap` between neighbours.
    static std::unique_ptr<Ground> MakeLane(float start, const std::vector<float>& slabLengths, float gap);

    size_t CrackCount() const { return cracks.size(); }
    Crack& CrackAt(size_t index) const { return *cracks[index]; }
    Crack* Neighbour(const Crack& crack, int offset) const;

    /// The joint, furthest along first, that a foot `width` long centred at `zPos` touches; FILLED joints never.
    Crack* CrackOverlapping(float zPos, float width) const;
    /// The joint whose slab `zPos` lies on (or in whose gap it lies).
    Crack* FurthestCrackBeforePosition(float zPos) const;
    Crack* ClosestCrackAfterPosition(float zPos) const;
    /// A joint the figure must not stand across: the run ends, or a web catches the foot.
    void SteppedOn(Crack& crack, Foot& foot);
    /// A clean landing on `crack`'s slab.
    void SteppedInBetween(Crack& crack, Foot& foot);
    int CleanSteps() const { return cleanSteps; }

    int comboIndex = 0;                ///< Counts the chains of pavers begun on this lane; never reset.
    int lastCollectedComboNumber = 0;  ///< The last completed present combo of this stretch; 0 for none.

    /// Solid slabs for a fallen figure to land on; the figure's feet do not need them.
    void BuildSlabColliders(engine::Scene& scene);

private:
    std::vector<std::unique_ptr<Crack>> cracks;
    int cleanSteps = 0;
};

}  // namespace gameplay
