#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace host {

// A recursive, priority-inheriting lock, for what the cyclic task shares with the background. It is
// meant to be held just long enough to copy memory, so a second comer spins briefly before it
// sleeps.
//
// The word holds the owner's thread id, as the kernel's priority-inheriting futexes expect: taking
// a free lock and giving back one that nobody waits for are one atomic operation each. Only a
// waiter, and the owner of a lock that somebody waits for, enter the kernel, which lends the owner
// the waiter's priority and hands the lock on.
class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void lock() {
        if (!try_lock()) {
            await_();
        }
    }

    bool try_lock() {
        const uint32_t self = self_();
        uint32_t found = 0;
        if (word_.compare_exchange_strong(found, self, std::memory_order_acquire)) {
            depth_ = 1;
            return true;
        }
        if ((found & kOwnerBits) == self) {
            ++depth_;
            return true;
        }
        return false;
    }

    void unlock() {
        if (--depth_ > 0) {
            return;
        }
        uint32_t owned = self_();
        if (!word_.compare_exchange_strong(owned, 0, std::memory_order_release)) {
            handOver_();
        }
    }

    // The child of a fork is a thread of another id.
    static void forgetThreadId() { threadId_ = 0; }

private:
    static constexpr uint32_t kOwnerBits = 0x3FFFFFFF;  // what is left is the kernel's

    static uint32_t self_() {
        if (threadId_ == 0) [[unlikely]] {
            threadId_ = static_cast<uint32_t>(gettid());
        }
        return threadId_;
    }

    void await_();
    void handOver_();

    // 0 until asked of the kernel. The host is linked into programs only, so the id lies in their
    // static thread storage, and reading it takes one load: no look into the offset table or at
    // the thread's control block, each a miss after the task has slept.
    [[gnu::tls_model("initial-exec")]] static constinit thread_local uint32_t threadId_;

    std::atomic<uint32_t> word_{0};
    uint32_t depth_ = 0;  // the owner's
};

}  // namespace host
