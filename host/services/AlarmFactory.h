#pragma once

#include <map>
#include <memory>
#include <string>

#include "host/services/Alarms.h"
#include "host/services/ComService.h"

namespace host {

// What the factories of both kinds share: one alarm system for each registry name, which goes away
// with the factory. Registries offer a factory between cycles, so it needs no lock.
template <class I>
class AlarmFactory : public vorn::ServiceBase<I> {
public:
    AlarmFactory(const char* name, Alarms& alarms) : vorn::ServiceBase<I>(name), alarms_(alarms) {}

    void onUnregistration(vorn::IRegistry* /*registry*/) override {
        for (const auto& [name, system] : systems_) {
            ComService::instance().announceDeparture(*system);
        }
    }

protected:
    template <class AlarmSystem>
    Tevik::Pointer<AlarmSystem> systemOf(vorn::IRegistry* registry) {
        if (registry == nullptr) {
            return nullptr;
        }
        auto& system = systems_[registry->getInstanceName()];
        if (!system) {
            system = std::make_unique<AlarmSystem>(registry->getInstanceName(), alarms_);
        }
        return Tevik::Pointer<AlarmSystem>(static_cast<AlarmSystem*>(system.get()));
    }

private:
    Alarms& alarms_;
    std::map<std::string, std::unique_ptr<vorn::IService>> systems_;
};

}  // namespace host
