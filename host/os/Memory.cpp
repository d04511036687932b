/*
 * Provides two families of allocation calls on top of malloc and keeps a separate Heap of books
 * for each. An allocation first asks admits, which can refuse it, then takes the memory, and is
 * noted only once it has succeeded. Real-time blocks carry their rounded size in a header, so
 * tlsf_free and tlsf_realloc can read it back. The RtkAllocateMemory family stores no size and
 * relies on the caller to repeat it on release.
 */
#include "host/os/Memory.h"

#include <cstdlib>
#include <cstring>

#include "platform/Files.h"

using host::Heap;
using host::Memory;

namespace {

// This is also the length of a real-time block's header. A header of one whole alignment step
// keeps the block behind it as well aligned as malloc's own result.
constexpr size_t kAlignment = alignof(std::max_align_t);

// A size has to fit a word with bit 31 clear, also once it is rounded and has its header.
constexpr size_t kLargestBlock = INT32_MAX - 2 * kAlignment;

// The low bits of a real-time block's size word are flags.
constexpr uint32_t kFlagBits = 3;

// The allocator's callers put a header of 8 bytes in front of their data.
constexpr size_t kAllocatorLead = kAlignment - 8;

constexpr uint16_t kNoMemory = 1;

Heap& realTimeHeap() {
    return Memory::instance().realTimeHeap();
}

// Rounds up to a multiple of 4, which keeps the flag bits clear: 13 becomes 16, and 16 stays 16.
size_t rounded(size_t size) {
    return (size + kFlagBits) & ~size_t{kFlagBits};
}

// The size lies in the last four bytes of the header, directly in front of the block.
uint32_t& sizeWord(void* block) {
    return static_cast<uint32_t*>(block)[-1];
}

void* baseOf(void* block) {
    return static_cast<char*>(block) - kAlignment;
}

// Takes the result of malloc or realloc as it comes, null included, and books the rounded size,
// the same amount that is later released from the size word.
void* handOut(void* base, size_t size) {
    if (base == nullptr) {
        return nullptr;
    }
    void* block = static_cast<char*>(base) + kAlignment;
    sizeWord(block) = rounded(size);
    realTimeHeap().noteAllocation(rounded(size));
    return block;
}

}  // namespace

namespace host {

bool Heap::admits(size_t size) {
    // Stored before the decision, so that lastSize also tells of refused requests.
    lastSize_.store(size, std::memory_order_relaxed);
    return size <= kLargestBlock && !refusing_.load(std::memory_order_relaxed);
}

// Relaxed, so that the books do not order the threads and hide their races from a sanitizer.
void Heap::noteAllocation(size_t size) {
    allocations_.fetch_add(1, std::memory_order_relaxed);
    bytesInUse_.fetch_add(size, std::memory_order_relaxed);
}

void Heap::noteRelease(size_t size) {
    bytesInUse_.fetch_sub(size, std::memory_order_relaxed);
}

Memory& Memory::instance() {
    // Constant initialization makes the books usable by allocations that run during the start-up
    // of other static objects.
    static constinit Memory memory;
    return memory;
}

void Memory::endShortage() {
    realTimeHeap_.refuse(false);
    allocator_.refuse(false);
    freeDram_ = kPlenty;
}

}  // namespace host

void* tlsf_malloc(size_t size) {
    return realTimeHeap().admits(size) ? handOut(std::malloc(kAlignment + rounded(size)), size)
                                       : nullptr;
}

void* tlsf_calloc(size_t count, size_t size) {
    size_t total = 0;
    // A product that overflows gives null without reaching admits, so the books do not see that
    // request.
    void* block = __builtin_mul_overflow(count, size, &total) ? nullptr : tlsf_malloc(total);
    return block != nullptr ? std::memset(block, 0, total) : nullptr;
}

void* tlsf_realloc(void* block, size_t size) {
    if (block == nullptr) {
        return tlsf_malloc(size);
    }
    if (!realTimeHeap().admits(size)) {
        return nullptr;
    }
    // Has to be read before realloc, which may free the old block along with its header.
    const size_t oldSize = sizeWord(block);
    void* resized = handOut(std::realloc(baseOf(block), kAlignment + rounded(size)), size);
    // handOut has already booked the new size, so only the old one is taken off: growing from 16
    // to 32 bytes adds 32 and releases 16. If realloc fails, the old block remains valid and stays
    // booked.
    if (resized != nullptr) {
        realTimeHeap().noteRelease(oldSize);
    }
    return resized;
}

void tlsf_free(void* block) {
    if (block != nullptr) {
        realTimeHeap().noteRelease(sizeWord(block));
        std::free(baseOf(block));
    }
}

uint16_t RtkAllocateMemory(uint32_t size, uint32_t option, void** block) {
    Heap& heap = Memory::instance().allocator();
    if (!heap.admits(size)) {
        return kNoMemory;
    }
    // With an alignment of 16 the lead is 8 bytes. The returned address is then 8 past a boundary,
    // and the data behind the caller's 8-byte header falls on the next one.
    const size_t total = kAllocatorLead + size;
    const bool zeroed = (option & vorn::Os::kZeroedMemory) != 0;
    void* base = zeroed ? std::calloc(total, 1) : std::malloc(total);
    if (base == nullptr) {
        return kNoMemory;
    }
    heap.noteAllocation(size);
    *block = static_cast<char*>(base) + kAllocatorLead;
    return 0;
}

// The size must be the one that was requested, or bytesInUse drifts.
uint16_t RtkFreeMemory(void* block, uint32_t size) {
    if (block != nullptr) {
        Memory::instance().allocator().noteRelease(size);
        std::free(static_cast<char*>(block) - kAllocatorLead);
    }
    return 0;
}

void MEMInfo(MemoryReport* report) {
    // A report that is not enabled gets only a status; its memory figures stay untouched.
    if (!report->enable) {
        report->status = vorn::Os::kDeviceFailure;
        return;
    }
    report->status = 0;
    report->freeUserRam = report->freeDram = Memory::instance().freeDram();
}
