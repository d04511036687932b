/*
 * Joins the system, the services and at most one loaded module, and runs a control program on them
 * cycle by cycle. Much of it hands calls on; what it adds is order. Loading runs the runtime phase
 * before the service phase, unloading exits the service phase before the module's code leaves
 * memory, and a cycle first waits until it is due and then runs the program inside the scheduler.
 */
#include "host/Controller.h"

#include <llvm/ADT/ScopeExit.h>

#include <optional>
#include <stdexcept>

#include "host/Module.h"
#include "host/os/System.h"
#include "host/services/ComService.h"
#include "host/services/FaceplateService.h"
#include "host/services/Handles.h"
#include "host/services/RegistryFactory.h"
#include "host/services/Services.h"

namespace host {

namespace {

// The module loader's phases.
constexpr int32_t kRuntimePhase = 0;
constexpr int32_t kServicePhase = 1;

}  // namespace

struct Controller::Parts {
    explicit Parts(const Options& options)
        : system(options), services(system, options.background) {}

    // The order counts: the services are built from the system, and members are destroyed in
    // reverse, so the module goes first and the system last.
    System system;
    Services services;
    std::optional<Module> module;
};

Controller::Controller(const Options& options) : parts_(std::make_unique<Parts>(options)) {}

Controller::~Controller() {
    unload();
}

void Controller::load(const std::filesystem::path& module) {
    if (parts_->module) {
        throw std::runtime_error("a module is loaded already");
    }
    // If the constructor throws, the optional stays empty, so load() can be called again.
    parts_->module.emplace(module);
    parts_->module->init(kRuntimePhase);
    parts_->module->init(kServicePhase);
}

void Controller::unload() {
    if (!parts_->module) {
        return;
    }
    // The blocks are released while the module's code is still in memory; reset() comes last
    // because it closes the module.
    services().releaseBlocks();
    parts_->module->exit(kServicePhase);
    services().com().forgetLibrary();
    parts_->module.reset();
}

VnComIdentType Controller::link(const std::string& name) {
    const uint32_t handle = handleOf(services().registries().link(name));
    return {{handle, vorn::linkCheckWord(handle)}};
}

std::filesystem::path Controller::addFileDevice(const std::string& name,
                                                const std::string& folder) {
    return system().files().addDevice(name, folder);
}

void Controller::declare(const std::string& name, void* variable, const PvType& type) {
    system().variables().declare(name, variable, type);
}

void Controller::cycle(llvm::function_ref<void()> program) {
    system().awaitCycle();
    services().scheduler().runCycle([&] {
        system().beginCycle();
        // Ends the system's cycle even when the program throws.
        const auto end = llvm::make_scope_exit([&] { system().endCycle(); });
        program();
    });
}

void Controller::finishBackground() {
    services().scheduler().finish();
}

std::string Controller::faceplate(const std::string& instanceName, const char* query) {
    return services().faceplates().ask(instanceName, query);
}

System& Controller::system() {
    return parts_->system;
}

Services& Controller::services() {
    return parts_->services;
}

Module& Controller::module() {
    if (!parts_->module) {
        throw std::logic_error("no module is loaded");
    }
    return *parts_->module;
}

}  // namespace host
