#pragma once

#include <utility>

#include "_Shared/alarms/Alarm.h"

namespace vorn::VnData {

// An alarm that troubles the alarm system only when it changes.
class LatchedAlarm {
public:
    LatchedAlarm(AlarmSystemAdapter& adapter, uint32_t index, const char* name)
        : alarm_(adapter, index, name) {}

    void raise() {
        if (!std::exchange(isRaised_, true)) {
            alarm_.set();
        }
    }

    void lower() {
        if (isRaised_) {
            reset();
        }
    }

    // Also ends what an earlier recorder on the link has raised.
    void reset() {
        isRaised_ = false;
        alarm_.reset();
    }

private:
    Alarm alarm_;
    bool isRaised_ = false;
};

}  // namespace vorn::VnData
