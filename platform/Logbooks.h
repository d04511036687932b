// The operating system's error log and logbooks. Controller: every call here.
#pragma once

#include "platform/Os.h"

OS_CALL void ERRxwarning(uint16_t number, uint32_t information, const char* text);

// Stops the controller.
OS_CALL __attribute__((noreturn)) void ERRxfatal(uint16_t number, uint32_t information,
                                                 const char* text);

// A logbook by name (0 when there is none) or by number (0 is the system logbook).
OS_CALL uint32_t eventLogHandleGet(const char* name);
OS_CALL uint32_t eventLogIdToHandle(uint32_t number);

// Appends a record and stores its identifier, never 0, in `record` if that is given. `origin` is
// the record that caused this one, or 0.
OS_CALL int32_t eventLogWrite(uint32_t logbook, int32_t eventId, uint32_t origin, uint32_t flags,
                              uint32_t dataFormat, uint32_t dataSize, const void* data,
                              const char* source, uint32_t* record);

namespace vorn::Os {
inline constexpr uint32_t kEventBlobFormat = 2;
}

// An event's arguments, packed into the caller's buffer. Adding answers a negative status when the
// value does not fit.
struct EventBlob;
OS_CALL EventBlob* evblobCreateToBuffer(void* buffer, uint32_t size, uint32_t format);
OS_CALL int32_t evblobAddInt32(EventBlob* blob, int32_t value);
OS_CALL int32_t evblobAddUint32(EventBlob* blob, uint32_t value);
OS_CALL int32_t evblobAddDouble(EventBlob* blob, double value);
OS_CALL int32_t evblobAddString(EventBlob* blob, const char* value);
OS_CALL int32_t evblobAddQuantity(EventBlob* blob, double value, int32_t unit, const char* text);
OS_CALL uint32_t evblobGetSize(const EventBlob* blob);

// An event's text; answers its length, or a negative status when there is none.
OS_CALL uint32_t evdescInitializeProvider(uint32_t options);
OS_CALL int32_t evdescGetFromEventId(uint32_t provider, char* buffer, uint32_t size,
                                     int32_t eventId, const char* language, const void* data,
                                     uint32_t dataSize, uint32_t dataFormat);
OS_CALL void evdescDeInitializeProvider(uint32_t provider);
