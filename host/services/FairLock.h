#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace host {

// A lock that is granted in the order asked for, so that a thread which takes it again and again
// cannot starve another. Its holder may take it again.
class FairLock {
public:
    void lock();
    void unlock();
    bool heldByCaller() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    uint64_t nextTicket_ = 0;
    uint64_t served_ = 0;
    std::thread::id holder_;
    unsigned depth_ = 0;
};

}  // namespace host
