/*
 * Derives the sampling period, the save interval and the CSV header of a recording. The mode and
 * the buffer size come first, then setTimePeriod, which also reads the task's cycle, and last
 * setSaveInterval, whose bound rests on all of these. Cycles are in microseconds, periods in
 * milliseconds and save intervals in seconds.
 */
#include "engine/RuntimeCfg.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "_Shared/logging/Log.h"
#include "storage/CsvFormat.h"

namespace vorn::VnData {
namespace {

constexpr uint32_t kPerMilli = 1000;
// 4294967 ms, about 71 minutes: the longest period whose microseconds fit into 32 bits.
constexpr uint32_t kLongestPeriodMs = UINT32_MAX / kPerMilli;
constexpr uint32_t kLongestInterval = INT32_MAX / kPerMilli;  // what a timer can measure
constexpr float kBufferSafety = 1.2F;
constexpr float kTextReserve = 0.3F;

uint32_t saturated(uint64_t value) {
    return std::min<uint64_t>(value, UINT32_MAX);
}

// The time that a save is allowed, in seconds; wider rows take longer.
float shortestSaveInterval(uint32_t values) {
    struct Step {
        uint32_t fewerThan;
        float seconds;
    };
    for (const Step step : {Step{100, 2.66F}, {600, 3.0F}, {1000, 3.2F}, {1500, 3.4F}}) {
        if (values < step.fewerThan) {
            return step.seconds;
        }
    }
    return 3.6F;
}

}  // namespace

uint32_t Math::ulCeiling(uint32_t divisor, uint32_t value) {
    return value / divisor + (value % divisor != 0 ? 1 : 0);
}

uint32_t Math::ulWholeMultiple(uint32_t cycleUs, uint32_t periodMs) {
    if (periodMs == 0) {
        return ulCeiling(kPerMilli, cycleUs);
    }
    // The fewest periods that fill whole cycles: 4000 µs and 10 ms have a divisor of 2000 in
    // common, so 2 periods, or 20 ms.
    const uint64_t periods = cycleUs / std::gcd<uint64_t>(cycleUs, uint64_t{periodMs} * kPerMilli);
    return saturated(periods * periodMs);
}

uint32_t Math::ulWholeMultiple(uint32_t cycleUs) {
    return saturated(std::lcm<uint64_t>(cycleUs, kPerMilli));
}

Status RuntimeCfg::setTimePeriod(uint32_t milliseconds) {
    // 0 means that the cycle has not been read yet; as the minimum becomes at least 1, it is read
    // once.
    if (minimumPeriodMs_ == 0) {
        cycleUs_ = task_.cycleTime();
        minimumPeriodMs_ = std::max(Math::ulCeiling(kPerMilli, cycleUs_), 1U);
    }
    // std::clamp needs ordered bounds, and a cycle near UINT32_MAX rounds up to 4294968 ms, one
    // more than kLongestPeriodMs.
    periodMs_ =
        std::clamp(milliseconds, minimumPeriodMs_, std::max(minimumPeriodMs_, kLongestPeriodMs));

    // Judged on the requested period: 5 ms in a cycle of 10 ms is logged as no multiple, while the
    // answer reports the correction to 10 ms.
    const bool isMultiple = Math::ulWholeMultiple(cycleUs_, milliseconds) == milliseconds;
    const bool isCorrected = periodMs_ != milliseconds;
    if (isTimeBased(mode_) && !isMultiple) {
        Log::event(vnDATA_WRN_SAMPLING_TIME_MULTIP, vnDATA_WRN_SAMPLING_TIME_MULTIP, info_.registry)
            .send();
    } else if (isTimeBased(mode_) && isCorrected) {
        Log::event(vnDATA_WRN_SAMPLING_TIME, info_.registry).with(periodMs_).send();
    }

    if (isCorrected) {
        return vnDATA_WRN_SAMPLING_TIME;
    }
    return isMultiple ? vnDATA_NO_ERROR : vnDATA_WRN_SAMPLING_TIME_MULTIP;
}

double RuntimeCfg::getTimePeriodForMode(VnDataRecordModeEnum mode) const {
    const double cycle = static_cast<double>(cycleUs_) / kPerMilli / kPerMilli;
    const double period = static_cast<double>(periodMs_) / kPerMilli;
    if (!isKnown(mode)) {
        return period;
    }
    // Without a cycle time or a period, rows could come at any rate.
    const auto rate = [](double seconds) {
        return seconds > 0 ? 1 / seconds : std::numeric_limits<double>::infinity();
    };
    const SampleCauses causes = kSampleCauses[mode];
    double rows = 0;  // a second
    if (causes.trigger) {
        rows += rate(2 * cycle);  // an edge takes two calls
    }
    if (causes.value) {
        rows += rate(cycle);
    }
    if (causes.time) {
        rows += rate(period);
    }
    // Rates add up: with a cycle of 10 ms and a period of 100 ms, trigger and time make 50 + 10
    // rows a second, one every 16.7 ms. Each known mode has a cause, so `rows` is above 0; an
    // infinite rate gives 0 seconds.
    return 1 / rows;
}

double RuntimeCfg::getMaxSaveInterval(uint32_t values) const {
    // The 1.0 is the time stamp's entry. With 9 values, 10000 entries hold 1000 rows; at 0.1 s
    // each they last 100 s, or 83 s after the safety factor.
    return getTimePeriodForMode(mode_) * maxBufferEntries_ / (values + 1.0) / kBufferSafety;
}

double RuntimeCfg::getMaxSaveInterval(uint32_t values, uint32_t bytes) const {
    const double text = bytes - kTextReserve * static_cast<double>(bytes);
    const auto row = static_cast<double>(TextEstimate::bytesPerRow(values));
    return std::min(getTimePeriodForMode(mode_) * text / row, getMaxSaveInterval(values));
}

Status RuntimeCfg::setSaveInterval(uint32_t values, uint32_t seconds) {
    const double bound = getMaxSaveInterval(values, TextEstimate::kBudget);
    if (shortestSaveInterval(values) > bound) {
        return Code::kNoSaveIntervalPossible;
    }
    // Capped before the cast, because a double beyond the range of uint32_t has no defined
    // conversion. The check above leaves at least 2, so the bounds of the clamp below stay in
    // order.
    const auto longest = static_cast<uint32_t>(std::min<double>(bound, kLongestInterval));
    if (seconds == 0) {
        saveInterval_ = std::min(longest, MAX_SAVE_INTERVAL);
        return 0;
    }
    saveInterval_ = std::clamp(seconds, MIN_SAVE_INTERVAL, longest);
    return saveInterval_ == seconds ? vnDATA_NO_ERROR : vnDATA_WRN_SAVE_INTERVAL;
}

void RuntimeCfg::setLogHeader(const char* line1, const char* line2) {
    headerLine1_ = llvm::StringRef(line1).str();
    headerLine2_ = llvm::StringRef(line2).str();
}

std::string RuntimeCfg::getLogHeader(const std::string& separator) const {
    const std::string end = Csv::kLineEnd.str();
    // Header lines are written even when empty, so the closing blank line keeps its place.
    return Csv::kSeparatorKey.str() + separator + end + headerLine1_ + end + headerLine2_ + end +
           end;
}

}  // namespace vorn::VnData
