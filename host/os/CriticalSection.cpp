#include "host/os/CriticalSection.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <exception>

namespace host {

namespace {

// About what it costs to sleep and be woken, and enough for the holder to copy some kilobytes.
constexpr std::chrono::microseconds kSpinTime{10};

[[maybe_unused]] const int forgetsIdInChild =
    pthread_atfork(nullptr, nullptr, [] { CriticalSection::forgetThreadId(); });

long futex(std::atomic<uint32_t>& word, int operation) {
    return syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), operation | FUTEX_PRIVATE_FLAG, 0,
                   nullptr, nullptr, 0);
}

}  // namespace

constinit thread_local uint32_t CriticalSection::threadId_ = 0;

void CriticalSection::await_() {
    const auto end = std::chrono::steady_clock::now() + kSpinTime;
    while (std::chrono::steady_clock::now() < end) {
        if (try_lock()) {
            return;
        }
    }
    // The kernel writes this thread's id into the word when it hands the lock over. Some emulators
    // have no such futexes; there the waiter keeps trying and yields in between.
    while (futex(word_, FUTEX_LOCK_PI) != 0) {
        if (errno != EINTR && errno != EAGAIN) {
            while (!try_lock()) {
                sched_yield();
            }
            return;
        }
    }
    word_.load(std::memory_order_acquire);  // what the last owner wrote is seen
    depth_ = 1;
}

// Somebody waits in the kernel, which picks the waiter of the highest priority.
void CriticalSection::handOver_() {
    word_.fetch_or(0, std::memory_order_release);  // for the next owner's acquiring load
    if (futex(word_, FUTEX_UNLOCK_PI) != 0) {
        std::terminate();  // the word no longer says that this thread owns the lock
    }
}

}  // namespace host
