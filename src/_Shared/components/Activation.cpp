/*
 * Binds a new component to a registry and takes the binding back if a later step fails. The link's
 * handle leads to a registry; the factory then names the instance, the registry or a new child of
 * it is occupied, and the factory activates the component there. Occupation is a service
 * registered under a fixed name, which is also how a second component finds the registry taken.
 * The registry variable is passed by reference through these steps, because a child component
 * replaces the link's registry with its own.
 */
#include "_Shared/components/Activation.h"

#include "_Shared/components/ChildRegistry.h"
#include "_Shared/components/Link.h"
#include "_Shared/components/WebHandlers.h"
#include "_Shared/services/Com.h"
#include "_Shared/startup/VnLibrary.h"
#include "platform/ConfigService.h"
#include "platform/ServiceBase.h"

namespace vorn::Internal {

namespace {

using Registry = Tevik::Pointer<IRegistry>;

constexpr const char* kLogSource = "vorn.Component.Activate";
// Registration and the search for an occupant both use this name; if they differed, two components
// could share a registry.
constexpr const char* kComponentService = "vorn.Component.Service";

// The mark itself. It refers to the component without owning it, so the component must live as
// long as the mark can be asked.
class ComponentServiceImpl final : public ServiceBase<IComponentService> {
public:
    explicit ComponentServiceImpl(IComponentProxy& component)
        : ServiceBase(kComponentService), component_(component) {}

    bool isActive() override { return component_.isActive(); }

private:
    IComponentProxy& component_;
};

// Undoes the occupation of a registry whose component cannot be activated after all.
void vacate(const Registry& registry, ComponentType::Enum type) {
    // The order matters: a type that occupies nothing leaves the registry alone, and a child
    // leaves its parent only after its own removal has succeeded.
    if (ComponentType::occupiesRegistry(type) && registry->remove() >= 0 &&
        type == ComponentType::Child) {
        tryRemoveFromParent(registry);
    }
}

Status createConfiguration(const Registry& registry, const char* typeName) {
    const auto configurations = vornCom::service<IConfigService>();
    if (!configurations) {
        Log::event(Code::kServiceMissing, registry).with(IConfigService::kName).send();
        return vnDATA_ERR_ACTIVATION;
    }
    const char* name = registry->getInstanceName();
    if (const Status status = configurations->createConfiguration(name, typeName); status < 0) {
        Log::event(status, Code::kConfigurationNotCreated, registry).with(name).send();
        return vnDATA_ERR_CONFIG_INVALID;
    }
    return 0;
}

// Occupies the link's own registry, then creates its configuration.
Status occupyLinkRegistry(const Registry& registry, IComponentProxy& component,
                          const char* typeName) {
    // Returns without vacating: the registry may be in use by another component, whose occupation
    // must stay.
    if (const Status status = tryOccupyRegistry(registry, component); status < 0) {
        return status;
    }
    const Status status = createConfiguration(registry, typeName);
    if (status < 0) {
        vacate(registry, ComponentType::Main);
    }
    return status;
}

// On success `registry` becomes the child.
Status occupyChildRegistry(Registry& registry, IComponentProxy& component, const char* name) {
    const auto factory = vornCom::service<IRegistryFactory>();
    if (!factory) {
        Log::event(Code::kServiceMissing, registry).with(IRegistryFactory::kName).send();
        return vnDATA_ERR_ACTIVATION;
    }
    // Looked up before anything is created, so a duplicate name leaves the existing child
    // untouched.
    if (registry->findChild(name)) {
        Log::event(Code::kChildExists, registry).with(name, registry->getInstanceName()).send();
        return vnDATA_ERR_ACTIVATION;
    }
    const Registry child =
        createChildRegistry(*factory, *registry, name, /*forComponent=*/true, registry);
    if (!child) {
        return vnDATA_ERR_ACTIVATION;
    }
    // Unlike the link's registry, this child was made just above, so it can be vacated whatever
    // the reason for the failure.
    if (const Status status = tryOccupyRegistry(child, component); status < 0) {
        vacate(child, ComponentType::Child);
        return status;
    }
    // From here on the caller activates, vacates and adds the web handler on the child, not on the
    // parent.
    registry = child;
    return 0;
}

// Main takes the link's registry and gets a configuration, Child gets a registry of its own
// without one, and other types occupy nothing and succeed.
Status occupy(Registry& registry, IActivateComponent& factory, IComponentProxy& component) {
    switch (factory.type()) {
        case ComponentType::Main:
            return occupyLinkRegistry(registry, component, factory.typeName());
        case ComponentType::Child:
            return occupyChildRegistry(registry, component, factory.instanceName());
        default:
            return 0;
    }
}

}  // namespace

Status activateComponent(IActivateComponent& factory, IComponentProxy& component,
                         const VnComIdentType* link, uintptr_t blockAddress) {
    if (link == nullptr) {
        return vnDATA_ERR_VNLINK_NULL;
    }
    // Reported before validation, which may end the activation; a handle of 0 still goes through
    // validateLink() like any other.
    if (IComService* com = vornCom::get(); com != nullptr && linkHandle(*link) == 0) {
        com->onEmptyLink(0);
    }
    if (const Status status = validateLink(*link); status < 0) {
        return status;
    }
    Registry registry;
    if (const Status status = assignRegistry(registry, linkHandle(*link)); status < 0) {
        return status;
    }
    return continueActivation(factory, component, registry, blockAddress);
}

// A handle that yields no registry is logged as a corrupt link, but the caller gets the general
// activation error.
Status assignRegistry(Registry& registry, uint32_t handle) {
    registry = serviceCast<IRegistry>(handle);
    if (!registry) {
        Log::event(vnDATA_ERR_VNLINK_CORRUPT, kLogSource).send();
        return vnDATA_ERR_ACTIVATION;
    }
    return 0;
}

Status continueActivation(IActivateComponent& factory, IComponentProxy& component,
                          Registry& registry, uintptr_t blockAddress) {
    // The name comes first, because occupying a child registry already needs instanceName().
    if (const Status status = factory.createInstanceName(registry.get()); status < 0) {
        return status;
    }
    if (const Status status = occupy(registry, factory, component); status < 0) {
        return status;
    }
    const Status status = factory.activate(registry.get());
    // Only an error undoes the occupation. Another status keeps the component bound, adds the web
    // handler and is returned as it is, so a warning still reaches the caller.
    if (isError(status)) {
        vacate(registry, factory.type());
    } else {
        registerWebHandler(factory.instanceName(), factory.webHandler(), blockAddress, registry);
    }
    return status;
}

Status tryOccupyRegistry(const Registry& registry, IComponentProxy& component,
                         IComponentService** service) {
    // Only this registry's own services count, so an occupied parent does not make its child look
    // taken.
    if (registry->findService(kComponentService, /*localOnly=*/true)) {
        return vnDATA_ERR_VNLINK_IN_USE;
    }
    IComponentService* mark = new ComponentServiceImpl(component);
    const Status status =
        registry->registerService(Tevik::Pointer<IService>(mark), VnLibrary::getHandle());
    if (status < 0) {
        // The registry has not taken the mark, so it is disposed of here.
        mark->remove();
        Log::event(status, Code::kServiceNotRegistered, kLogSource)
            .with(kComponentService, registry->getInstanceName())
            .send();
        return vnDATA_ERR_ACTIVATION;
    }
    // Written on success only; after an error the caller's pointer keeps its old value.
    if (service != nullptr) {
        *service = mark;
    }
    return 0;
}

}  // namespace vorn::Internal
