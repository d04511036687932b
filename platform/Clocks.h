// Clocks and the calendar. Controller: every call here. None of them blocks or allocates.
#pragma once

#include "platform/Os.h"

struct DTStructure {
    uint16_t year;
    uint8_t month;    // from 1
    uint8_t day;      // from 1
    uint8_t weekday;  // 0 is Sunday
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint16_t millisecond;
    uint16_t microsecond;
};
static_assert(sizeof(DTStructure) == 12);

struct GetTimeCall {
    DTStructure* time = nullptr;  // receives the local time
    uint16_t status = 0;
    bool enable = false;
};

// Milliseconds at the start of the current cycle; wraps.
OS_CALL uint32_t clock_ms();

// Microseconds, running freely; wraps.
OS_CALL uint32_t RtkReadUsecCounter();

OS_CALL void DTStructureGetTime(GetTimeCall* call);
OS_CALL void DT_TO_DTStructure(DATE_AND_TIME seconds, DTStructure* time);
OS_CALL DATE_AND_TIME DTStructure_TO_DT(const DTStructure* time);

namespace KZ::Core {

// The toolchain runtime's record of a point in time; a record, no interface.
struct CRealtime {
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t weekday;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint16_t millisecond;
};

}  // namespace KZ::Core
