#include "host/services/FairLock.h"

namespace host {

void FairLock::lock() {
    std::unique_lock guard(mutex_);
    if (holder_ != std::this_thread::get_id()) {
        const uint64_t ticket = nextTicket_++;
        released_.wait(guard, [&] { return served_ == ticket; });
        holder_ = std::this_thread::get_id();
    }
    ++depth_;
}

void FairLock::unlock() {
    const std::scoped_lock guard(mutex_);
    if (--depth_ == 0) {
        holder_ = {};
        ++served_;
        released_.notify_all();
    }
}

bool FairLock::heldByCaller() const {
    const std::scoped_lock guard(mutex_);
    return holder_ == std::this_thread::get_id();
}

}  // namespace host
