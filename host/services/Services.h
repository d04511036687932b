#pragma once

#include <llvm/ADT/STLFunctionalExtras.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Options.h"
#include "platform/Service.h"

namespace host {

class Alarms;
class ComService;
class ConfigService;
class Diagnostics;
class Display;
class FaceplateService;
class RegistryFactory;
class Scheduler;
class System;
class TechnologyPackages;
class Texts;

// The controller's services, and the background that they share. Each has a header of its name.
class Services {
public:
    Services(System& system, Background background);
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    ~Services();

    // Runs `section` while no cycle and no other job runs: the place for every notice. The next
    // cycle waits for it, so it must be short. Sections nest.
    void betweenCycles(llvm::function_ref<void()> section);

    // Takes one of these services away from the library, and gives it back, with all notices. It
    // keeps its state meanwhile. Both throw std::invalid_argument for an unknown name.
    void withdraw(std::string_view name);
    void offer(std::string_view name);

    // What the service of that name, a library's for instance, says about itself; empty without it.
    std::string dump(std::string_view name);

    // Ends the waiting jobs, and removes what blocks that are still enabled have registered.
    void releaseBlocks();

    Scheduler& scheduler() { return *scheduler_; }
    ComService& com() { return com_; }
    RegistryFactory& registries() { return registries_; }
    Diagnostics& diagnostics() { return diagnostics_; }
    TechnologyPackages& technologyPackages() { return technologyPackages_; }
    Alarms& alarms() { return *alarms_; }
    Texts& texts() { return texts_; }
    Display& display() { return display_; }
    ConfigService& configuration() { return configuration_; }
    FaceplateService& faceplates() { return faceplates_; }

private:
    // A service that is still referenced stays, so that a late release finds it.
    struct Remover {
        void operator()(vorn::IService* service) const { service->remove(); }
    };

    // Makes a service, which the constructor then offers. Services end in reverse order.
    template <class Service, class... Arguments>
    Service& add(Arguments&&... arguments);

    vorn::IService& named(std::string_view name);

    std::unique_ptr<Scheduler> scheduler_;
    ComService& com_;
    std::unique_ptr<Alarms> alarms_;
    std::vector<std::unique_ptr<vorn::IService, Remover>> services_;

    RegistryFactory& registries_;
    Diagnostics& diagnostics_;
    TechnologyPackages& technologyPackages_;
    Texts& texts_;
    Display& display_;
    ConfigService& configuration_;
    FaceplateService& faceplates_;
};

}  // namespace host
