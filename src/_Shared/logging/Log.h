// Diagnostic events, from either context. While there is no diagnostic service, nothing is made.
//
//     Log::event(status, vnDATA_ERR_FILE_SYSTEM, registry).with(fileName).send();
#pragma once

#include "platform/DiagnosticService.h"

namespace vorn {
class LocalLog;
}

namespace vorn::Log {

// A registry argument, counted or not; it may be null.
struct RegistryRef {
    RegistryRef(IRegistry* registry) : registry(registry) {}
    RegistryRef(const Tevik::Pointer<IRegistry>& registry) : registry(registry.get()) {}

    IRegistry* registry;
};

// Where an event comes from: a registry or a name.
struct Source {
    Source(IRegistry* registry) : registry(registry) {}
    Source(const Tevik::Pointer<IRegistry>& registry) : registry(registry.get()) {}
    Source(const char* name) : name(name) {}

    IRegistry* registry = nullptr;
    const char* name = nullptr;
};

// These make an event for the caller to complete and send. Its first argument names the cause: "-"
// for none, a status (one of the operating system as its plain number), or the parent's identifier.
[[nodiscard]] EventRef event(Status eventId, Source source);
[[nodiscard]] EventRef event(Status status, Status eventId, Source source);
[[nodiscard]] EventRef event(const EventRef& parent, Status eventId, Source source);

// These send an event whose one argument is a text, formatted as by printf and cut to 255
// characters. The severity is that of `eventId`, whichever is called.
[[gnu::format(printf, 2, 3)]] void debug(const char* source, const char* format, ...);
[[gnu::format(printf, 4, 5)]] void info(RegistryRef registry, const char* source, Status eventId,
                                        const char* format, ...);
[[gnu::format(printf, 4, 5)]] void warning(RegistryRef registry, const char* source, Status eventId,
                                           const char* format, ...);
[[gnu::format(printf, 4, 5)]] void error(RegistryRef registry, const char* source, Status eventId,
                                         const char* format, ...);

// Sends all events to a logbook until the library exits. Too late once anything has been logged.
void redirect(LocalLog& log);

// A status and the event that reported it.
struct Result {
    // Another status, with an unsent event that has this result as its cause.
    Result replaceWith(Status newStatus) const;

    // An unsent event from the same source, with this result's event as its parent.
    EventRef log(Status eventId) const;

    Status status = 0;
    EventRef event;
};

}  // namespace vorn::Log
