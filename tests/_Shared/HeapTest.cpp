/*
 * Checks that Heap splits its work by size between the controller's real-time heap and its
 * allocator, and that blocks survive a move between the two. The fixture reads the byte counts of
 * both host heaps, so a test sees where a block went without asking Heap. Failures are provoked
 * through the host heaps and then counted in the logbook.
 */
#include "_Shared/startup/Heap.h"

#include <cstring>

#include "tests/_Shared/FrameworkTest.h"

namespace vorn {
namespace {

class HeapTest : public test::FrameworkTest {
protected:
    // Runs after each test body as a leak check, so a test has to release whatever it allocates.
    ~HeapTest() override { EXPECT_EQ(inUse(), Usage(0, 0)); }

    using Usage = std::pair<size_t, size_t>;

    // Of the real-time heap and of the allocator.
    Usage inUse() const { return {small.bytesInUse(), large.bytesInUse()}; }

    host::Heap& small = controller.system().memory().realTimeHeap();
    host::Heap& large = controller.system().memory().allocator();
};

TEST_F(HeapTest, TheSizeDecidesWhereABlockComesFrom) {
    // Blocks below 100'000 bytes come from the real-time heap, where 99'999 counts as 100'000.
    // From 100'000 on the allocator serves them with 8 bytes more, rounded up to a multiple of 4:
    // 100'001 + 8 = 100'009 becomes 100'012.
    const std::pair<size_t, Usage> cases[] = {
        {99'999, {100'000, 0}}, {100'000, {0, 100'008}}, {100'001, {0, 100'012}}};
    for (const auto& [size, usage] : cases) {
        void* block = Heap::allocate(size);
        EXPECT_EQ(inUse(), usage);
        std::memset(block, 0xFF, size);
        Heap::release(block);

        block = Heap::allocateZeroed(size, 1);
        EXPECT_EQ(inUse(), usage);
        EXPECT_EQ(std::string_view(static_cast<char*>(block), size), std::string(size, '\0'));
        Heap::release(block);
    }
    Heap::release(nullptr);
}

TEST_F(HeapTest, AResizedBlockKeepsItsBytesOnTheWayBetweenTheTwo) {
    void* block = Heap::reallocate(nullptr, 10);
    std::memcpy(block, "123456789", 10);
    // 20 stays in the real-time heap, 200'000 moves to the allocator, the next two stay there and
    // 10 moves back. The large sizes are multiples of 4, so exactly 8 bytes come on top.
    for (const size_t size : {20, 200'000, 150'000, 300'000, 10}) {
        block = Heap::reallocate(block, size);
        EXPECT_STREQ(static_cast<char*>(block), "123456789");
        EXPECT_EQ(large.bytesInUse(), size < 100'000 ? 0 : size + 8);
    }
    Heap::release(block);
}

TEST_F(HeapTest, ExhaustedMemoryIsLoggedAndLeavesABlockAsItWas) {
    void* block = Heap::allocate(4);
    std::memcpy(block, "abc", 4);
    small.refuse(true);
    large.refuse(true);
    for (const size_t size : {8, 200'000}) {
        EXPECT_EQ(Heap::allocate(size), nullptr);
        EXPECT_EQ(Heap::allocateZeroed(size, 1), nullptr);
        // A failed resize leaves the old block with the caller, so the result must not overwrite
        // the only pointer to it.
        EXPECT_EQ(Heap::reallocate(block, size), nullptr);
    }
    EXPECT_STREQ(static_cast<char*>(block), "abc");
    Heap::release(block);
    // Two sizes with three refused calls make six records.
    ASSERT_EQ(logbooks.records().size(), 6U);
    EXPECT_EQ(logbooks.records().back().eventId, Code::kOutOfMemory);
}

TEST_F(HeapTest, ASizeThatWouldOverflowNeverReachesTheAllocator) {
    const size_t lastRequest = large.lastSize();
    // Nothing may be passed on here: with a 32-bit size, 0xFFFFFFF8 + 8 would wrap to 0.
    for (const size_t size : {size_t{0x7FFFFFFD}, size_t{0xFFFFFFF8}, SIZE_MAX}) {
        EXPECT_EQ(Heap::allocate(size), nullptr);
    }
    EXPECT_EQ(Heap::allocateZeroed(0x10000, 0x10001), nullptr);
    // The product wraps to 2, and in the next call SIZE_MAX - 8 + 64 wraps to 55; unchecked, both
    // would yield a block far too small.
    EXPECT_EQ(Heap::allocateZeroed(SIZE_MAX / 2 + 2, 2), nullptr);
    EXPECT_EQ(Heap::allocateAligned(SIZE_MAX - 8, 64), nullptr);
    EXPECT_EQ(large.lastSize(), lastRequest);
    EXPECT_EQ(logbooks.records().size(), 6U);
}

TEST_F(HeapTest, AnAlignedBlockIsAlignedAndWhole) {
    for (const size_t alignment : {1, 8, 4096}) {
        void* block = Heap::allocateAligned(100, alignment);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0U);
        std::memset(block, 0xFF, 100);
        Heap::releaseAligned(block);
    }
}

}  // namespace
}  // namespace vorn
