#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/os/CriticalSection.h"
#include "platform/Service.h"

namespace host {

// Services by name, oldest first. It holds no count of them, so that a service's count tells
// whether anyone else refers to it. For any thread.
class ServiceList {
public:
    // `ofLibrary` marks a service whose code goes with the module.
    void add(vorn::IService& service, bool ofLibrary);

    // False when it was not there.
    bool remove(const vorn::IService* service);

    // Does not allocate.
    Tevik::Pointer<vorn::IService> find(std::string_view name) const;

    std::vector<vorn::IService*> all() const;
    std::vector<vorn::IService*> ofLibrary() const;

private:
    struct Entry {
        std::string name;
        vorn::IService* service;
        bool ofLibrary;
    };

    mutable CriticalSection section_;
    std::vector<Entry> entries_;
};

// The count of a service, which only acquiring and releasing tell.
inline int32_t countOf(KZ::IAbstractService& service) {
    service.acquire();
    return service.release();
}

}  // namespace host
