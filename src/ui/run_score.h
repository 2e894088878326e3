#pragma once

#include <cstdint>

// Not built yet: the run's score. What the menus read of it, with neutral answers: nothing scored, no record.
namespace run_score {
inline int32_t Score() { return 0; }
inline int32_t EffectiveScore() { return 0; }
inline bool IsNewBest() { return false; }
}  // namespace run_score
