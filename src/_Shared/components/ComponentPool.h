// Where the components of the blocks that a program may have many of live.
//
// A program calls its blocks in the order in which it made them, as a rule, and a cycle's calls of
// many blocks of one type read one component after another. From the general heap, with what the
// making of each block allocates in between, the components of 1000 blocks lie strewn over some
// 365 pages at no steady stride; here those of one size lie side by side in the order in which
// they were made, so that the processor meets them at a steady stride and reads them ahead, as it
// would an array.
#pragma once

#include <cstddef>

namespace vorn::ComponentPool {

inline constexpr size_t kLine = 64;  // a component's alignment, which its size is a multiple of
inline constexpr size_t kLargest = 16 * kLine;  // a larger component comes from the heap

// The freed block of that size that was freed last, or else the one after the block handed out
// last. From any context: the pool's lock is held only to move a few pointers, and the heap is
// asked outside it. Throws std::bad_alloc when the heap has no room.
void* allocate(size_t size);

// `size` is the one it was allocated with. The slabs go back to the heap once no component is
// left in any of them.
void release(void* block, size_t size) noexcept;

}  // namespace vorn::ComponentPool
