// Binding a new component to the registry of its link, in the background.
#pragma once

#include "_Shared/components/ComponentProxy.h"
#include "platform/FaceplateService.h"
#include "platform/Registry.h"

namespace vorn::Internal {

// A factory as activation sees it.
class IActivateComponent {
public:
    virtual Status activate(IRegistry* registry) = 0;
    virtual ComponentType::Enum type() = 0;
    virtual const char* typeName() = 0;
    virtual Status createInstanceName(IRegistry* registry) = 0;
    virtual const char* instanceName() = 0;
    virtual WebHandler webHandler() = 0;
    virtual ~IActivateComponent() = default;
};

// The whole activation. An error leaves nothing of the component in any registry; with a warning
// it is bound all the same. `link` is the factory's copy of the block's, which nobody changes.
Status activateComponent(IActivateComponent& factory, IComponentProxy& component,
                         const VnComIdentType* link, uintptr_t blockAddress);

// Finds the registry behind a link's handle.
Status assignRegistry(Tevik::Pointer<IRegistry>& registry, uint32_t handle);

// `registry` brings the link's registry and takes back the component's.
Status continueActivation(IActivateComponent& factory, IComponentProxy& component,
                          Tevik::Pointer<IRegistry>& registry, uintptr_t blockAddress);

// Marks a free registry as the component's. The mark, handed out through `service` if that is
// given, belongs to the registry.
Status tryOccupyRegistry(const Tevik::Pointer<IRegistry>& registry, IComponentProxy& component,
                         IComponentService** service = nullptr);

}  // namespace vorn::Internal
