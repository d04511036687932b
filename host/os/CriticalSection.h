#pragma once

#include <pthread.h>

namespace host {

// A recursive, priority-inheriting lock, for what the cyclic task shares with the background. It is
// meant to be held just long enough to copy memory, so a second comer spins briefly before it
// sleeps.
class CriticalSection {
public:
    CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    ~CriticalSection() { pthread_mutex_destroy(&mutex_); }

    void lock() {
        if (!try_lock()) {
            await();
        }
    }
    bool try_lock() { return pthread_mutex_trylock(&mutex_) == 0; }
    void unlock() { pthread_mutex_unlock(&mutex_); }

private:
    void await();

    pthread_mutex_t mutex_;
};

}  // namespace host
