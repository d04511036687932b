#include "_Shared/logging/Log.h"

#include <cstdarg>
#include <cstdio>

#include "_Shared/logging/LocalLog.h"
#include "_Shared/services/WeakServiceRef.h"
#include "_Shared/startup/ExitList.h"
#include "_Shared/strings/Strings.h"
#include "platform/Logbooks.h"

namespace vorn::Internal {

namespace {

constexpr uint16_t kNoLoggerWarning = 50000;
constexpr size_t kTextSize = 256;

std::atomic<LocalLog*> pLocalLoggerExt = nullptr;

// Sends events to the diagnostic service, or to the local log that was named before it was built.
class LoggerImplementation : public WeakServiceRef<IDiagnosticService> {
public:
    LoggerImplementation() {
        if (localLog_ == nullptr) {
            requestService_();
        }
    }

    Log::EventRef create(Status eventId, IRegistry* registry, const char* source) const {
        const Tevik::Pointer<IRegistry> counted(registry);
        if (localLog_ != nullptr) {
            return Log::EventRef(localLog_->create(eventId, counted, source));
        }
        const auto service = lock();
        return service ? Log::EventRef(service->create(eventId, counted, source)) : Log::EventRef();
    }

    void send(const Log::EventRef& event) const {
        if (localLog_ != nullptr) {
            localLog_->send(event.pointer());
        } else if (const auto service = lock()) {
            service->send(event.pointer());
        }
    }

    void createAndSend(Status eventId, IRegistry* registry, const char* source, const char* format,
                       va_list arguments) const {
        if (const Log::EventRef event = create(eventId, registry, source)) {
            // One byte more than is kept tells whether the cut divides a character.
            char text[kTextSize + 1] = "";
            std::vsnprintf(text, sizeof text, format, arguments);
            text[fittingText(text, kTextSize - 1).size()] = '\0';
            send(event.with(text));
        }
    }

private:
    void requestService_() {
        IComService* com = vornCom::get();
        if (com == nullptr) {
            return;
        }
        const Status status = com->requestService(IDiagnosticService::kName, kServiceVersion, this);
        if (status < 0) {
            ERRxwarning(
                kNoLoggerWarning, status,
                "Log: No diagnostic logger service found. All subsequent logging will be skipped.");
        }
    }

    LocalLog* localLog_ = pLocalLoggerExt;
};

LoggerImplementation& instance() {
    return ProcessWide<LoggerImplementation>::get();
}

}  // namespace
}  // namespace vorn::Internal

namespace vorn::Log {

namespace {

constexpr Status kFacilityBits = 0x0FFF0000;

EventRef create(Status eventId, Source source) {
    return Internal::instance().create(eventId, source.registry, source.name);
}

Source sourceOf(const EventRef& event) {
    if (!event) {
        return "";
    }
    return event->registry ? Source(event->registry) : Source(event->enteredBy());
}

}  // namespace

void EventRef::send() const {
    if (event_) {
        Internal::instance().send(*this);
    }
}

EventRef event(Status eventId, Source source) {
    return create(eventId, source).with("-");
}

EventRef event(Status status, Status eventId, Source source) {
    const int32_t cause = (status & kFacilityBits) != 0 ? status : codeOf(status);
    return create(eventId, source).with(cause);
}

EventRef event(const EventRef& parent, Status eventId, Source source) {
    if (!parent) {
        return event(eventId, source);
    }
    EventRef child = create(eventId, source).with(parent->eventId());
    if (child) {
        child->linkParent(parent.pointer());
    }
    return child;
}

void debug(const char* source, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Internal::instance().createAndSend(Code::kDebugText, nullptr, source != nullptr ? source : "",
                                       format, arguments);
    va_end(arguments);
}

void info(RegistryRef registry, const char* source, Status eventId, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Internal::instance().createAndSend(eventId, registry.registry, source, format, arguments);
    va_end(arguments);
}

void warning(RegistryRef registry, const char* source, Status eventId, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Internal::instance().createAndSend(eventId, registry.registry, source, format, arguments);
    va_end(arguments);
}

void error(RegistryRef registry, const char* source, Status eventId, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Internal::instance().createAndSend(eventId, registry.registry, source, format, arguments);
    va_end(arguments);
}

void redirect(LocalLog& log) {
    Internal::pLocalLoggerExt = &log;
    vorn_atexit([] { Internal::pLocalLoggerExt = nullptr; });
}

Result Result::replaceWith(Status newStatus) const {
    return {newStatus, event ? log(newStatus) : Log::event(status, newStatus, "")};
}

EventRef Result::log(Status eventId) const {
    return Log::event(event, eventId, sourceOf(event));
}

}  // namespace vorn::Log
