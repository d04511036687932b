// Process variables by name, as in "Task:line.motor[2].speed", and the texts of their values.
// Controller: every call here.
#pragma once

#include "platform/Os.h"

enum class IecTypeEnum : uint32_t {
    Other = 0,  // a structure or an enumeration
    Bool = 1,
    Sint = 2,
    Int = 3,
    Dint = 4,
    Usint = 5,
    Uint = 6,
    Udint = 7,
    Real = 8,
    String = 9,
    Ulint = 10,
    DateAndTime = 11,
    Time = 12,
    Date = 13,
    Lreal = 14,
    ArrayOfStruct = 15,
    TimeOfDay = 16,
    Byte = 17,
    Word = 18,
    Dword = 19,
    Lword = 20,
    Wstring = 21,
    Unknown = 22,
    Lint = 23,
    Undetermined = 99,
};

namespace vorn::Os {
inline constexpr uint16_t kPvNotFound = 14710;
inline constexpr uint16_t kPvIsEnumeration = 14713;
inline constexpr uint32_t kMemberNameSize = 33;
inline constexpr uint32_t kIecTextSize = 25;
}  // namespace vorn::Os

// `length` is that of the whole variable; `dimension` counts an array's elements or a structure's
// members and is 1 for a scalar.
OS_CALL uint16_t PV_ninfo(const char* name, IecTypeEnum* type, uint32_t* length,
                          uint16_t* dimension);
OS_CALL uint16_t PV_xgetadr(const char* name, uintptr_t* address, uint32_t* length);

// The name of a structure's member, into kMemberNameSize bytes.
OS_CALL uint16_t PV_item(const char* name, uint16_t index, char* member);

// Each writes a terminated text of less than `size` characters.
OS_CALL void iec_bool2str(BOOL value, char* text, uint32_t size);
OS_CALL void iec_time2str(TIME value, char* text, uint32_t size);
OS_CALL void iec_date2str(DATE value, char* text, uint32_t size);
OS_CALL void iec_dt2str(DATE_AND_TIME value, char* text, uint32_t size);
OS_CALL void iec_tod2str(TIME_OF_DAY value, char* text, uint32_t size);
