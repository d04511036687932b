#include <cstring>

#include "tests/host/SystemTest.h"

namespace test {
namespace {

using MemoryTest = SystemTest;

bool suitsEveryType(const void* address) {
    return reinterpret_cast<uintptr_t>(address) % alignof(std::max_align_t) == 0;
}

TEST(HeapsTest, ARealTimeBlockCarriesItsSizeAndKeepsItsBytes) {
    const host::Heap& heap = host::Memory::instance().realTimeHeap();
    const size_t before = heap.bytesInUse();
    auto* block = static_cast<char*>(tlsf_calloc(3, 3));
    EXPECT_EQ(std::string(block, 9), std::string(9, '\0'));
    std::memcpy(block, "kept", 5);
    block = static_cast<char*>(tlsf_realloc(block, 5001));
    EXPECT_STREQ(block, "kept");
    EXPECT_TRUE(suitsEveryType(block));
    EXPECT_EQ(reinterpret_cast<uint32_t*>(block)[-1], 5004U);
    EXPECT_EQ(heap.lastSize(), 5001U);
    tlsf_free(block);
    EXPECT_EQ(heap.bytesInUse(), before);
}

TEST(HeapsTest, AnAllocatorBlockSuitsEveryTypeBehindItsHeader) {
    const host::Heap& heap = host::Memory::instance().allocator();
    const size_t before = heap.bytesInUse();
    void* block = nullptr;
    ASSERT_EQ(RtkAllocateMemory(1000, vorn::Os::kZeroedMemory, &block), 0);
    EXPECT_TRUE(suitsEveryType(static_cast<char*>(block) + 8));
    EXPECT_EQ(std::string(static_cast<char*>(block), 1000), std::string(1000, '\0'));
    EXPECT_EQ(heap.bytesInUse(), before + 1000);
    EXPECT_EQ(RtkFreeMemory(block, 1000), 0);
    EXPECT_EQ(heap.bytesInUse(), before);
}

TEST(HeapsTest, SizesThatOverflowOrNeedBit31AreRefused) {
    void* block = nullptr;
    EXPECT_EQ(tlsf_malloc(SIZE_MAX), nullptr);
    EXPECT_EQ(tlsf_malloc(INT32_MAX), nullptr);
    EXPECT_EQ(tlsf_calloc(SIZE_MAX / 2 + 2, 2), nullptr);
    EXPECT_NE(RtkAllocateMemory(UINT32_MAX, 0, &block), 0);
}

TEST_F(MemoryTest, AShortageLastsUntilTheSystemEnds) {
    void* block = tlsf_malloc(8);
    system->memory().realTimeHeap().refuse(true);
    system->memory().allocator().refuse(true);
    system->memory().setFreeDram(1234);
    void* large = nullptr;
    EXPECT_EQ(tlsf_malloc(1), nullptr);
    EXPECT_EQ(tlsf_realloc(block, 16), nullptr);
    EXPECT_NE(RtkAllocateMemory(1, 0, &large), 0);
    EXPECT_EQ(call(MEMInfo, {}).freeDram, 1234U);

    system.reset();
    block = tlsf_realloc(block, 16);
    EXPECT_NE(block, nullptr);
    tlsf_free(block);
    EXPECT_GT(call(MEMInfo, {}).freeDram, 100'000'000U);
}

}  // namespace
}  // namespace test
