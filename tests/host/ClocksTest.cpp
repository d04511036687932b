#include <cstdlib>
#include <ctime>

#include "platform/Tasks.h"
#include "tests/host/SystemTest.h"

namespace test {
namespace {

using namespace std::chrono_literals;

class ClocksTest : public SystemTest {
protected:
    ~ClocksTest() override { unsetenv("TZ"); }

    void runCycles(int count) {
        for (int cycle = 0; cycle < count; ++cycle) {
            system->awaitCycle();
            system->beginCycle();
            system->endCycle();
        }
    }

    static DTStructure now() {
        DTStructure time{};
        EXPECT_EQ(call(DTStructureGetTime, {&time}).status, 0);
        return time;
    }
};

std::vector<int> fields(const DTStructure& t) {
    return {t.year,   t.month,  t.day,         t.weekday,    t.hour,
            t.minute, t.second, t.millisecond, t.microsecond};
}

TEST_F(ClocksTest, SimulatedTimeMovesByWholeCyclesWhateverTheZone) {
    setenv("TZ", "EAST-5", 1);
    options.cycleTime = 400us;
    restart();
    EXPECT_THAT(fields(now()), testing::ElementsAre(2024, 3, 7, 4, 5, 4, 3, 0, 0));
    runCycles(2);
    EXPECT_EQ(clock_ms(), 0U);
    runCycles(2501);
    EXPECT_EQ(clock_ms(), 1001U);
    EXPECT_THAT(fields(now()), testing::ElementsAre(2024, 3, 7, 4, 5, 4, 4, 1, 200));
}

TEST_F(ClocksTest, RealTimeIsLocalAndMovesByWholeCycles) {
    setenv("TZ", "EAST-5", 1);
    options.time = host::Time::Real;
    options.cycleTime = 2ms;
    restart();
    runCycles(3);
    EXPECT_GE(clock_ms(), 6U);
    EXPECT_EQ(clock_ms() % 2, 0U);
    const DTStructure local = now();
    EXPECT_NEAR(DTStructure_TO_DT(&local), std::time(nullptr) + 5 * 3600, 600);
}

TEST_F(ClocksTest, ACycleTimeOfZeroIsReportedAndLeavesTheClockStanding) {
    for (const host::Time time : {host::Time::Real, host::Time::Simulated}) {
        options.time = time;
        options.cycleTime = 0us;
        restart();
        runCycles(3);
        EXPECT_EQ(call(RTInfo, {}).cycleTime, 0U);
        EXPECT_EQ(clock_ms(), 0U);
    }
}

TEST(CalendarTest, AgreesWithTheCLibraryAndReadsBack) {
    for (uint64_t seconds = 0; seconds <= UINT32_MAX; seconds += 86'400 - 7) {
        DTStructure time{};
        DT_TO_DTStructure(seconds, &time);
        ASSERT_EQ(DTStructure_TO_DT(&time), seconds);
        if (seconds <= INT32_MAX) {
            const auto point = static_cast<time_t>(seconds);
            const tm t = *gmtime(&point);
            ASSERT_EQ(fields(time), std::vector({t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                                                 t.tm_wday, t.tm_hour, t.tm_min, t.tm_sec, 0, 0}));
        }
    }
}

TEST(CalendarTest, SurvivesTimesThatDoNotExist) {
    const std::pair<DTStructure, DATE_AND_TIME> cases[] = {
        {{}, 0},
        {{2023, 2, 29, 0, 0, 0, 0, 0, 0}, 0},
        {{2024, 1, 1, 0, 24, 0, 0, 0, 0}, 0},
        {{65535, 255, 255, 255, 255, 255, 255, 65535, 65535}, 0},
        {{1969, 12, 31, 0, 23, 59, 59, 0, 0}, 0},
        {{65535, 1, 1, 0, 0, 0, 0, 0, 0}, UINT32_MAX},
    };
    for (const auto& [time, seconds] : cases) {
        EXPECT_EQ(DTStructure_TO_DT(&time), seconds) << time.year;
    }
}

}  // namespace
}  // namespace test
