#pragma once

#include <cstdint>

namespace playtest {

/// Heap allocations since the program started; global new is replaced in playtest and in the tests to count them.
uint64_t AllocationCount();
/// Those made by the calling thread alone.
uint64_t ThreadAllocationCount();

}  // namespace playtest
