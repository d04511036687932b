#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/services/Registry.h"

namespace host {

// Makes the registries, and keeps every one until the controller ends, because the library holds
// uncounted pointers to them. One that is no longer used serves again under the same name.
class RegistryFactory final : public vorn::ServiceBase<vorn::IRegistryFactory> {
public:
    explicit RegistryFactory(Scheduler& scheduler) : ServiceBase(kName), scheduler_(scheduler) {}

    // The registry of a link, made at the first call.
    Registry& link(const std::string& name);

    // Removes all services, children and listeners; the links stay.
    void clear();

    // The next `count` calls of create() or createEx() make nothing.
    void refuse(unsigned count);

    Tevik::Pointer<vorn::IRegistry> create(const char* name) override;
    Tevik::Pointer<vorn::IRegistry> createEx(const char* name, bool /*forComponent*/) override {
        return create(name);
    }
    void destroy(vorn::IRegistry* registry) override;

private:
    std::vector<Registry*> all();

    Scheduler& scheduler_;
    std::mutex mutex_;
    std::map<std::string, Registry> links_;
    std::multimap<std::string, std::unique_ptr<Registry>> children_;
    unsigned toRefuse_ = 0;
};

}  // namespace host
