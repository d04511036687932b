#include "platform/Tasks.h"

#include <new>

#include "host/os/Call.h"
#include "host/os/CriticalSection.h"
#include "host/os/System.h"

using host::System;

struct RtkCriticalSection : host::CriticalSection {};

bool TcIsCyclicContext(uint32_t task) {
    return task == 0 && System::inCycle();
}

bool IsServiceMode() {
    const System* system = System::current();
    return system != nullptr && system->serviceMode();
}

// There is one cyclic task, and the background is told of it too.
void RTInfo(TaskInfoCall* call) {
    if (System* system = host::accept(*call)) {
        call->cycleTime = system->clocks().cycleTime().count();
    }
}

void SysInfo(SystemInfoCall* call) {
    if (const System* system = host::accept(*call)) {
        call->bootReason = system->bootReason();
    }
}

RtkCriticalSection* RtkCreateCriticalSection(const char* /*name*/) {
    return new (std::nothrow) RtkCriticalSection;
}

// A running block takes its critical section in every cycle; see Clocks.cpp.
[[gnu::hot]] void RtkEnterCriticalSection(RtkCriticalSection* section) {
    section->lock();
}

[[gnu::hot]] void RtkLeaveCriticalSection(RtkCriticalSection* section) {
    section->unlock();
}

void RtkDeleteCriticalSection(RtkCriticalSection* section) {
    delete section;
}
