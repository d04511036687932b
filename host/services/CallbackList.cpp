#include "host/services/CallbackList.h"

#include <mutex>

namespace host {

bool CallbackList::add(vorn::IServiceCallback* callback) {
    const std::scoped_lock guard(section_);
    if (callback == nullptr || !places_.try_emplace(callback, nextPlace_).second) {
        return false;
    }
    byPlace_.emplace(nextPlace_++, callback);
    return true;
}

void CallbackList::remove(vorn::IServiceCallback* callback) {
    const std::scoped_lock guard(section_);
    if (const auto found = places_.find(callback); found != places_.end()) {
        byPlace_.erase(found->second);
        places_.erase(found);
    }
}

bool CallbackList::contains(vorn::IServiceCallback* callback) const {
    const std::scoped_lock guard(section_);
    return places_.contains(callback);
}

void CallbackList::clear() {
    const std::scoped_lock guard(section_);
    byPlace_.clear();
    places_.clear();
}

void CallbackList::notify(KZ::IAbstractService* service) const {
    std::unique_lock guard(section_);
    const uint64_t end = nextPlace_;
    auto next = byPlace_.begin();
    while (next != byPlace_.end() && next->first < end) {
        const auto [place, callback] = *next;
        guard.unlock();
        callback->onService(service);
        guard.lock();
        next = byPlace_.upper_bound(place);
    }
}

}  // namespace host
