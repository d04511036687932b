#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <random>

#include "engine/buffers/Backup.h"
#include "engine/buffers/Fifo.h"
#include "host/os/System.h"
#include "tests/support/HostTest.h"

namespace vorn::VnData {
namespace {

using MemType = BufferObject::MemTypeEnum;
constexpr uint32_t kRecordBuffer = 0x0D503312;

// An entry of row `row` in column `column`.
Value entry(uint32_t row, uint32_t column) {
    return Value::of(std::array<uint32_t, 3>{row, column, ~row});
}

class PowerFailSafeTest : public test::HostTest {
protected:
    std::vector<std::string> objects() { return controller.system().dataObjects().names(); }

    // An object as another owner, or a damaged one, may have left it.
    void makeObject(const char* name, uint32_t identifier, const char* owner, uint32_t length) {
        BufferObject object;
        ASSERT_EQ(object.create(name, length, MemType::BatteryBacked, false), 0);
        std::string header(reinterpret_cast<const char*>(&identifier), sizeof identifier);
        header.append(owner, std::strlen(owner) + 1);
        header.resize(std::min<size_t>(header.size(), length));
        ASSERT_EQ(object.write(0, header.data(), header.size()), 0);
    }

    static void pushRows(Backup& backup, uint32_t first, uint32_t count) {
        Fifo<Value> fifo(backup.memory(), backup.size());
        fifo.resizeMaxEntries(2);
        for (uint32_t row = first; row < first + count; ++row) {
            const Value values[] = {entry(row, 0), entry(row, 1)};
            fifo.pushRow(values);
        }
    }

    static std::vector<uint32_t> rowsIn(const Backup& backup) {
        Fifo<Value> fifo(backup.memory(), backup.size());
        std::vector<uint32_t> rows;
        Value value;
        for (uint32_t i = 0; fifo.getEntry(value, i); i += 2) {
            rows.push_back(value.words[0]);
        }
        return rows;
    }
};

TEST_F(PowerFailSafeTest, ARecorderFindsItsOwnObjectAgainWithItsRows) {
    Backup first;
    first.init("Recorder", MemType::BatteryBacked, 1024);
    ASSERT_EQ(first.status(), 0);
    EXPECT_TRUE(first.isNewBuffer());
    EXPECT_EQ(first.size(), 1024U);
    EXPECT_EQ(objects(), std::vector<std::string>{"vndata$0"});
    EXPECT_EQ(std::filesystem::file_size(controller.system().dataObjects().path("vndata$0")),
              4 + 12 + 1024U);
    const auto* object = static_cast<const char*>(first.memory()) - 16;
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(object), kRecordBuffer);
    EXPECT_STREQ(object + 4, "Recorder");
    pushRows(first, 0, 10);

    Backup other;
    other.init("Other", MemType::BatteryBacked, 1024);
    EXPECT_TRUE(other.isNewBuffer());
    EXPECT_EQ(objects(), (std::vector<std::string>{"vndata$0", "vndata$1"}));

