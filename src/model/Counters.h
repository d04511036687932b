#pragma once

#include <algorithm>

#include "model/SystemInfo.h"

namespace vorn::VnData {

class Counter final {
public:
    explicit Counter(uint32_t start) : value_(start) {}

    virtual ~Counter() = default;
    virtual void increase() { ++value_; }
    virtual void increase(uint32_t amount) { value_ += amount; }
    virtual void reset() { value_ = 0; }
    virtual void setTo(uint32_t value) { value_ = value; }
    virtual bool hasReached(uint32_t mark) const { return value_ >= mark; }
    virtual bool hasExceeded(uint32_t mark) const { return value_ > mark; }
    virtual uint32_t currentValue() const { return value_; }

private:
    uint32_t value_;
};

// A period on the millisecond clock. It stays right when the clock wraps.
class MsCounter final {
public:
    explicit MsCounter(ICurrentTime* clock) : start_(clock->value()), clock_(clock) {}
    virtual ~MsCounter() = default;

    void restart() { start_ = clock_->value(); }
    void setPeriod(int32_t milliseconds) { period_ = milliseconds; }
    // As if the period had begun one period ago.
    void expire() { start_ = clock_->value() - static_cast<uint32_t>(std::max(period_, 0)); }
    bool hasReached() const { return static_cast<int32_t>(currentValue()) >= period_; }
    uint32_t currentValue() const { return clock_->value() - start_; }

private:
    int32_t period_ = 0;
    uint32_t start_;
    ICurrentTime* clock_;
};

// A period measured in cycles of the task: each call of hasReached() counts as one.
class MicroSecCounter {
public:
    explicit MicroSecCounter(uint32_t cycleTimeUs) : cycleTimeUs_(cycleTimeUs) {}

    void restart() { cycles_ = 0; }
    void setPeriod(int32_t milliseconds) { period_ = milliseconds; }

    bool hasReached() {
        ++cycles_;
        if (cycleTimeUs_ == 0) {
            cycleTimeUs_ = RuntimeSys().cycleTime();
        }
        return period_ > 0 && cycles_ * cycleTimeUs_ >= 1000 * static_cast<uint64_t>(period_);
    }

private:
    int32_t period_ = 0;
    uint64_t cycles_ = 0;
    uint64_t cycleTimeUs_;
};

}  // namespace vorn::VnData
