#pragma once

#include <atomic>
#include <chrono>
#include <optional>

#include "host/Options.h"
#include "platform/Clocks.h"

namespace host {

// The controller's clocks. The cyclic task moves them; any thread reads them, without a lock.
class Clocks {
public:
    explicit Clocks(const Options& options);

    // In real time, sleeps until the next cycle is due. Cycles that an overrun has missed are left
    // out, and count as passed.
    void awaitCycle();

    // Adds a cycle, so that the nth one sees n cycle times since the start.
    void advance();

    std::chrono::microseconds cycleTime() const { return cycleTime_; }

    // Whole cycles since the start.
    std::chrono::microseconds elapsed() const { return elapsed_.load(std::memory_order_relaxed); }

    DTStructure localTime() const;

    // How far local time is ahead of UTC: not at all in simulated time.
    std::chrono::seconds utcOffset() const {
        return std::chrono::seconds(utcOffset_.load(std::memory_order_relaxed));
    }

private:
    void followTimeZone();

    const std::chrono::microseconds cycleTime_;
    const std::optional<std::chrono::seconds> simulatedStart_;
    std::atomic<std::chrono::microseconds> elapsed_{};
    std::atomic<int32_t> utcOffset_ = 0;

    // The cyclic task's own.
    std::optional<std::chrono::steady_clock::time_point> due_;
    int64_t missedCycles_ = 0;
    std::chrono::sys_time<std::chrono::minutes> offsetReadAt_;
};

}  // namespace host
