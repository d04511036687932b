#pragma once

#include <map>
#include <string>

#include "host/services/CallbackList.h"
#include "host/services/ServiceList.h"
#include "platform/ServiceBase.h"

namespace host {

class Scheduler;

// The registry of a link, or a child of one. It belongs to the RegistryFactory: remove() empties it
// and never deletes it. Looking up and removing a listener are for any thread and wait for nothing.
class Registry final : public vorn::ServiceBase<vorn::IRegistry>, private vorn::IServiceCallback {
public:
    Registry(std::string name, Scheduler& scheduler);
    ~Registry() override;

    // Nothing refers to it and nothing is in it.
    bool isUnused() const;

    // Removes its services, referenced or not.
    void evictServices();

    // Drops its listeners, and leaves its parent.
    void abandon();

    int32_t remove() override;
    Tevik::Pointer<IService> findService(const char* name, bool localOnly) override;
    vorn::Status registerService(const Tevik::Pointer<IService>& service, uintptr_t owner) override;
    vorn::Status removeChild(const Tevik::Pointer<IRegistry>& child) override;
    Tevik::Pointer<IRegistry> getParent() override;
    Tevik::Pointer<IRegistry> findChild(const char* name) override;
    void addServiceCallback(vorn::IServiceCallback* callback) override;
    void removeServiceCallback(vorn::IServiceCallback* callback) override;

private:
    // A service of the communication service.
    void onService(KZ::IAbstractService* service) override { listeners_.notify(service); }

    vorn::Status adopt(Registry& child);
    void offerDownwards(IService& service);
    void offerAll(const ServiceList& services, vorn::IServiceCallback* listener);
    int32_t removeServices(bool evenIfReferenced);

    Scheduler& scheduler_;
    ServiceList services_;
    CallbackList listeners_;
    std::atomic<Registry*> parent_ = nullptr;

    mutable CriticalSection childSection_;
    std::map<std::string, Registry*, std::less<>> children_;
};

}  // namespace host
