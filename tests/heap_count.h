#pragma once

#include <cstdint>

namespace testing_support {

/// Calls of the global operator new made by this thread so far: the test program replaces it to count them.
uint64_t HeapAllocations();

}  // namespace testing_support
