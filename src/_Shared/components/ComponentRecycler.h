#pragma once

#include <string>

#include "_Shared/components/ComponentProxy.h"
#include "platform/ComService.h"
#include "platform/Registry.h"

namespace vorn::Internal {

// The job that undoes a component's activation. It asks for further turns until the component
// agrees and its registry is no longer in use. The component must outlive it.
class ComponentRecycler : public IFunction {
public:
    ComponentRecycler(IComponentProxy& component, ComponentType::Enum type,
                      const std::string& instanceName, IRegistry* registry,
                      IServiceCallback* listener, bool hasWebHandler)
        : component_(component),
          type_(type),
          instanceName_(instanceName),
          registry_(registry),
          listener_(listener),
          hasWebHandler_(hasWebHandler) {}

    Status execute() override;

private:
    void removeFaceplateConnection_();

    IComponentProxy& component_;
    ComponentType::Enum type_;
    const std::string& instanceName_;
    IRegistry* registry_;
    IServiceCallback* listener_;
    bool hasWebHandler_;
    bool detached_ = false;  // from the registry's notices and the faceplate service
};

// Has the services deliver their pending events and run their pending work. In a cyclic task it
// does nothing.
void flushIdle();

}  // namespace vorn::Internal
