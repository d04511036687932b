// The two kinds of alarm system: one addresses a registry's alarms by index, the other by name.
// A system belongs to its factory. Setting and resetting do not block.
//
// Alarm factories have no name. A recorder watches what its link's registry offers through
// IRegistry::addServiceCallback() (its own services, those above it and the communication
// service's) and takes up a factory by its interface: an IAlarmFactory's system replaces any
// other, an IAlarmXFactory's is taken only while there is none. Without either, the recorder
// raises no alarms and works otherwise as usual.
#pragma once

#include "platform/DiagnosticService.h"

namespace vorn {

// Controller: made by an IAlarmFactory for one registry.
class IAlarmService : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0x935AD1BA};

    virtual Status set(uint32_t index) = 0;
    virtual Status set(uint32_t index, const char* detail) = 0;
    virtual Status reset(uint32_t index) = 0;
};

// Controller, optional: see above.
class IAlarmFactory : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0xDBD6F84B};

    virtual Tevik::Pointer<IService> create(IRegistry* registry, uint32_t alarmCount) = 0;
};

// Controller: collects the details of one alarm before it is set; handed out by
// IAlarmXService::create().
class IAlarmBuilder {
public:
    virtual ~IAlarmBuilder() = default;
    virtual void acquire() = 0;
    virtual void release() = 0;
    virtual Status set() = 0;
    virtual void linkLogEvent(const Tevik::Pointer<IDiagnosticService::LogEvent>& event) = 0;
    virtual void attach(const char* key, const char* text) = 0;
    virtual void attach(const char* key, int32_t value) = 0;
    virtual void attach(const char* key, uint32_t value) = 0;
    virtual void attach(const char* key, bool value) = 0;
    virtual void attach(const char* key, double value) = 0;
};

// Controller: the end of an alarm, handed out by IAlarmXService with one count. It takes effect
// with commit().
class IAlarmChange {
public:
    virtual const char* name() const = 0;
    virtual void commit() = 0;
    virtual bool isCommitted() const = 0;
    virtual bool setsAlarm() const = 0;
    virtual bool resetsAlarm() const = 0;
    virtual void acquire() = 0;
    virtual void release() = 0;

protected:
    ~IAlarmChange() = default;
};

// Controller: made by an IAlarmXFactory for one registry. A negative answer means that nothing
// was handed out. What is handed out comes with one count.
class IAlarmXService : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0x14500637};

    virtual Status setReset(const char* name, IAlarmChange** change) = 0;

    // Takes effect at once and hands out nothing.
    virtual Status set(const char* name, IAlarmChange** change, uint32_t reserved) = 0;
    virtual Status create(const char* name, IAlarmBuilder** builder, uint32_t reserved) = 0;
    virtual Status reset(const char* name, IAlarmChange** change, uint32_t reserved) = 0;
};

// Controller, optional: see above.
class IAlarmXFactory : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0xD30AEB1D};

    virtual Tevik::Pointer<IService> create(IRegistry* registry) = 0;
};

}  // namespace vorn
