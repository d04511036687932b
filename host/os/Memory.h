#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/Memory.h"

namespace host {

// The books of one source of memory, kept since the process began. For any thread.
class Heap {
public:
    // Requests that were granted; a resize counts as one.
    size_t allocations() const { return allocations_; }

    size_t bytesInUse() const { return bytesInUse_; }

    // Of the last request, granted or not.
    size_t lastSize() const { return lastSize_; }

    // Refuses every request, until told otherwise or until the System ends.
    void refuse(bool on) { refusing_ = on; }

    // For the calls.
    bool admits(size_t size);
    void noteAllocation(size_t size);
    void noteRelease(size_t size);

private:
    std::atomic<size_t> allocations_ = 0;
    std::atomic<size_t> bytesInUse_ = 0;
    std::atomic<size_t> lastSize_ = 0;
    std::atomic<bool> refusing_ = false;
};

// The two heaps, on top of malloc. They belong to the process and not to a System, since a module
// allocates while it is loaded and unloaded.
class Memory {
public:
    static Memory& instance();

    Heap& realTimeHeap() { return realTimeHeap_; }  // tlsf_malloc and its kin
    Heap& allocator() { return allocator_; }        // RtkAllocateMemory

    // What MEMInfo reports.
    uint32_t freeDram() const { return freeDram_; }
    void setFreeDram(uint32_t bytes) { freeDram_ = bytes; }

    // Ends the refusals and reports plenty again.
    void endShortage();

private:
    static constexpr uint32_t kPlenty = 1U << 30;

    Heap realTimeHeap_;
    Heap allocator_;
    std::atomic<uint32_t> freeDram_ = kPlenty;
};

}  // namespace host
