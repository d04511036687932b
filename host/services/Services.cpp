#include "host/services/Services.h"

#include <stdexcept>

#include "host/os/System.h"
#include "host/services/ComService.h"
#include "host/services/ConfigService.h"
#include "host/services/Diagnostics.h"
#include "host/services/Display.h"
#include "host/services/Dump.h"
#include "host/services/EventService.h"
#include "host/services/FaceplateService.h"
#include "host/services/IndexedAlarms.h"
#include "host/services/NamedAlarms.h"
#include "host/services/PdfService.h"
#include "host/services/PvServices.h"
#include "host/services/RegistryFactory.h"
#include "host/services/SecureConfigService.h"
#include "host/services/TechnologyPackages.h"
#include "host/services/Texts.h"

namespace host {

template <class Service, class... Arguments>
Service& Services::add(Arguments&&... arguments) {
    auto* service = new Service(std::forward<Arguments>(arguments)...);
    services_.emplace_back(service);
    return *service;
}

Services::Services(System& system, Background background)
    : scheduler_(std::make_unique<Scheduler>(background, system.journal())),
      com_(ComService::instance()),
      alarms_(std::make_unique<Alarms>(system.journal())),
      registries_(add<RegistryFactory>(*scheduler_)),
      diagnostics_(add<Diagnostics>(system.journal())),
      technologyPackages_(add<TechnologyPackages>(system.journal())),
      texts_(add<Texts>()),
      display_(add<Display>()),
      configuration_(add<ConfigService>(system, *scheduler_)),
      faceplates_(add<FaceplateService>()) {
    add<SecureConfigService>(configuration_);
    add<PvConfigService>(system.variables(), configuration_);
    add<PvNameService>(system.variables());
    add<EventService>(system.journal());
    add<PdfService>(system);
    add<NamedAlarms>(*alarms_);
    const vorn::IService& onRequestOnly = add<IndexedAlarms>(*alarms_);

    com_.attach(*scheduler_);
    for (const auto& service : services_) {
        if (service.get() != &onRequestOnly) {
            com_.offer(*service);
        }
    }
}

Services::~Services() {
    releaseBlocks();
    for (const auto& service : services_) {
        com_.withdraw(*service);
    }
    com_.detach();
    while (!services_.empty()) {
        services_.pop_back();
    }
}

void Services::betweenCycles(llvm::function_ref<void()> section) {
    scheduler_->betweenCycles(section);
}

void Services::withdraw(std::string_view name) {
    com_.withdraw(named(name));
}

void Services::offer(std::string_view name) {
    com_.offer(named(name));
}

std::string Services::dump(std::string_view name) {
    const auto service = com_.services().find(name);
    return service ? dumpOf(*service) : "";
}

void Services::releaseBlocks() {
    scheduler_->drain();
    faceplates_.clear();
    registries_.clear();
    scheduler_->drain();
}

vorn::IService& Services::named(std::string_view name) {
    for (const auto& service : services_) {
        if (service->getInstanceName() == name) {
            return *service;
        }
    }
    throw std::invalid_argument("the controller has no service " + std::string(name));
}

}  // namespace host
