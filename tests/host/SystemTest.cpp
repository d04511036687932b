#include "tests/host/SystemTest.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "host/os/CriticalSection.h"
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

// A waiter that has gone to sleep in the kernel gets the lock when it is given back.
bool handsOverToASleeper() {
    host::CriticalSection section;
    std::atomic<bool> hasTaken = false;
    section.lock();
    std::thread waiter([&] {
        const std::scoped_lock lock(section);
        hasTaken = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool wasKeptOut = !hasTaken;
    section.unlock();
    waiter.join();
    const bool isFree = section.try_lock();
    section.unlock();
    return wasKeptOut && hasTaken && isFree;
}

// The child of a fork is a thread of another id than the one that took a lock before.
TEST(CriticalSectionTest, ASleepingWaiterIsHandedItAlsoInTheChildOfAFork) {
    EXPECT_TRUE(handsOverToASleeper());
    const pid_t child = fork();
    if (child == 0) {
        _exit(handsOverToASleeper() ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = -1;
    for (int waited = 0; waitpid(child, &status, WNOHANG) == 0; ++waited) {
        if (waited == 1000) {
            kill(child, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace test
