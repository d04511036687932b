#pragma once

#include <cstddef>

namespace test {

// Records with all six blocks, saves, limits, units and paging included, and counts the heap
// allocations in those cycles that post no job. The host's count too.
size_t allocationsInCycles(int cycles);

}  // namespace test
