#pragma once

#include <iterator>
#include <string>

#include "model/InfoProvider.h"
#include "model/SystemInfo.h"

namespace vorn::VnData {

// An answer beyond 32 bits is the largest that fits.
namespace Math {

// `value` divided by `divisor`, rounded up.
uint32_t ulCeiling(uint32_t divisor, uint32_t value);

// The shortest time in ms that is a multiple of both; for a period of 0, the cycle rounded up.
uint32_t ulWholeMultiple(uint32_t cycleUs, uint32_t periodMs);

// The shortest multiple that is whole milliseconds, in µs.
uint32_t ulWholeMultiple(uint32_t cycleUs);

}  // namespace Math

// What a recording derives from its block's inputs, its buffer and its task: the sampling period,
// the save interval and the head of its files. Belongs to the cyclic task.
class RuntimeCfg {
public:
    static constexpr uint32_t MAX_SAVE_INTERVAL = 3600;  // s; when it is chosen automatically
    static constexpr uint32_t MIN_SAVE_INTERVAL = 2;

    RuntimeCfg(IRuntimeSys& task, InfoProvider& info) : task_(task), info_(info) {}

    // The period and the interval depend on the mode, so it comes first.
    void setRecordingMode(VnDataRecordModeEnum mode) { mode_ = mode; }
    void setMaxBufferEntries(uint32_t entries) { maxBufferEntries_ = entries; }

    // Answers a warning when the period had to be corrected, or does not suit the task's cycle.
    Status setTimePeriod(uint32_t milliseconds);
    uint32_t getTimePeriod() const { return periodMs_; }

    // The shortest time between two rows, in seconds: the rows of all causes of the mode come
    // together. An unknown mode is reckoned as TIME.
    double getTimePeriodForMode(VnDataRecordModeEnum mode) const;

    // `values` is what a row holds beside its time stamp: an entry of the buffer for each column,
    // and so for each started 11 bytes of a STRING. In seconds: until the buffer is nearly full,
    // and until that or until the text outgrows `bytes`.
    double getMaxSaveInterval(uint32_t values) const;
    double getMaxSaveInterval(uint32_t values, uint32_t bytes) const;

    // For rows of `values` beside the time stamp; 0 asks for the longest. Answers a warning when
    // the interval had to be corrected, and Code::kNoSaveIntervalPossible when the buffer fills
    // faster than it can be saved.
    Status setSaveInterval(uint32_t values, uint32_t seconds);
    uint32_t getSaveInterval() const { return saveInterval_; }

    // The header block of a CSV file. A null line is an empty one.
    void setLogHeader(const char* line1, const char* line2);
    std::string getLogHeader(const std::string& separator) const;

private:
    uint32_t periodMs_ = 0;
    std::string headerLine1_;
    std::string headerLine2_;
    uint32_t minimumPeriodMs_ = 0;
    uint32_t cycleUs_ = 0;
    uint32_t saveInterval_ = 0;
    uint32_t maxBufferEntries_ = 0;
    IRuntimeSys& task_;
    VnDataRecordModeEnum mode_ = vnDATA_RECORD_MODE_TIME;
    InfoProvider& info_;
};

// What takes a row in a record mode. Each cause takes a row of its own, so that one call of a
// combined mode may take two or three.
struct SampleCauses {
    bool trigger;
    bool value;
    bool time;
};

// By VnDataRecordModeEnum.
inline constexpr SampleCauses kSampleCauses[] = {
    {.trigger = false, .value = false, .time = true},
    {.trigger = true, .value = false, .time = false},
    {.trigger = false, .value = true, .time = false},
    {.trigger = true, .value = false, .time = true},
    {.trigger = false, .value = true, .time = true},
    {.trigger = true, .value = true, .time = false},
    {.trigger = true, .value = true, .time = true},
};

constexpr bool isKnown(VnDataRecordModeEnum mode) {
    return static_cast<uint32_t>(mode) < std::size(kSampleCauses);
}

// Whether the sampling period plays a part in a mode, as it does in any unknown one.
constexpr bool isTimeBased(VnDataRecordModeEnum mode) {
    return !isKnown(mode) || kSampleCauses[mode].time;
}

// What the text of a save is reckoned at.
namespace TextEstimate {
inline constexpr uint32_t kBudget = 1000000;

constexpr uint64_t bytesPerRow(uint32_t values) {
    return uint64_t{28} * values + 56;
}
}  // namespace TextEstimate

}  // namespace vorn::VnData
