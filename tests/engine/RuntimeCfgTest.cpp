#include "engine/RuntimeCfg.h"
#include "host/services/Diagnostics.h"
#include "host/services/Services.h"
#include "tests/support/LibraryTest.h"

namespace vorn::VnData {
namespace {

class Task final : public IRuntimeSys {
public:
    uint32_t cycleTime() override { return cycleUs; }
    uint32_t cycleUs = 10000;
};

class RuntimeCfgTest : public test::LibraryTest {
protected:
    std::vector<Status> takeEvents() {
        std::vector<Status> ids;
        for (const host::EventRecord& event : controller.services().diagnostics().events()) {
            ids.push_back(event.id);
        }
        controller.services().diagnostics().clear();
        return ids;
    }

    Task task;
    InfoProvider info;
    RuntimeCfg runtime{task, info};
};

TEST_F(RuntimeCfgTest, APeriodIsKeptToWholeCyclesOfTheTask) {
    constexpr Status kMultiple = vnDATA_WRN_SAMPLING_TIME_MULTIP;
    constexpr Status kMinimum = vnDATA_WRN_SAMPLING_TIME;
    const struct {
        uint32_t cycleUs;
        VnDataRecordModeEnum mode;
        uint32_t period;
        Status status;
        uint32_t periodInForce;
        std::vector<Status> events;
    } cases[] = {
        {400, vnDATA_RECORD_MODE_TIME, 1, kMultiple, 1, {kMultiple}},
        {400, vnDATA_RECORD_MODE_TIME, 2, 0, 2, {}},
        {10000, vnDATA_RECORD_MODE_TIME, 5, kMinimum, 10, {kMultiple}},  // one event for both
        {10000, vnDATA_RECORD_MODE_TIME, 20, 0, 20, {}},
        {10000, vnDATA_RECORD_MODE_TRIGGER, 5, kMinimum, 10, {}},
        {10000, vnDATA_RECORD_MODE_VALUE, 15, kMultiple, 15, {}},
        {10000, vnDATA_RECORD_MODE_TIME_TRIGGER, 15, kMultiple, 15, {kMultiple}},
        {2500, vnDATA_RECORD_MODE_TIME, 3, kMultiple, 3, {kMultiple}},
        {2500, vnDATA_RECORD_MODE_TIME, 2, kMinimum, 3, {kMultiple}},
        {2500, vnDATA_RECORD_MODE_TIME, 5, 0, 5, {}},
        {0, vnDATA_RECORD_MODE_TIME, 10, kMultiple, 10, {kMultiple}},  // no cycle to keep to
        {0, vnDATA_RECORD_MODE_TIME, 0, kMinimum, 1, {kMinimum}},
        {1000, vnDATA_RECORD_MODE_TIME, 5000000, kMinimum, 4294967, {kMinimum}},  // > 2^32 µs
        {1000, vnDATA_RECORD_MODE_TIME, UINT32_MAX, kMinimum, 4294967, {kMinimum}},
        {999983, vnDATA_RECORD_MODE_TIME, 4294967, kMultiple, 4294967, {kMultiple}},
    };
    for (const auto& [cycleUs, mode, period, status, periodInForce, events] : cases) {
        task.cycleUs = cycleUs;
        RuntimeCfg fresh(task, info);  // reads the cycle once
        fresh.setRecordingMode(mode);
        takeEvents();
        EXPECT_EQ(fresh.setTimePeriod(period), status) << cycleUs << " µs, " << period << " ms";
        EXPECT_EQ(fresh.getTimePeriod(), periodInForce) << cycleUs << " µs, " << period << " ms";
        EXPECT_EQ(takeEvents(), events) << cycleUs << " µs, " << period << " ms";
    }
}

TEST_F(RuntimeCfgTest, ARowTakesAPeriodOrCyclesAndTheCausesOfACombinedModeAddUp) {
    // A trigger edge comes at most every other cycle of 0.4 ms, a value change every cycle, a time
    // sample every 5 ms.
    task.cycleUs = 400;
    runtime.setTimePeriod(5);
    const struct {
        VnDataRecordModeEnum mode;
        double rowsPerSecond;
    } cases[] = {
        {vnDATA_RECORD_MODE_TIME, 200},
        {vnDATA_RECORD_MODE_TRIGGER, 1250},
        {vnDATA_RECORD_MODE_VALUE, 2500},
        {vnDATA_RECORD_MODE_TIME_TRIGGER, 1250 + 200},
        {vnDATA_RECORD_MODE_TIME_VALUE, 2500 + 200},
        {vnDATA_RECORD_MODE_TRIGGER_VALUE, 1250 + 2500},
        {vnDATA_RECORD_MODE_TIME_TRIG_VAL, 1250 + 2500 + 200},
        {static_cast<VnDataRecordModeEnum>(9), 200},
    };
    for (const auto& [mode, rowsPerSecond] : cases) {
        EXPECT_DOUBLE_EQ(runtime.getTimePeriodForMode(mode), 1 / rowsPerSecond) << mode;
    }
}

TEST_F(RuntimeCfgTest, TheSaveIntervalKeepsWithinWhatTheBufferAndTheTextAllow) {
    constexpr Status kCorrected = vnDATA_WRN_SAVE_INTERVAL;
    constexpr Status kImpossible = Code::kNoSaveIntervalPossible;
    const struct {
        uint32_t periodMs;
        uint32_t entries;
        uint32_t pvs;
        uint32_t asked;
        Status status;
        uint32_t interval;
    } cases[] = {
        {10, 8200, 1, 0, 0, 34},  // the buffer allows 34.2 s
        {10, 8200, 1, 10, 0, 10},
        {10, 8200, 1, 2, 0, 2},
        {10, 8200, 1, 1, kCorrected, 2},
        {10, 8200, 1, 50, kCorrected, 34},
        {10, 10000000, 1, 0, 0, 83},  // the text of a save allows 83.3 s
        {1000, 10000000, 1, 0, 0, 3600},
        {1000, 10000000, 1, 5000, 0, 5000},   // asked for, it may be longer
        {1000, 336, 99, 0, 0, 2},             // 2.8 s, and 2.66 s are needed
        {1000, 336, 100, 0, kImpossible, 2},  // 2.77 s, and 3.0 s are needed
        {1000, 6305, 1499, 0, 0, 3},
        {1000, 6305, 1500, 0, kImpossible, 3},
    };
    for (const auto& [periodMs, entries, pvs, asked, status, interval] : cases) {
        runtime.setTimePeriod(periodMs);
        runtime.setMaxBufferEntries(entries);
        EXPECT_EQ(runtime.setSaveInterval(pvs, asked), status) << periodMs << " " << entries;
        EXPECT_EQ(runtime.getSaveInterval(), interval) << periodMs << " " << entries;
    }

    task.cycleUs = 0;
    RuntimeCfg cycleless(task, info);
    cycleless.setRecordingMode(vnDATA_RECORD_MODE_VALUE);
    cycleless.setMaxBufferEntries(8200);
    EXPECT_EQ(cycleless.setSaveInterval(1, 10), kImpossible);
    EXPECT_EQ(cycleless.getSaveInterval(), 0U);
}

TEST_F(RuntimeCfgTest, TheHeaderBlockHasTheSeparatorTwoLinesAndAnEmptyOne) {
    runtime.setLogHeader("A", "B");
    EXPECT_EQ(runtime.getLogHeader(";"), "sep=;\r\nA\r\nB\r\n\r\n");
    runtime.setLogHeader(nullptr, "");
    EXPECT_EQ(runtime.getLogHeader(","), "sep=,\r\n\r\n\r\n\r\n");
}

TEST(MathTest, WholeMultiplesOfTheCycle) {
    EXPECT_EQ(Math::ulCeiling(1000, 2500), 3U);
    EXPECT_EQ(Math::ulCeiling(1000, 3000), 3U);
    EXPECT_EQ(Math::ulWholeMultiple(400, 1), 2U);
    EXPECT_EQ(Math::ulWholeMultiple(400, 2), 2U);
    EXPECT_EQ(Math::ulWholeMultiple(2500, 0), 3U);
    EXPECT_EQ(Math::ulWholeMultiple(0, 0), 0U);
    EXPECT_EQ(Math::ulWholeMultiple(999983, 4294967), UINT32_MAX);  // does not fit
    EXPECT_EQ(Math::ulWholeMultiple(400), 2000U);
    EXPECT_EQ(Math::ulWholeMultiple(2500), 5000U);
    EXPECT_EQ(Math::ulWholeMultiple(0), 0U);
}

}  // namespace
}  // namespace vorn::VnData
