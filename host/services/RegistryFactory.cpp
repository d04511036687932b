/*
 * Owns the registries in two maps: links, one to a name, and children, of which several may share
 * a name. Pointers and references to them stay valid because entries are not erased. The mutex
 * guards the maps and the refusal counter, but clear() works on a snapshot, so it is free while
 * services are taken down.
 */
#include "host/services/RegistryFactory.h"

namespace host {

Registry& RegistryFactory::link(const std::string& name) {
    const std::scoped_lock guard(mutex_);
    return links_.try_emplace(name, name, scheduler_).first->second;
}

void RegistryFactory::clear() {
    for (Registry* registry : all()) {
        registry->abandon();
        registry->evictServices();
    }
}

void RegistryFactory::refuse(unsigned count) {
    const std::scoped_lock guard(mutex_);
    // Replaces what is left of an earlier count: refuse(3) and then refuse(1) refuses one call.
    toRefuse_ = count;
}

Tevik::Pointer<vorn::IRegistry> RegistryFactory::create(const char* name) {
    // A call without a name does not use up a refusal.
    if (name == nullptr) {
        return nullptr;
    }
    const std::scoped_lock guard(mutex_);
    if (toRefuse_ > 0) {
        --toRefuse_;
        return nullptr;
    }
    for (auto [known, end] = children_.equal_range(name); known != end; ++known) {
        if (known->second->isUnused()) {
            // It has no parent at this point, but may still have listeners from its previous use,
            // which must not hear of the new one's services.
            known->second->abandon();
            return Tevik::Pointer<vorn::IRegistry>(known->second.get());
        }
    }
    const auto made = children_.emplace(name, std::make_unique<Registry>(name, scheduler_));
    return Tevik::Pointer<vorn::IRegistry>(made->second.get());
}

// Only detaches the registry. It can serve again once its references, children and services are
// gone as well.
void RegistryFactory::destroy(vorn::IRegistry* registry) {
    if (registry != nullptr) {
        static_cast<Registry*>(registry)->abandon();
    }
}

// Children first.
std::vector<Registry*> RegistryFactory::all() {
    const std::scoped_lock guard(mutex_);
    std::vector<Registry*> registries;
    registries.reserve(children_.size() + links_.size());
    for (auto& [name, child] : children_) {
        registries.push_back(child.get());
    }
    for (auto& [name, link] : links_) {
        registries.push_back(&link);
    }
    return registries;
}

}  // namespace host
