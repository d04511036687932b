/*
 * Keeps one table for the process that pairs 32-bit handles with services. handleOf() fills it on
 * first demand, LookUpServiceHandle() reads it, and retireHandle() takes a service out. Each of
 * them holds the table's section while it works, so two threads that ask for the same new service
 * get the same handle.
 */
#include "host/services/Handles.h"

#include <map>
#include <mutex>

#include "host/os/CriticalSection.h"

namespace host {

namespace {

struct HandleTable {
    CriticalSection section;
    std::map<uint32_t, KZ::IAbstractService*> services;
    uint32_t lastNumber = 0x1000;
};

// Never destroyed: the library's static objects may outlast ours.
HandleTable& table() {
    static auto* const instance = new HandleTable;
    return *instance;
}

}  // namespace

uint32_t handleOf(KZ::IAbstractService& service) {
    const std::scoped_lock guard(table().section);
    for (const auto& [handle, known] : table().services) {
        if (known == &service) {
            return handle;
        }
    }
    constexpr bool kAddressFits = sizeof(uintptr_t) == sizeof(uint32_t);
    // Where addresses do not fit, the counter rises before use, so the first number is 0x1001.
    // Retiring does not turn it back.
    const uint32_t handle =
        kAddressFits ? reinterpret_cast<uintptr_t>(&service) : ++table().lastNumber;
    table().services.emplace(handle, &service);
    return handle;
}

void retireHandle(const KZ::IAbstractService& service) {
    const std::scoped_lock guard(table().section);
    std::erase_if(table().services, [&](const auto& entry) { return entry.second == &service; });
}

}  // namespace host

// A handle that was retired or never given out yields null.
KZ::IAbstractService* LookUpServiceHandle(uint32_t handle) {
    host::HandleTable& table = host::table();
    const std::scoped_lock guard(table.section);
    const auto found = table.services.find(handle);
    return found != table.services.end() ? found->second : nullptr;
}
