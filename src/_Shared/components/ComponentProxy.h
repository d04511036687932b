// A component as activation, the recycler and its registry see it, whatever its block.
#pragma once

#include "platform/Service.h"

namespace vorn {

// What a component does in the registry of its link.
struct ComponentType {
    enum Enum : uint32_t {
        Main = 0,      // occupies it, and has the configuration of the same name
        Joining = 1,   // uses its services
        Child = 2,     // occupies a registry of its own below it
        Detached = 3,  // nothing
    };

    static constexpr bool occupiesRegistry(Enum type) { return type == Main || type == Child; }
};

namespace Internal {

class IComponentProxy {
public:
    virtual void serviceLocated(KZ::IAbstractService* service) = 0;
    virtual bool onBeforeShutdown() = 0;
    virtual bool isActive() = 0;
    virtual void setActive(bool active) = 0;
    virtual ~IComponentProxy() = default;
};

}  // namespace Internal
}  // namespace vorn
