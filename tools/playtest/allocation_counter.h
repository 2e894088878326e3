#pragma once

#include <cstdint>

namespace playtest {

/// Heap allocations since the program started; global new is replaced in playtest to count them.
uint64_t AllocationCount();

}  // namespace playtest
