/*
 * Holds the services of one registry and links registries into a tree. A search climbs from a
 * child to its parents, while a newly registered service is offered the other way, to the
 * listeners here and in the registries below. Changes to the services are made between cycles,
 * together with the offers or departures they cause. The child map has its own section, and the
 * parent pointer is atomic so that searches need no lock for it.
 */
#include "host/services/Registry.h"

#include <algorithm>

#include "host/services/ComService.h"
#include "host/services/Handles.h"

namespace host {

using vorn::Status;
namespace Code = vorn::Code;

Registry::Registry(std::string name, Scheduler& scheduler)
    : ServiceBase(std::move(name)), scheduler_(scheduler) {
    // From here on, services of the communication service reach this registry's listeners through
    // onService(). The destructor has to undo it.
    ComService::instance().addListener(this);
}

Registry::~Registry() {
    ComService::instance().removeListener(this);
    retireHandle(*this);
}

// Listeners are not looked at, so an unused registry may still have some.
bool Registry::isUnused() const {
    const std::scoped_lock guard(childSection_);
    return refCount() == 0 && parent_ == nullptr && children_.empty() && services_.all().empty();
}

void Registry::evictServices() {
    removeServices(true);
}

void Registry::abandon() {
    listeners_.clear();
    // The exchange lets only one of several callers see the parent and erase the entry. Services
    // and children of this registry stay where they are.
    if (Registry* parent = parent_.exchange(nullptr)) {
        const std::scoped_lock guard(parent->childSection_);
        parent->children_.erase(getInstanceName());
    }
}

int32_t Registry::remove() {
    return removeServices(false);
}

Tevik::Pointer<vorn::IService> Registry::findService(const char* name, bool localOnly) {
    if (name == nullptr) {
        return nullptr;
    }
    auto service = services_.find(name);
    // Read once into a local, because another thread may clear parent_ between the test and the
    // call.
    Registry* parent = parent_;
    if (service || localOnly || parent == nullptr) {
        return service;
    }
    return parent->findService(name, false);
}

Status Registry::registerService(const Tevik::Pointer<IService>& service, uintptr_t /*owner*/) {
    if (!service) {
        return Code::kNullPointer;
    }
    // A registry is not kept as a service: it becomes a child, and listeners are not told.
    if (service->hasInterface(IRegistry::id_)) {
        return adopt(static_cast<Registry&>(*service));
    }
    // Only this registry is searched, so a service may have the same name as one further up and
    // hides it from searches that start here.
    if (services_.find(service->getInstanceName())) {
        return Code::kServiceNotRegistered;
    }
    // Comes before the offer, so that the service has been told of its registry by the time a
    // listener sees it.
    service->onRegistration(this);
    scheduler_.betweenCycles([&] {
        services_.add(*service, true);
        offerDownwards(*service);
    });
    return 0;
}

Status Registry::removeChild(const Tevik::Pointer<IRegistry>& child) {
    auto* registry = static_cast<Registry*>(child.get());
    if (registry == nullptr || registry->parent_ != this) {
        return Code::kChildNotRemoved;
    }
    registry->abandon();
    return 0;
}

Tevik::Pointer<vorn::IRegistry> Registry::getParent() {
    return Tevik::Pointer<IRegistry>(parent_);
}

Tevik::Pointer<vorn::IRegistry> Registry::findChild(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    const std::scoped_lock guard(childSection_);
    const auto found = children_.find(name);
    return Tevik::Pointer<IRegistry>(found != children_.end() ? found->second : nullptr);
}

void Registry::addServiceCallback(vorn::IServiceCallback* callback) {
    // Adding the listener and offering what exists happen in one section, so a service registered
    // meanwhile is neither missed nor offered twice.
    scheduler_.betweenCycles([&] {
        if (!listeners_.add(callback)) {
            return;
        }
        offerAll(ComService::instance().services(), callback);
        // Goes up through the parents, to cover the same registries as findService().
        for (Registry* registry = this; registry != nullptr; registry = registry->parent_) {
            offerAll(registry->services_, callback);
        }
    });
}

void Registry::removeServiceCallback(vorn::IServiceCallback* callback) {
    listeners_.remove(callback);
}

Status Registry::adopt(Registry& child) {
    const std::scoped_lock guard(childSection_);
    // The insertion stands last, so a child that is refused for another reason leaves no entry
    // behind.
    if (&child == this || child.parent_ != nullptr ||
        !children_.try_emplace(child.getInstanceName(), &child).second) {
        return Code::kChildExists;
    }
    child.parent_ = this;
    return 0;
}

void Registry::offerDownwards(IService& service) {
    listeners_.notify(&service);

    std::unique_lock guard(childSection_);
    // Works on a copy, so that no listener is called while childSection_ is held.
    const auto children = children_;
    guard.unlock();
    for (const auto& [name, child] : children) {
        child->offerDownwards(service);
    }
}

void Registry::offerAll(const ServiceList& services, vorn::IServiceCallback* listener) {
    for (IService* service : services.all()) {
        // Asked anew for each service, since the listener may have been removed during the
        // previous call.
        if (listeners_.contains(listener)) {
            listener->onService(service);
        }
    }
}

// Answers the references that kept the services in place.
int32_t Registry::removeServices(bool evenIfReferenced) {
    int32_t references = 0;
    std::vector<IService*> leaving;
    scheduler_.betweenCycles([&] {
        for (IService* service : services_.all()) {
            // A negative count is taken as 0, so it cannot cancel out another service's
            // references.
            references += evenIfReferenced ? 0 : std::max(countOf(*service), 0);
        }
        // All or nothing: with counts of 0 and 2, both services stay and the answer is 2.
        if (references == 0) {
            // The copy is needed because the loop below removes from the list itself. Reversed,
            // the last in the list leaves first.
            leaving = services_.all();
            std::reverse(leaving.begin(), leaving.end());
        }
        for (IService* service : leaving) {
            services_.remove(service);
            ComService::instance().announceDeparture(*service);
        }
    });
    // Taking a service down may wait for files, so the cycles go on meanwhile.
    for (IService* service : leaving) {
        service->onUnregistration(this);
        service->remove();
    }
    return references;
}

}  // namespace host
