#include "_Shared/startup/Heap.h"

#include <algorithm>
#include <cstring>

#include "platform/Logbooks.h"
#include "platform/Memory.h"

namespace vorn::Heap {

namespace {

// Precedes a large block. Its second word lies where the real-time heap keeps a small block's size.
struct LargeHeader {
    uint32_t check;  // lets a memory dump tell a header from data
    uint32_t flaggedSize;
};

constexpr uint32_t kCheckPattern = 0x5AC3E10F;
constexpr uint32_t kLargeFlag = 0x80000000;
constexpr uint32_t kGrainMask = 3;  // sizes are multiples of 4
constexpr size_t kLargestBlock = ~(kLargeFlag | kGrainMask);
constexpr uint32_t kSystemLogbook = 0;

// In front of a small block lies the real-time heap's own memory.
[[gnu::no_sanitize_address]] uint32_t sizeWord(const void* block) {
    return static_cast<const uint32_t*>(block)[-1];
}

bool isLarge(const void* block) {
    return (sizeWord(block) & kLargeFlag) != 0;
}

uint32_t sizeOf(const void* block) {
    return sizeWord(block) & ~(kLargeFlag | kGrainMask);
}

void* exhausted() {
    eventLogWrite(eventLogIdToHandle(kSystemLogbook), Code::kOutOfMemory, 0, 0, 0, 0, nullptr, "",
                  nullptr);
    return nullptr;
}

void* checked(void* block) {
    return block != nullptr ? block : exhausted();
}

void* allocateLarge(size_t size, uint32_t option) {
    if (size > kLargestBlock) {
        return exhausted();
    }
    const uint32_t rounded = (size + kGrainMask) & ~kGrainMask;
    void* memory = nullptr;
    if (RtkAllocateMemory(rounded + sizeof(LargeHeader), option, &memory) != 0) {
        return exhausted();
    }
    auto* header = static_cast<LargeHeader*>(memory);
    *header = {rounded ^ kCheckPattern, rounded | kLargeFlag};
    return header + 1;
}

}  // namespace

void* allocate(size_t size) {
    return size <= kLargestSmallBlock ? allocateRealTime(size) : allocateLarge(size, 0);
}

void* allocateRealTime(size_t size) {
    return size <= kLargestBlock ? checked(tlsf_malloc(size)) : exhausted();
}

void* allocateZeroed(size_t count, size_t size) {
    size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total)) {
        return exhausted();
    }
    return total <= kLargestSmallBlock ? checked(tlsf_calloc(count, size))
                                       : allocateLarge(total, Os::kZeroedMemory);
}

void* reallocate(void* block, size_t size) {
    if (block == nullptr) {
        return allocate(size);
    }
    if (size <= kLargestSmallBlock && !isLarge(block)) {
        // Asked for no bytes, a heap may free the block and answer null, which reads as a failure.
        return checked(tlsf_realloc(block, std::max<size_t>(size, 1)));
    }
    void* moved = allocate(size);
    if (moved != nullptr) {
        std::memcpy(moved, block, std::min<size_t>(sizeOf(block), size));
        release(block);
    }
    return moved;
}

void release(void* block) {
    if (block == nullptr) {
        return;
    }
    if (isLarge(block)) {
        RtkFreeMemory(static_cast<LargeHeader*>(block) - 1, sizeOf(block) + sizeof(LargeHeader));
    } else {
        tlsf_free(block);
    }
}

// The aligned block lies within a larger one, whose address is kept in front of it.
void* allocateAligned(size_t size, size_t alignment) {
    size_t total = 0;
    if (__builtin_add_overflow(size, alignment + sizeof(void*), &total)) {
        return exhausted();
    }
    void* outer = allocateRealTime(total);
    if (outer == nullptr) {
        return nullptr;
    }
    const uintptr_t earliest = reinterpret_cast<uintptr_t>(outer) + sizeof(void*);
    auto* block = reinterpret_cast<void**>((earliest + alignment - 1) & ~(alignment - 1));
    block[-1] = outer;
    return block;
}

void releaseAligned(void* block) {
    if (block != nullptr) {
        release(static_cast<void**>(block)[-1]);
    }
}

}  // namespace vorn::Heap
