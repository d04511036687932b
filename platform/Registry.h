// Registries: where the blocks of one link publish and find their services.
#pragma once

#include "platform/Service.h"

namespace vorn {

// Controller: one per link, whose handle names it; blocks also make children of it. remove()
// answers non-zero while a service that a library registered here is still referenced, and
// otherwise removes those services. A link's registry itself stays, with its children and its
// listeners; a child stays until its parent has let it go.
class IRegistry : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{0x300002, 0x5C4A91D7};

    // With `localOnly` false the registries above are searched too. Does not block.
    virtual Tevik::Pointer<IService> findService(const char* name, bool localOnly) = 0;

    // Calls the service's onRegistration(), which may block, and only then offers the service.
    // `owner` is the handle of the registering library, or 0 for a child registry.
    virtual Status registerService(const Tevik::Pointer<IService>& service, uintptr_t owner) = 0;

    virtual Status removeChild(const Tevik::Pointer<IRegistry>& child) = 0;
    virtual Tevik::Pointer<IRegistry> getParent() = 0;
    virtual Tevik::Pointer<IRegistry> findChild(const char* name) = 0;

    // The callback is offered, at once and as they come, the services of this registry, of those
    // above it and of the communication service.
    virtual void addServiceCallback(IServiceCallback* callback) = 0;
    virtual void removeServiceCallback(IServiceCallback* callback) = 0;
};

// Controller, optional: without it the two screen blocks and the configuration block, which each
// work in a child registry, show vnDATA_ERR_ACTIVATION, and the event ServiceMissing names it.
class IRegistryFactory : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0xB6E498CC};
    static constexpr const char* kName = "vorn.Com.Factory";

    virtual Tevik::Pointer<IRegistry> create(const char* name) = 0;
    virtual Tevik::Pointer<IRegistry> createEx(const char* name, bool forComponent) = 0;

    // Gives up a registry that never got a parent; its remove() follows.
    virtual void destroy(IRegistry* registry) = 0;
};

// A link is a registry's handle followed by this word.
constexpr uint32_t linkCheckWord(uint32_t handle) {
    return handle ^ IRegistry::id_.hash;
}

}  // namespace vorn
