// The two sources of memory, and how much is left. Controller: every call here. The deliverables
// send the module's own heap here, small blocks to the real-time heap and large ones to the memory
// allocator; the 64-bit builds leave their heap to the C library.
#pragma once

#include <cstddef>

#include "platform/Os.h"

// The real-time heap. The 32-bit word in front of a block holds the block's size, with two flags
// in its low bits and bit 31 clear.
OS_CALL void* tlsf_malloc(size_t size);
OS_CALL void* tlsf_calloc(size_t count, size_t size);
OS_CALL void* tlsf_realloc(void* block, size_t size);
OS_CALL void tlsf_free(void* block);

namespace vorn::Os {
inline constexpr uint32_t kZeroedMemory = 0x8000;
}

// The memory allocator, for large blocks; both answer 0 on success. The address 8 bytes into a
// block suits every type.
OS_CALL uint16_t RtkAllocateMemory(uint32_t size, uint32_t option, void** block);
OS_CALL uint16_t RtkFreeMemory(void* block, uint32_t size);

struct MemoryReport {
    uint16_t status = 0;
    uint32_t freeUserRam = 0;
    uint32_t otherMemories[4] = {};
    uint32_t freeDram = 0;
    uint32_t reserved = 0;
    bool enable = false;
};
static_assert(sizeof(MemoryReport) == 36 && offsetof(MemoryReport, enable) == 32);

OS_CALL void MEMInfo(MemoryReport* report);
