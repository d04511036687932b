// The way in for the calls that are made with a record.
#pragma once

#include "host/os/System.h"

namespace host {

// The system that is to carry out a call, with the status set to success. Null, with the status set
// to failure, when the call is not enabled or there is no system.
template <class Record>
System* accept(Record& call) {
    System* system = call.enable ? System::current() : nullptr;
    call.status = system != nullptr ? 0 : vorn::Os::kDeviceFailure;
    return system;
}

// The same for a call that can be made to fail.
template <class Record>
System* acceptUnlessStruck(const char* name, Record& call) {
    System* system = accept(call);
    if (system != nullptr && system->faults().strikes(name)) {
        call.status = vorn::Os::kDeviceFailure;
        return nullptr;
    }
    return system;
}

// Answers a call with kBusy if that is asked for and was not its last answer.
template <class Record>
bool putOff(Record& call) {
    System* system = System::current();
    if (system == nullptr || !system->faults().answersBusyFirst() ||
        call.status == vorn::Os::kBusy) {
        return false;
    }
    call.status = vorn::Os::kBusy;
    return true;
}

}  // namespace host