    // A size that differs from the one asked for is kept, and so are the rows.
    Backup larger;
    larger.init("Recorder", MemType::BatteryBacked, 2048);
    Backup smaller;
    smaller.init("Recorder", MemType::BatteryBacked, 512);
    for (const Backup* found : {&larger, &smaller}) {
        ASSERT_EQ(found->status(), 0);
        EXPECT_FALSE(found->isNewBuffer());
        EXPECT_EQ(found->memory(), first.memory());
        EXPECT_EQ(found->size(), 1024U);
        EXPECT_EQ(rowsIn(*found), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
}

TEST_F(PowerFailSafeTest, AnObjectOfAnotherKindOrOwnerIsNotTakenButItsNameIsUsed) {
    makeObject("vndata$0", kRecordBuffer - 1, "Recorder", 100);
    makeObject("vndata$A", kRecordBuffer, "Recorde", 100);
    makeObject("vndata$2", kRecordBuffer, "Recorder", 6);  // cut off within the name
    makeObject("other$1", kRecordBuffer, "Recorder", 100);
    Backup backup;
    backup.init("Recorder", MemType::BatteryBacked, 1024);
    EXPECT_TRUE(backup.isNewBuffer());
    EXPECT_EQ(objects(), (std::vector<std::string>{"other$1", "vndata$0", "vndata$1", "vndata$2",
                                                   "vndata$A"}));
}

TEST_F(PowerFailSafeTest, NamesRunFromDigitsToLettersUntilThereAreNoneLeft) {
    for (char c = '0'; c <= '9'; ++c) {
        makeObject(("vndata$" + std::string(1, c)).c_str(), 0, "", 8);
    }
    Backup backup;
    backup.init("Recorder", MemType::BatteryBacked, 64);
    EXPECT_EQ(objects().back(), "vndata$a");
    for (char c = 'b'; c <= 'z'; ++c) {
        makeObject(("vndata$" + std::string(1, c)).c_str(), 0, "", 8);
    }
    Backup another;
    another.init("Another", MemType::BatteryBacked, 64);
    EXPECT_EQ(another.status(), Code::kNoFreeObjectName);
    EXPECT_EQ(another.memory(), nullptr);
}

TEST_F(PowerFailSafeTest, AnObjectWithoutRoomForEntriesIsMadeAnew) {
    makeObject("vndata$0", kRecordBuffer, "Recorder", Restore::getHeaderLen("Recorder") + 36);
    Backup backup;
    backup.init("Recorder", MemType::BatteryBacked, 1024);
    ASSERT_EQ(backup.status(), 0);
    EXPECT_TRUE(backup.isNewBuffer());
    EXPECT_EQ(backup.size(), 1024U);
    EXPECT_EQ(objects(), std::vector<std::string>{"vndata$0"});
}

TEST_F(PowerFailSafeTest, ADamagedBlockIsClearedWhenItIsFound) {
    Backup first;
    first.init("Recorder", MemType::BatteryBacked, 1024);
    pushRows(first, 0, 10);
    static_cast<Header*>(first.memory())->writeOffset = 1030;

    Backup found;
    found.init("Recorder", MemType::BatteryBacked, 1024);
    EXPECT_FALSE(found.isNewBuffer());
    EXPECT_TRUE(rowsIn(found).empty());
    EXPECT_EQ(static_cast<Header*>(found.memory())->endOffset, 36 + 82 * 12U);
}

TEST_F(PowerFailSafeTest, FailuresLeaveNoMemory) {
    Backup none;
    none.init("Recorder", MemType::BatteryBacked, 0);
    EXPECT_EQ(none.status(), Code::kInvalidValue);
    EXPECT_EQ(none.memory(), nullptr);
    Backup flash;
    flash.init("Recorder", MemType::Flash, 1024);
    EXPECT_EQ(flash.status(), Code::kNotSupported);
    EXPECT_EQ(flash.memory(), nullptr);

    controller.system().faults().failCallsNamed("DatObjCreate");
    Backup failed;
    failed.init("Recorder", MemType::BatteryBacked, 1024);
    EXPECT_TRUE(isError(failed.status()));
    EXPECT_EQ(failed.memory(), nullptr);
    EXPECT_TRUE(objects().empty());

    SramDataBuffer buffer;
    EXPECT_EQ(buffer.init("vndata12", "Recorder", 1024, MemType::BatteryBacked),
              Code::kObjectPrefixTooLong);
    EXPECT_EQ(Restore::getHeaderLen("abc"), 8U);
    EXPECT_EQ(Restore::getHeaderLen("abcd"), 12U);
}

TEST_F(PowerFailSafeTest, AHeapBlockIsZeroedAndEveryBlockGoesWithItsBackup) {
    {
        Backup heap;
        heap.init("Recorder", MemType::Volatile, 4096);
        ASSERT_EQ(heap.status(), 0);
        EXPECT_TRUE(heap.isNewBuffer());
        const auto* bytes = static_cast<const std::byte*>(heap.memory());
        EXPECT_TRUE(
            std::all_of(bytes, bytes + 4096, [](std::byte b) { return b == std::byte{0}; }));

        Backup safe;
        safe.init("Recorder", MemType::BatteryBacked, 1024);
        EXPECT_EQ(objects().size(), 1U);
    }
    EXPECT_TRUE(objects().empty());
}

// The child pushes rows into the data object until it is killed.
[[noreturn]] void pushForever(Backup& backup, uint32_t width, uint32_t row,
                              std::atomic<uint32_t>& completed) {
    Fifo<Value> fifo(backup.memory(), backup.size());
    fifo.resizeMaxEntries(width);
    for (std::vector<Value> values(width);; ++row) {
        for (uint32_t column = 0; column < width; ++column) {
            values[column] = entry(row, column);
        }
        fifo.pushRow(values);
        completed.store(row + 1, std::memory_order_release);
    }
}

TEST_F(PowerFailSafeTest, AKillLeavesWholeRowsAndEveryCompletedOne) {
    constexpr uint32_t kWidth = 5;
    constexpr uint32_t kRows = 16;  // of 1024 bytes
    Backup backup;
    backup.init("Recorder", MemType::BatteryBacked, 1024);
    ASSERT_EQ(backup.status(), 0);
    void* shared = mmap(nullptr, sizeof(std::atomic<uint32_t>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto& completed = *new (shared) std::atomic<uint32_t>(0);

    std::mt19937 random(11);
    uint32_t next = 0;
    for (int round = 0; round < 30; ++round) {
        completed = next;
        const uint32_t target = next + 1 + random() % 40;
        const pid_t child = fork();
        if (child == 0) {
            pushForever(backup, kWidth, next, completed);
        }
        ASSERT_GT(child, 0);
        while (completed.load(std::memory_order_acquire) < target) {
            ASSERT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "the child ended";
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const uint32_t done = completed.load();

        Fifo<Value> found(backup.memory(), backup.size());
        found.resizeMaxEntries(kWidth);
        ASSERT_EQ(found.count() % kWidth, 0U) << "round " << round;
        const uint32_t rows = found.count() / kWidth;
        std::vector<Value> row(kWidth);
        ASSERT_TRUE(found.getEntries(row, (rows - 1) * kWidth));
        const uint32_t newest = row[0].words[0];
        ASSERT_GE(newest + 1, done) << "round " << round;
        ASSERT_LE(newest, done) << "round " << round;
        const uint32_t expected = std::min(newest + 1, kRows);
        ASSERT_GE(rows + 1, expected) << "round " << round;  // one may be on its way out
        ASSERT_LE(rows, expected) << "round " << round;
        for (uint32_t r = 0; r < rows; ++r) {
            found.getEntries(row, r * kWidth);
            for (uint32_t column = 0; column < kWidth; ++column) {
                ASSERT_EQ(row[column], entry(newest - (rows - 1 - r), column))
                    << "round " << round << " row " << r;
            }
        }
        next = newest + 1;
    }
    munmap(shared, sizeof(std::atomic<uint32_t>));
}

}  // namespace
}  // namespace vorn::VnData
