// The C library's allocation calls on the controller's memory: small blocks come from the
// real-time heap, large ones from the memory allocator. They keep no state and serve any context.
// A request that cannot be met answers null and leaves an entry in the system logbook.
#pragma once

#include <cstddef>

namespace vorn::Heap {

inline constexpr size_t kLargestSmallBlock = 99'999;

void* allocate(size_t size);
void* allocateZeroed(size_t count, size_t size);

// A failure leaves the block as it was.
void* reallocate(void* block, size_t size);

void release(void* block);

// For new, which stays with the real-time heap whatever the size.
void* allocateRealTime(size_t size);

// For types that ask for more than the usual alignment, which must be a power of two.
void* allocateAligned(size_t size, size_t alignment);
void releaseAligned(void* block);

}  // namespace vorn::Heap
