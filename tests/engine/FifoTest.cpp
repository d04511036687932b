#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "engine/buffers/Fifo.h"

namespace vorn::VnData {
namespace {

constexpr uint32_t kHeaderSize = sizeof(Header);

Value entry(uint32_t number) {
    return Value::of(std::array<uint32_t, 3>{number, ~number, 0xE0E0E0E0});
}

// A block of memory with room for `entries`.
struct Block {
    explicit Block(uint32_t entries) : bytes(kHeaderSize + entries * sizeof(Value)) {}

    Header& header() { return *reinterpret_cast<Header*>(bytes.data()); }
    uint32_t size() const { return bytes.size(); }

    alignas(8) std::vector<std::byte> bytes;
};

std::vector<uint32_t> numbersIn(const IFifo<Value>& fifo) {
    std::vector<uint32_t> numbers;
    Value value;
    for (uint32_t i = 0; fifo.getEntry(value, i); ++i) {
        numbers.push_back(value.words[0]);
    }
    return numbers;
}

std::vector<uint32_t> trailOf(const Fifo<Value>& fifo) {
    std::vector<Value> entries(fifo.trailCount());
    EXPECT_TRUE(entries.empty() || fifo.getTrail(entries, 0));
    std::vector<uint32_t> numbers;
    for (const Value& value : entries) {
        numbers.push_back(value.words[0]);
    }
    return numbers;
}

std::vector<uint32_t> numbers(uint32_t first, uint32_t last) {
    std::vector<uint32_t> all;
    for (uint32_t number = first; number <= last; ++number) {
        all.push_back(number);
    }
    return all;
}

TEST(FifoTest, AFullRingDropsItsOldestEntries) {
    Block block(5);
    Fifo<Value> fifo(block.bytes.data(), block.size());
    EXPECT_EQ(fifo.getMaxEntries(), 5U);
    EXPECT_TRUE(fifo.isEmpty());
    for (uint32_t i = 0; i < 13; ++i) {
        EXPECT_TRUE(fifo.push(entry(i)));
    }
    EXPECT_TRUE(fifo.isFull());
    EXPECT_EQ(numbersIn(fifo), (std::vector<uint32_t>{8, 9, 10, 11, 12}));  // across the wrap

    Value oldest;
    EXPECT_TRUE(fifo.pop(oldest));
    EXPECT_EQ(oldest, entry(8));
    EXPECT_TRUE(fifo.popAmmount(0));
    EXPECT_EQ(fifo.count(), 4U);
    EXPECT_TRUE(fifo.popAmmount(100));
    EXPECT_FALSE(fifo.popAmmount(0));
    EXPECT_FALSE(fifo.pop());
    EXPECT_FALSE(fifo.getEntry(oldest, 0));
}

TEST(FifoTest, RowsEnterAndLeaveWhole) {
    Block block(100);
    Fifo<Value> fifo(block.bytes.data(), block.size());
    EXPECT_EQ(fifo.resizeMaxEntries(3), 33U);
    EXPECT_EQ(fifo.getMaxEntries(), 99U);

    std::vector<uint32_t> pushed;
    for (uint32_t row = 0; row < 70; ++row) {
        const Value values[] = {entry(3 * row), entry(3 * row + 1), entry(3 * row + 2)};
        ASSERT_TRUE(fifo.pushRow(values));
        pushed.insert(pushed.end(), {3 * row, 3 * row + 1, 3 * row + 2});
    }
    EXPECT_EQ(numbersIn(fifo), std::vector<uint32_t>(pushed.end() - 99, pushed.end()));

    std::array<Value, 3> last;
    EXPECT_TRUE(fifo.getEntries(last, 96));
    EXPECT_EQ(last[2], entry(209));
    EXPECT_FALSE(fifo.getEntries(last, 97));    // not all of it is there
    EXPECT_EQ(fifo.resizeMaxEntries(0), 100U);  // as for one column
}

TEST(FifoTest, ALockedBufferAndOneWithoutUsableEntriesRefusePushes) {
    Block block(10);
    Fifo<Value> fifo(block.bytes.data(), block.size());
    fifo.lock();
    EXPECT_FALSE(fifo.push(entry(1)));
    fifo.unlock();
    EXPECT_TRUE(fifo.push(entry(1)));

    const Value row[4] = {};
    EXPECT_EQ(fifo.resizeMaxEntries(11), 0U);  // a row wider than the buffer
    EXPECT_FALSE(fifo.push(entry(2)));
    EXPECT_FALSE(fifo.pushRow(row));
    EXPECT_EQ(numbersIn(fifo), std::vector<uint32_t>{1});
    const Value wide[10] = {};
    fifo.resizeMaxEntries(3);
    EXPECT_FALSE(fifo.pushRow(wide));  // wider than the 9 entries in use

    Block tiny(0);
    Fifo<Value> empty(tiny.bytes.data(), tiny.size());
    EXPECT_FALSE(empty.push(entry(1)));
    Fifo<Value> none(nullptr, 1000);
    EXPECT_FALSE(none.push(entry(1)));
    EXPECT_FALSE(none.isEmpty());
    EXPECT_FALSE(none.isFull());
    EXPECT_EQ(none.count(), 0U);
    none.clear();
}

TEST(FifoTest, AssignCopiesWhatFitsAndEqualsComparesEntries) {
    Block small(4);
    Block large(8);
    Fifo<Value> to(small.bytes.data(), small.size());
    Fifo<Value> from(large.bytes.data(), large.size());
    to.push(entry(99));
    for (uint32_t i = 0; i < 6; ++i) {
        from.push(entry(i));
    }
    EXPECT_FALSE(to.assign(from));
    EXPECT_EQ(numbersIn(to), std::vector<uint32_t>{99});
    EXPECT_FALSE(to.equals(from));

    from.popAmmount(3);
    EXPECT_TRUE(to.assign(from));
    EXPECT_EQ(numbersIn(to), (std::vector<uint32_t>{3, 4, 5}));
    EXPECT_TRUE(to.equals(from));
    EXPECT_TRUE(from.equals(to));
    to.push(entry(6));
    EXPECT_FALSE(to.equals(from));
}

// Every operation in any order: the buffer holds what a plain queue says, so no entry that it
// counts is ever overwritten, whatever the resizes.
// What the screens read: the entries also after they have left, until they are written over.
TEST(FifoTest, TheTrailKeepsWhatHasLeftUntilTheRingWritesOverIt) {
    Block block(6);
    Fifo<Value> fifo(block.bytes.data(), block.size());
    for (uint32_t i = 0; i < 4; ++i) {
        fifo.push(entry(i));
    }
    EXPECT_TRUE(fifo.popAmmount(3));
    EXPECT_EQ(trailOf(fifo), numbers(0, 3));
    for (uint32_t i = 4; i < 9; ++i) {
        fifo.push(entry(i));
    }
    EXPECT_EQ(trailOf(fifo), numbers(3, 8));  // across the wrap, without the overwritten
    EXPECT_TRUE(fifo.popAmmount(6));

    Value values[3];
    EXPECT_TRUE(fifo.getTrail(std::span(values).first(2), 4));
    EXPECT_EQ(values[1], entry(8));
    EXPECT_FALSE(fifo.getTrail(values, 4));
    EXPECT_FALSE(fifo.getTrail(std::span(values).first(0), 6));

    // A clear leaves the slots as they are; the first entry of a new layout begins anew.
    fifo.clear();
    EXPECT_EQ(trailOf(fifo), numbers(3, 8));
    fifo.push(entry(9));
    EXPECT_EQ(trailOf(fifo), numbers(9, 9));

    fifo.push(entry(10));
    fifo.beginTrail(false);
    EXPECT_EQ(trailOf(fifo), numbers(1, 0));
    fifo.push(entry(11));
    fifo.beginTrail(true);
    EXPECT_EQ(trailOf(fifo), numbers(9, 11));

    Block other(6);
    Fifo<Value> copy(other.bytes.data(), other.size());
    copy.push(entry(20));
    ASSERT_TRUE(copy.assign(fifo));
    EXPECT_EQ(trailOf(copy), numbers(9, 11));
}

TEST(FifoTest, AnyOrderOfOperationsKeepsTheEntriesOfAQueue) {
    constexpr uint32_t kCapacity = 50;
    std::mt19937 random(42);
    for (int round = 0; round < 50; ++round) {
        Block block(kCapacity);
        Fifo<Value> fifo(block.bytes.data(), block.size());
        std::deque<uint32_t> queue;
        std::deque<uint32_t> trail;  // as the recorder begins it anew
        const auto keepNewest = [&] {
            while (trail.size() > fifo.getMaxEntries()) {
                trail.pop_front();
            }
        };
        uint32_t next = 0;
        uint32_t width = 1;
        uint32_t inPlace = 0;
        bool isLocked = false;
        for (int step = 0; step < 400; ++step) {
            switch (random() % 10) {
                case 0: {
                    width = 1 + random() % 12;
                    const uint32_t rows = fifo.resizeMaxEntries(width);
                    fifo.beginTrail(true);
                    trail = queue;
                    keepNewest();
                    EXPECT_EQ(rows * width, fifo.getMaxEntries());
                    EXPECT_LE(fifo.getMaxEntries(), kCapacity);
                    EXPECT_GE(fifo.getMaxEntries() + width, queue.empty() ? kCapacity : 0);
                    break;
                }
                case 1: {
                    const uint32_t amount = random() % 8;
                    EXPECT_EQ(fifo.popAmmount(amount), !queue.empty());
                    queue.erase(queue.begin(),
                                queue.begin() + std::min<size_t>(amount, queue.size()));
                    break;
                }
                case 2:
                    isLocked = !isLocked;
                    isLocked ? fifo.lock() : fifo.unlock();
                    break;
                case 3:
                    if (random() % 4 == 0) {
                        fifo.clear();
                        fifo.beginTrail(false);
                        queue.clear();
                        trail.clear();
                    }
                    break;
                default: {
                    std::vector<Value> row;
                    for (uint32_t i = 0; i < width; ++i) {
                        row.push_back(entry(next + i));
                    }
                    const bool fits = !isLocked && width <= fifo.getMaxEntries();
                    if (fits && queue.size() + width > fifo.getMaxEntries()) {
                        queue.erase(queue.begin(),
                                    queue.begin() + std::min<size_t>(width, queue.size()));
                    }
                    // A row written in place is held as a pushed one; where it cannot be, it is
                    // pushed after all, as the recorder does.
                    const std::span<Value> slots =
                        random() % 2 == 0 ? fifo.reserveRow(width) : std::span<Value>();
                    if (!slots.empty()) {
                        ASSERT_TRUE(fits);
                        std::ranges::copy(row, slots.begin());
                        fifo.commitRow(width);
                        ++inPlace;
                    } else {
                        ASSERT_EQ(fifo.pushRow(row), fits);
                    }
                    for (uint32_t i = 0; fits && i < width; ++i) {
                        trail.push_back(next);
                        queue.push_back(next++);
                    }
                    keepNewest();
                }
            }
            ASSERT_EQ(numbersIn(fifo), std::vector<uint32_t>(queue.begin(), queue.end()))
                << "round " << round << " step " << step;
            ASSERT_EQ(trailOf(fifo), std::vector<uint32_t>(trail.begin(), trail.end()))
                << "round " << round << " step " << step;
        }
        EXPECT_GT(inPlace, 0U);
    }
}

// A block found after a restart.
class FoundBlockTest : public testing::Test {
protected:
    FoundBlockTest() {
        Fifo<Value> fifo(block.bytes.data(), block.size());
        fifo.resizeMaxEntries(3);
        for (uint32_t i = 0; i < 100; ++i) {
            fifo.push(entry(i));
        }
        Header& header = block.header();
        header.fileNumber = 5;
        header.bufferEntries = 100;
        header.intermediateFileNumber = 7;
    }

