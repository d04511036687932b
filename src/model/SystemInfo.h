// What a recorder asks the operating system about time, its task and memory.
#pragma once

#include "_Shared/components/Hot.h"
#include "platform/Clocks.h"
#include "platform/Memory.h"
#include "platform/Tasks.h"

namespace vorn::VnData {

class ICurrentTime {
public:
    virtual ~ICurrentTime() = default;
    virtual uint32_t value() = 0;  // milliseconds
};

class ClockMsWrapper final : public ICurrentTime {
public:
    VNDATA_HOT uint32_t value() override { return clock_ms(); }
};

class IRuntimeSys {
public:
    virtual ~IRuntimeSys() = default;
    virtual uint32_t cycleTime() = 0;  // of the calling task in microseconds; 0 when unknown
};

class RuntimeSys final : public IRuntimeSys {
public:
    uint32_t cycleTime() override {
        TaskInfoCall call{.enable = true};
        RTInfo(&call);
        return call.status == 0 ? call.cycleTime : 0;
    }
};

// Free memory in bytes, as of the last run().
class IMemInfo {
public:
    virtual ~IMemInfo() = default;
    virtual Status run() = 0;
    virtual uint32_t userRam() = 0;
    virtual uint32_t dram() = 0;
};

class MemInfoWrapper final : public IMemInfo {
public:
    Status run() override {
        MEMInfo(&report_);
        return fromOsStatus(report_.status);
    }
    uint32_t userRam() override { return report_.freeUserRam; }
    uint32_t dram() override { return report_.freeDram; }

private:
    MemoryReport report_{.enable = true};
};

struct BootMode {
    static uint32_t bootReason() {
        SystemInfoCall call{.enable = true};
        SysInfo(&call);
        return call.bootReason;
    }
};

}  // namespace vorn::VnData
