#pragma once

#include <memory>
#include <optional>

#include "_Shared/components/BlockInstance.h"
#include "_Shared/components/WebHandlers.h"
#include "_Shared/configuration/ConfigurationJobs.h"
#include "platform/Registry.h"

namespace vorn::Internal {

// The second `Internal` word of a configuration block.
enum class ConfigurationState : uintptr_t {
    Idle = 0,
    Running = 1,       // or waiting for the factory, while there is no component
    ShuttingDown = 3,  // until the recycler has finished
    Failed = 4,        // until Enable falls
};

// Finds a configuration block its place. It is made in the cyclic task, where it takes the inputs,
// so that the program is free to change them while it works in the background.
class ConfigurationActivation {
public:
    struct Place {
        Tevik::Pointer<IRegistry> link;
        Tevik::Pointer<IRegistry> registry;  // the block's own, below the link's
        std::string name;                    // after the link and the variable
    };

    ConfigurationActivation(const VnComIdentType* link, const void* variable);

    // An error leaves no registry behind.
    Status makePlace(Place& place) const;

private:
    Status findLink_(Place& place) const;
    Status makeName_(Place& place) const;

    Tevik::Pointer<IRegistryFactory> registryFactory_;
    Tevik::Pointer<IPVNameService> pvNameService_;
    std::optional<VnComIdentType> link_;
    const void* variable_;
};

// The job that creates the component of one configuration block. It answers through the instance:
// with the component, or with an error and ConfigurationState::Failed.
template <class FB, class Adapter>
class ConfigurationFactory final : public IFunction {
public:
    explicit ConfigurationFactory(FB* fb) : fb_(fb), activation_(fb->VnLink, fb->Configuration) {}

    Status execute() override {
        const InternalWords<Adapter, ConfigurationState> internal(fb_);
        if (const Status status = activate_(); isError(status)) {
            writeStatus(fb_, status);
            internal.setState(ConfigurationState::Failed);
        } else {
            internal.setComponent(adapter_.release());
        }
        return 0;
    }

private:
    Status activate_() {
        ConfigurationActivation::Place place;
        if (const Status status = activation_.makePlace(place); status < 0) {
            return status;
        }
        adapter_ = std::make_unique<Adapter>();
        adapter_->init(*place.link, *place.registry, place.name.c_str());
        registerWebHandler(place.name.c_str(), adapter_->webHandler(),
                           reinterpret_cast<uintptr_t>(fb_), CONFIG_LOG_SOURCE);
        return 0;
    }

    FB* fb_;
    ConfigurationActivation activation_;
    std::unique_ptr<Adapter> adapter_;
};

}  // namespace vorn::Internal