    Block block{20};
};

TEST_F(FoundBlockTest, ASoundHeaderIsTakenUp) {
    Fifo<Value> found(block.bytes.data(), block.size());
    EXPECT_EQ(numbersIn(found), std::vector<uint32_t>({82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92,
                                                       93, 94, 95, 96, 97, 98, 99}));
    EXPECT_EQ(block.header().fileNumber, 5U);
    EXPECT_EQ(block.header().bufferEntries, 100U);
    EXPECT_EQ(block.header().intermediateFileNumber, 7U);

    block.header().entryCount = 3;  // only the offsets say what is held
    EXPECT_EQ(Fifo<Value>(block.bytes.data(), block.size()).count(), 18U);
}

TEST_F(FoundBlockTest, ADamagedHeaderIsCleared) {
    const struct {
        const char* damage;
        uint32_t Header::*word;
        uint32_t value;
    } cases[] = {
        {"first entry", &Header::firstEntryOffset, 48},
        {"end beyond the block", &Header::endOffset, kHeaderSize + 21 * 12},
        {"end between entries", &Header::endOffset, kHeaderSize + 5 * 12 + 4},
        {"no slot at all", &Header::endOffset, kHeaderSize},
        {"read at the end", &Header::readOffset, kHeaderSize + 20 * 12},
        {"read in the header", &Header::readOffset, 24},
        {"write between entries", &Header::writeOffset, kHeaderSize + 7},
        {"count beyond the slots", &Header::entryCount, 21},
    };
    const std::vector<std::byte> sound = block.bytes;
    for (const auto& [damage, word, value] : cases) {
        block.bytes = sound;
        block.header().*word = value;
        Fifo<Value> found(block.bytes.data(), block.size());
        EXPECT_EQ(found.count(), 0U) << damage;
        EXPECT_EQ(block.header().fileNumber, 0U) << damage;
        EXPECT_EQ(block.header().endOffset, kHeaderSize + 20 * 12) << damage;
        EXPECT_TRUE(found.push(entry(1))) << damage;
    }
}

TEST_F(FoundBlockTest, AResizeKeepsEveryHeldEntry) {
    Fifo<Value> found(block.bytes.data(), block.size());
    found.resizeMaxEntries(7);
    found.clear();  // a ring of 14 of the 20 slots
    for (uint32_t i = 0; i < 14; ++i) {
        found.push(entry(i));
    }
    EXPECT_EQ(found.resizeMaxEntries(1), 14U);  // while it holds entries, the ring stays
    found.push(entry(14));
    EXPECT_EQ(numbersIn(found).front(), 1U);

    block.header().fileNumber = 3;
    found.popAmmount(100);
    EXPECT_EQ(found.resizeMaxEntries(1), 20U);  // an empty ring takes all slots
    for (uint32_t i = 0; i < 20; ++i) {
        found.push(entry(i));
    }
    EXPECT_EQ(numbersIn(found).size(), 20U);
    EXPECT_EQ(block.header().fileNumber, 3U);
}

}  // namespace
}  // namespace vorn::VnData
