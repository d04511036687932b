#include "host/os/CriticalSection.h"

#include <chrono>

namespace host {

namespace {

// About what it costs to sleep and be woken, and enough for the holder to copy some kilobytes.
constexpr std::chrono::microseconds kSpinTime{10};

}  // namespace

CriticalSection::CriticalSection() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
    if (pthread_mutex_init(&mutex_, &attributes) != 0) {
        // Some emulators and sandboxes have no priority inheritance.
        pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_NONE);
        pthread_mutex_init(&mutex_, &attributes);
    }
    pthread_mutexattr_destroy(&attributes);
}

void CriticalSection::await() {
    const auto end = std::chrono::steady_clock::now() + kSpinTime;
    while (std::chrono::steady_clock::now() < end) {
        if (try_lock()) {
            return;
        }
    }
    pthread_mutex_lock(&mutex_);
}

}  // namespace host
