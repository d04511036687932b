#include "_Shared/components/ChildRegistry.h"

namespace vorn::Internal {

Tevik::Pointer<IRegistry> createChildRegistry(IRegistryFactory& factory, IRegistry& parent,
                                              const char* name, bool forComponent,
                                              Log::Source source) {
    Tevik::Pointer<IRegistry> child = factory.create(name);
    if (!child) {
        child = factory.createEx(name, forComponent);
    }
    if (!child) {
        Log::event(Code::kRegistryNotCreated, source).with(name).send();
        return nullptr;
    }
    if (const Status status = parent.registerService(child, 0); status < 0) {
        Log::event(status, Code::kServiceNotRegistered, source)
            .with(child->getInstanceName(), parent.getInstanceName())
            .send();
        factory.destroy(child.get());
        child->remove();
        return nullptr;
    }
    return child;
}

void tryRemoveFromParent(const Tevik::Pointer<IRegistry>& child, Log::Source source) {
    const Tevik::Pointer<IRegistry> parent = child->getParent();
    if (!parent) {
        return;
    }
    if (const Status status = parent->removeChild(child); status < 0) {
        Log::event(status, Code::kChildNotRemoved, source)
            .with(child->getInstanceName(), parent->getInstanceName())
            .send();
    }
}

}  // namespace vorn::Internal
