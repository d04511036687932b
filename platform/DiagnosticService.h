// Diagnostic events. They are made and sent from either context; neither blocks.
#pragma once

#include <atomic>
#include <utility>

#include "platform/Registry.h"

namespace vorn {

// Controller: its event store's serializer. The library's events write nothing into it, so it
// stays undeclared here.
class ISerializer;

// Both: the link by which events are pooled.
struct BaseNode {
    std::atomic<BaseNode*> next = nullptr;
};

// Both, as the bases of LogEvent.
class EventHead : public BaseNode {
public:
    virtual ~EventHead() = default;
    virtual void dispose() = 0;

    Tevik::Pointer<IRegistry> registry;  // the source, if it is a registry
};

class Event : public EventHead {
public:
    virtual bool isOfType(uint32_t typeId) const = 0;
    virtual void getEventData(ISerializer& serializer) = 0;
    virtual int32_t finish() { return 1; }
};

// Controller, optional: without it logging calls make and send nothing, and logging begins by
// itself once the service is registered. If the communication service refuses to provide it at
// all, the library writes error-log warning 50000 once and logs nothing more.
class IDiagnosticService : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0x31B0B51E};
    static constexpr const char* kName = "vorn.Com.Diag";

    // Controller: made by create(). The library makes its own only for a local logbook. Holds its
    // arguments in the order in which they were attached.
    class LogEvent : public Event {
    public:
        virtual Status attach(int32_t value) = 0;
        virtual Status attach(uint32_t value) = 0;
        virtual Status attach(double value) = 0;
        virtual Status attach(const char* text) = 0;
        virtual Status attachQuantity(double value, int32_t unit, const char* text) = 0;
        virtual void linkParent(const Tevik::Pointer<LogEvent>& parent) = 0;
        virtual Status eventId() const = 0;
        virtual const char* enteredBy() const = 0;

        // Answers the length of the text.
        virtual int32_t getText(char* buffer, uint32_t size, const char* language) const = 0;
        virtual uint32_t recordId() const = 0;
        virtual Tevik::Pointer<LogEvent> parent() const = 0;
        virtual void acquire() = 0;
        virtual void release() = 0;
    };

    // Either the registry or the source name may be null, and so may the answer.
    virtual Tevik::Pointer<LogEvent> create(Status eventId,
                                            const Tevik::Pointer<IRegistry>& registry,
                                            const char* source) = 0;
    virtual void send(const Tevik::Pointer<LogEvent>& event) = 0;
};

namespace Log {

// Both: an event in the making, from the library's logging or from the controller for
// Pdf::IErrorHandler::onInternalResult(). Empty when logging is off, and then every operation does
// nothing.
class EventRef {
public:
    using LogEvent = IDiagnosticService::LogEvent;

    EventRef() = default;
    explicit EventRef(Tevik::Pointer<LogEvent> event) : event_(std::move(event)) {}

    explicit operator bool() const { return static_cast<bool>(event_); }
    LogEvent* operator->() const { return event_.get(); }
    const Tevik::Pointer<LogEvent>& pointer() const { return event_; }

    template <class... Arguments>
    const EventRef& with(Arguments... arguments) const {
        if (event_) {
            (event_->attach(arguments), ...);
        }
        return *this;
    }

    // Hands the event to the library's logger; not for the controller's side.
    void send() const;

private:
    Tevik::Pointer<LogEvent> event_;
};

}  // namespace Log
}  // namespace vorn
