// The calling task, the state of the controller, and mutual exclusion between tasks. Controller:
// every call here.
#pragma once

#include <exception>

#include "platform/Os.h"

// Whether `task` (0: the caller) is a cyclic task and not the background.
OS_CALL bool TcIsCyclicContext(uint32_t task);

OS_CALL bool IsServiceMode();

struct TaskInfoCall {
    uint32_t cycleTime = 0;  // answer, in microseconds
    uint16_t status = 0;
    bool enable = false;
};

struct SystemInfoCall {
    uint8_t bootReason = 0;  // answer
    uint16_t status = 0;
    bool enable = false;
};

namespace vorn::Os {
inline constexpr uint8_t kWarmRestart = 1;
inline constexpr uint8_t kColdStart = 2;
}  // namespace vorn::Os

OS_CALL void RTInfo(TaskInfoCall* call);
OS_CALL void SysInfo(SystemInfoCall* call);

// A critical section inherits priority, and its holder may enter it again.
struct RtkCriticalSection;
OS_CALL RtkCriticalSection* RtkCreateCriticalSection(const char* name);  // null on failure
OS_CALL void RtkEnterCriticalSection(RtkCriticalSection* section);
OS_CALL void RtkLeaveCriticalSection(RtkCriticalSection* section);
OS_CALL void RtkDeleteCriticalSection(RtkCriticalSection* section);

namespace KZ::Core {

// Both: header code over the controller's critical sections, for use with std::scoped_lock.
class Mutex {
public:
    Mutex() : section_(RtkCreateCriticalSection(nullptr)) {
        if (section_ == nullptr) {
            std::terminate();
        }
    }
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    ~Mutex() { RtkDeleteCriticalSection(section_); }

    void lock() { RtkEnterCriticalSection(section_); }
    void unlock() { RtkLeaveCriticalSection(section_); }
    // The system's object, for asking its memory in advance.
    const RtkCriticalSection* handle() const { return section_; }

private:
    RtkCriticalSection* section_;
};

}  // namespace KZ::Core
