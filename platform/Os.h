// What all of the operating system's calls have in common. Every OS_CALL of platform/ is the
// controller's, and every one is needed: the module imports those that it uses by name.
#pragma once

#include <cstdint>

#include "platform/Status.h"

#define OS_CALL extern "C" __attribute__((visibility("default")))

namespace vorn::Os {

// A call that takes time is made with a record and repeated while the record's status is kBusy.
inline constexpr uint16_t kBusy = 65535;

// Sees such a call through. This blocks, so it is for the background only.
template <class Record>
Status complete(void (*call)(Record*), Record& record) {
    record.enable = true;
    do {
        call(&record);
    } while (record.status == kBusy);
    return fromOsStatus(record.status);
}

}  // namespace vorn::Os
