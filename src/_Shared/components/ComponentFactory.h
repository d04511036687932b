#pragma once

#include <memory>
#include <optional>

#include "_Shared/components/Activation.h"
#include "_Shared/components/ComponentBase.h"

namespace vorn {

namespace CreatePolicies {

template <class FB, class Adapter>
struct Empty {};

}  // namespace CreatePolicies

// The job that creates and activates the component of one block instance. It answers through the
// instance: with the component, or with an error and DriverState::Failed. It is made in the cyclic
// task, where it takes the link and what the component needs of the other inputs, so that the
// program is free to change them while it works in the background.
template <class FB, class Adapter,
          template <class, class> class CreatePolicy = CreatePolicies::Empty>
class DefaultComponentFactory : public IFunction,
                                public Internal::IActivateComponent,
                                public CreatePolicy<FB, Adapter> {
public:
    explicit DefaultComponentFactory(FB* fb)
        : fb_(fb),
          link_(fb->VnLink != nullptr ? std::optional(*fb->VnLink) : std::nullopt),
          inputs_(*fb) {}

    Status execute() override {
        auto adapter = std::make_unique<Adapter>();
        adapter->fb_ = fb_;
        adapter->takeInputs(std::move(inputs_));
        adapter_ = std::move(adapter);
        const Status status = Internal::activateComponent(
            *this, *adapter_, link_ ? &*link_ : nullptr, reinterpret_cast<uintptr_t>(fb_));
        const InternalWords<Component, DriverState> internal(fb_);
        if (isError(status)) {
            writeStatus(fb_, status);
            internal.setState(DriverState::Failed);
            return 0;
        }
        if (isWarning(status)) {
            adapter_->setStatus(status);
        }
        internal.setComponent(adapter_.release());
        return 0;
    }

    Status activate(IRegistry* registry) override {
        adapter_->registry_ = registry;
        const Status status = adapter_->onCreated();
        if (!isError(status) && type() != ComponentType::Detached) {
            registry->addServiceCallback(&adapter_->serviceListener_);
        }
        return status < 0 ? status : 0;
    }

    const char* typeName() override { return adapter_->componentName(); }

    Status createInstanceName(IRegistry* registry) override {
        if (!adapter_->instanceName_.empty()) {
            return kNamedAlready;
        }
        return adapter_->createInstanceNameCore(*registry, adapter_->instanceName_);
    }

    const char* instanceName() override { return adapter_->instanceName_.c_str(); }
    ComponentType::Enum type() override { return adapter_->componentType(); }
    WebHandler webHandler() override { return adapter_->webHandler(); }

private:
    using Component = typename Adapter::Component;

    // The code serves for any operation that comes at the wrong time.
    static constexpr Status kNamedAlready = Code::kNoSectionOpen;

    FB* fb_;
    std::optional<VnComIdentType> link_;  // none if VnLink was null
    typename Adapter::Inputs inputs_;
    std::unique_ptr<Component> adapter_;
};

}  // namespace vorn
