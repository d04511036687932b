#include "host/services/ServiceList.h"

#include <mutex>

namespace host {

void ServiceList::add(vorn::IService& service, bool ofLibrary) {
    const std::scoped_lock guard(section_);
    entries_.push_back({service.getInstanceName(), &service, ofLibrary});
}

bool ServiceList::remove(const vorn::IService* service) {
    const std::scoped_lock guard(section_);
    return std::erase_if(entries_, [&](const Entry& entry) { return entry.service == service; }) >
           0;
}

Tevik::Pointer<vorn::IService> ServiceList::find(std::string_view name) const {
    const std::scoped_lock guard(section_);
    for (const Entry& entry : entries_) {
        if (entry.name == name) {
            return Tevik::Pointer<vorn::IService>(entry.service);
        }
    }
    return nullptr;
}

std::vector<vorn::IService*> ServiceList::all() const {
    const std::scoped_lock guard(section_);
    std::vector<vorn::IService*> services;
    services.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        services.push_back(entry.service);
    }
    return services;
}

std::vector<vorn::IService*> ServiceList::ofLibrary() const {
    const std::scoped_lock guard(section_);
    std::vector<vorn::IService*> services;
    for (const Entry& entry : entries_) {
        if (entry.ofLibrary) {
            services.push_back(entry.service);
        }
    }
    return services;
}

}  // namespace host
