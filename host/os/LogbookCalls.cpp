/*
 * Connects the C-style event log calls to the Logbooks of the current System and turns event
 * identifiers into readable text. A logbook's handle is its index in Logbooks::kNames plus one,
 * which leaves 0 to mean "no such logbook"; eventLogWrite converts it back. Recording an event
 * needs a current System, while describing one does not. Both render the event's arguments through
 * host::printArguments into a buffer on the stack.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/os/EventBlob.h"
#include "host/os/StatusName.h"
#include "host/os/System.h"
#include "platform/Logbooks.h"

using host::Logbooks;
using host::System;
using host::TextBuffer;

namespace {

// The descriptions keep no state, so all their users share one provider.
constexpr uint32_t kProvider = 1;

const char* orEmpty(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

// Without a current System the warning is dropped.
void ERRxwarning(uint16_t number, uint32_t information, const char* text) {
    if (System* system = System::current()) {
        system->logbooks().warn(number, information, orEmpty(text));
    }
}

// Does not go through the System, so it works when there is none. The message has to come first,
// as std::abort does not return or run destructors.
void ERRxfatal(uint16_t number, uint32_t information, const char* text) {
    std::fprintf(stderr, "fatal error %u (%u): %s\n", number, information, orEmpty(text));
    std::abort();
}

uint32_t eventLogHandleGet(const char* name) {
    const auto& names = Logbooks::kNames;
    // A name that is not found yields the index one past the end, which eventLogIdToHandle turns
    // into 0. "$vorn" has index 1 and so handle 2.
    return eventLogIdToHandle(std::ranges::find(names, orEmpty(name)) - names.begin());
}

uint32_t eventLogIdToHandle(uint32_t number) {
    return number < Logbooks::kNames.size() ? number + 1 : 0;
}

int32_t eventLogWrite(uint32_t logbook, int32_t eventId, uint32_t origin, uint32_t /*flags*/,
                      uint32_t dataFormat, uint32_t dataSize, const void* data, const char* source,
                      uint32_t* record) {
    System* system = System::current();
    // The range is checked here because Logbooks::write indexes without a check, and handle 0
    // would wrap around when 1 is subtracted.
    if (system == nullptr || logbook == 0 || logbook > Logbooks::kNames.size()) {
        return vorn::Code::kFailed;
    }
    char arguments[Logbooks::kTextSize];
    TextBuffer out(arguments);
    host::printArguments(data, dataSize, dataFormat, out);
    const uint32_t id =
        system->logbooks().write(logbook - 1, eventId, origin, orEmpty(source), arguments);
    // The caller may pass null when it does not need the record's identifier.
    if (record != nullptr) {
        *record = id;
    }
    return 0;
}

uint32_t evdescInitializeProvider(uint32_t /*options*/) {
    return kProvider;
}

int32_t evdescGetFromEventId(uint32_t provider, char* buffer, uint32_t size, int32_t eventId,
                             const char* /*language*/, const void* data, uint32_t dataSize,
                             uint32_t dataFormat) {
    const std::string_view name = host::statusName(eventId);
    // An identifier without a name has no description, so the call fails before it touches the
    // buffer.
    if (provider != kProvider || name.empty()) {
        return vorn::Code::kFailed;
    }
    char text[Logbooks::kTextSize];
    TextBuffer arguments(text);
    host::printArguments(data, dataSize, dataFormat, arguments);
    TextBuffer out(buffer, size);
    out.add(name);
    if (!arguments.view().empty()) {
        out.add(": ").add(arguments.view());
    }
    return out.view().size();
}

void evdescDeInitializeProvider(uint32_t /*provider*/) {}
