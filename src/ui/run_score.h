#pragma once

#include <cstdint>

#include "gameplay/score.h"

// What the menus read of the run's score.
namespace run_score {
inline int32_t Score() {
    gameplay::Score* s = gameplay::Score::Instance();
    return s ? s->score() : 0;
}
/// What the score's counter shows: in a present world the presents taken so far.
inline int32_t ShownScore() {
    gameplay::Score* s = gameplay::Score::Instance();
    return s ? s->shownScore() : 0;
}
inline int32_t CollectedScore() {
    gameplay::Score* s = gameplay::Score::Instance();
    return s ? s->collectedScore() : 0;
}
inline int32_t EffectiveScore() { return gameplay::Score::effectiveScore(); }
inline bool IsNewBest() {
    gameplay::Score* s = gameplay::Score::Instance();
    return s && s->IsNewBest();
}
inline bool ShouldShowNewBest() {
    gameplay::Score* s = gameplay::Score::Instance();
    return s && s->shouldShowNewBest();
}
}  // namespace run_score
