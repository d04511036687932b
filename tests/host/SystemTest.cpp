#include "tests/host/SystemTest.h"

#include <mutex>
#include <thread>

#include "platform/Tasks.h"

namespace test {
namespace {

using namespace vorn::Os;
using testing::HasSubstr;
using testing::ThrowsMessage;

TEST_F(SystemTest, AStartOnAUsedDirectoryIsAWarmRestart) {
    EXPECT_EQ(call(SysInfo, {}).bootReason, kColdStart);
    restart();
    EXPECT_EQ(call(SysInfo, {}).bootReason, kWarmRestart);
}

TEST_F(SystemTest, ASecondSystemIsRefusedAndLeavesTheFirstInPlace) {
    EXPECT_THROW(host::System{options}, std::runtime_error);
    EXPECT_EQ(call(RTInfo, {}).cycleTime, 10'000U);
}

TEST_F(SystemTest, ADirectoryThatCannotBeMadeIsNamedAndTheCallsFail) {
    writeFile(directory.path() / "file", "");
    options.directory = directory.path() / "file" / "below";
    EXPECT_THAT([&] { restart(); },
                ThrowsMessage<std::runtime_error>(HasSubstr(options.directory.string())));

    EXPECT_EQ(call(RTInfo, {}).status, kDeviceFailure);
    EXPECT_EQ(call(DirInfo, {"Disk"}).status, kDeviceFailure);
    EXPECT_LT(eventLogWrite(eventLogIdToHandle(0), 1, 0, 0, 0, 0, nullptr, nullptr, nullptr), 0);
}

TEST_F(SystemTest, OnlyTheThreadInsideACycleIsCyclic) {
    EXPECT_FALSE(TcIsCyclicContext(0));
    system->beginCycle();
    EXPECT_TRUE(TcIsCyclicContext(0));
    std::thread([] { EXPECT_FALSE(TcIsCyclicContext(0)); }).join();
    system->endCycle();
    EXPECT_FALSE(TcIsCyclicContext(0));
}

TEST(CriticalSectionTest, KeepsOthersOutAndLetsItsHolderInAgain) {
    constexpr int kRounds = 20'000;
    KZ::Core::Mutex mutex;
    int count = 0;
    const auto work = [&] {
        for (int round = 0; round < kRounds; ++round) {
            const std::scoped_lock outer(mutex);
            const int seen = count;
            { const std::scoped_lock inner(mutex); }
            if (round % 1000 == 0) {
                std::this_thread::yield();
            }
            count = seen + 1;
        }
    };
    std::thread other(work);
    work();
    other.join();
    EXPECT_EQ(count, 2 * kRounds);
}

}  // namespace
}  // namespace test
