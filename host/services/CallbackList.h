#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>

#include "host/os/CriticalSection.h"
#include "platform/Service.h"

namespace host {

// Receivers of notices, in the order added and each once. For any thread, and for the receivers
// themselves: one that is removed during a notice gets it no more, one that is added not yet.
class CallbackList {
public:
    // False when it is there already.
    bool add(vorn::IServiceCallback* callback);
    void remove(vorn::IServiceCallback* callback);
    bool contains(vorn::IServiceCallback* callback) const;
    void clear();

    void notify(KZ::IAbstractService* service) const;

private:
    mutable CriticalSection section_;
    std::map<uint64_t, vorn::IServiceCallback*> byPlace_;
    std::unordered_map<vorn::IServiceCallback*, uint64_t> places_;
    uint64_t nextPlace_ = 0;
};

}  // namespace host
