#include "_Shared/components/ComponentPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace vorn {
namespace {

using ComponentPool::kLine;

std::byte* allocate(size_t size) {
    return static_cast<std::byte*>(ComponentPool::allocate(size));
}

// Each test runs in a process of its own, so the pool starts empty.
TEST(ComponentPool, ComponentsOfOneSizeLieSideBySideInTheOrderTheyWereMade) {
    std::vector<std::byte*> large;
    std::vector<std::byte*> small;
    for (int i = 0; i < 400; ++i) {  // more than a slab holds
        large.push_back(allocate(6 * kLine));
        small.push_back(allocate(2 * kLine));
    }
    size_t steady = 0;
    for (size_t i = 1; i < large.size(); ++i) {
        steady += static_cast<size_t>(large[i] - large[i - 1] == 6 * kLine);
        EXPECT_EQ(small[i] - small[i - 1], 2 * kLine);
    }
    EXPECT_GE(steady, large.size() - 3);  // but where a slab ends

    for (std::byte* block : large) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kLine, 0U);
        std::memset(block, 0xA5, 6 * kLine);
    }
    std::byte* beyond = allocate(40 * kLine);  // from the heap
    EXPECT_EQ(reinterpret_cast<uintptr_t>(beyond) % kLine, 0U);
    std::memset(beyond, 0xA5, 40 * kLine);
    ComponentPool::release(beyond, 40 * kLine);

    ComponentPool::release(large[7], 6 * kLine);
    ComponentPool::release(large[3], 6 * kLine);
    EXPECT_EQ(allocate(6 * kLine), large[3]);
    EXPECT_EQ(allocate(6 * kLine), large[7]);
    EXPECT_EQ(allocate(2 * kLine), small.back() + 2 * kLine);

    for (std::byte* block : large) {
        ComponentPool::release(block, 6 * kLine);
    }
    small.push_back(small.back() + 2 * kLine);
    for (std::byte* block : small) {
        ComponentPool::release(block, 2 * kLine);
    }

    // A size that is no whole number of lines takes as many lines as it reaches into.
    std::byte* odd[] = {allocate(100), allocate(100)};
    EXPECT_EQ(odd[1] - odd[0], 2 * kLine);
    ComponentPool::release(odd[0], 100);
    EXPECT_EQ(allocate(2 * kLine), odd[0]);
    ComponentPool::release(odd[0], 2 * kLine);
    ComponentPool::release(odd[1], 100);

    // With none left, the slabs have gone back to the heap, and the next component takes a new one.
    std::byte* next = allocate(6 * kLine);
    std::memset(next, 0xA5, 6 * kLine);
    ComponentPool::release(next, 6 * kLine);
}

// The factories make components in the background while the cyclic task deletes others.
TEST(ComponentPool, ContextsShareItWithoutHandingOutABlockTwice) {
    const auto work = [](uint8_t mark) {
        std::vector<std::pair<std::byte*, size_t>> held;
        for (size_t i = 0; i < 2000; ++i) {
            const size_t size = (1 + (i * 7 + mark) % 16) * kLine;
            held.emplace_back(allocate(size), size);
            std::memset(held.back().first, mark, size);
            if (i % 3 == 2) {
                const auto [block, bytes] = held[i / 2];
                for (size_t at = 0; at < bytes; ++at) {
                    ASSERT_EQ(block[at], std::byte{mark});
                }
                ComponentPool::release(block, bytes);
                held[i / 2].first = nullptr;
            }
        }
        for (const auto& [block, bytes] : held) {
            if (block != nullptr) {
                ComponentPool::release(block, bytes);
            }
        }
    };
    std::vector<std::thread> contexts;
    for (uint8_t mark = 1; mark <= 4; ++mark) {
        contexts.emplace_back(work, mark);
    }
    for (std::thread& context : contexts) {
        context.join();
    }
}

}  // namespace
}  // namespace vorn
