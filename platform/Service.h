// Service objects: counted, named, and asked for their interfaces before use.
//
// Each interface of platform/ says which side implements it: the controller, or the library, which
// hands its object to the controller through the call named; "both" is header code or a base that
// both sides use. A service of the controller is found by its name and used only if it answers
// hasInterface() for the interface wanted; one marked optional may be missing, and its comment says
// what the library does without it.
#pragma once

#include <cstdint>

#include "platform/Os.h"
#include "platform/Pointer.h"

namespace KZ {

struct IfIdentifierType {
    uint32_t version;
    uint32_t hash;

    bool operator==(const IfIdentifierType&) const = default;
};

// Both: every service object, the controller's and the library's.
class IAbstractService {
public:
    // Both answer the new count, from any context. Neither deletes.
    virtual int32_t acquire() = 0;
    virtual int32_t release() = 0;
    virtual ~IAbstractService() = default;
    virtual uint32_t getClassification() const = 0;
    virtual const char* getInstanceName() const = 0;
    virtual bool hasInterface(const IfIdentifierType& id) const = 0;
};

// Controller: the operating system's list of services, where the communication service is found.
class IServiceRegistry {
public:
    virtual ~IServiceRegistry() = default;
    virtual Tevik::Pointer<IAbstractService> getService(const char* name, uint32_t version) = 0;
};

}  // namespace KZ

// Controller. Null counts as no communication service.
OS_CALL KZ::IServiceRegistry* GetServiceRegistry();

// Controller, on 64-bit builds only: a 64-bit address does not fit a handle, so there the
// controller keeps a table.
OS_CALL KZ::IAbstractService* LookUpServiceHandle(uint32_t handle);

namespace vorn {

inline constexpr uint32_t kServiceVersion = 0x300001;

class IRegistry;

// Controller: writes nested nodes of named values. It hands one in for a diagnostic dump
// (IService::dumpInfo) and for a faceplate answer (WebHandler).
class IDataWriter {
public:
    virtual ~IDataWriter() = default;
    virtual void endNode() = 0;
    virtual void writeString(const char* key, const char* text) = 0;
    virtual void beginNode(const char* name) = 0;
    virtual void writeSigned(const char* key, int32_t number) = 0;
    virtual void writeUnsigned(const char* key, uintptr_t number) = 0;
};

// Both: what every service is. The library's own are ILibraryService, IComponentService and the
// recorder's engine, "DataRecorder" (src/model/IDataRecorder.h).
class IService : public KZ::IAbstractService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0x3875EB8C};

    virtual void dumpInfo(IDataWriter& writer) = 0;

    // Does away with the service unless it is still referenced, and answers its count.
    virtual int32_t remove() = 0;

    virtual void onRegistration(IRegistry* registry) = 0;
    virtual void onUnregistration(IRegistry* registry) = 0;
};

// Library: marks a registry as occupied by a block; registered there while the block is active.
class IComponentService : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0x871288B9};

    virtual bool isActive() = 0;
};

// Library: stands for a started library; registered with the communication service at the start.
class ILibraryService : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0xB90F1381};

    virtual void gcovFlush() = 0;
    virtual bool reinitialize() = 0;
};

// Library: receives notices about services; handed to IRegistry::addServiceCallback() and
// IComService::addServiceRef(). While a notice is delivered, no block call and no other background
// work runs, so what only notices change needs no lock.
class IServiceCallback {
public:
    virtual ~IServiceCallback() = default;
    virtual void onService(KZ::IAbstractService* service) = 0;
};

// Library: a reference that is filled through assign() and told through onService() of what goes
// away; handed to IComService::requestService().
class IServiceRef : public IServiceCallback {
public:
    virtual void assign(KZ::IAbstractService* service) = 0;
};

// Null unless the service has the interface T.
template <class T>
Tevik::Pointer<T> serviceCast(const Tevik::Pointer<KZ::IAbstractService>& service) {
    if (!service || !service->hasInterface(T::id_)) {
        return nullptr;
    }
    return Tevik::Pointer<T>(static_cast<T*>(service.get()));
}

inline KZ::IAbstractService* serviceBehind(uint32_t handle) {
#if UINTPTR_MAX == UINT32_MAX
    return reinterpret_cast<KZ::IAbstractService*>(handle);
#else
    return LookUpServiceHandle(handle);
#endif
}

template <class T>
Tevik::Pointer<T> serviceCast(uint32_t handle) {
    return serviceCast<T>(Tevik::Pointer<KZ::IAbstractService>(serviceBehind(handle)));
}

}  // namespace vorn
