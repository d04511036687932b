// What is to be done when the library exits, which may be long before the module is unloaded.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <new>

// Adds a function to the exit list, from any context. Answers 0, or -1 when out of memory.
int vorn_atexit(void (*function)());

// Runs and empties the exit list, last function first.
void vorn_finalize();

namespace vorn {

// The one T of the process. It is built on first use, from any context, destroyed by the exit
// list, and built anew when it is used after that.
template <class T>
class ProcessWide {
public:
    static T& get() {
        T* object = peek();
        return object != nullptr ? *object : build_();
    }

    // Null while the object does not exist.
    static T* peek() { return object_.load(std::memory_order_acquire); }

private:
    static T& build_() {
        const std::scoped_lock lock(building_);
        if (peek() == nullptr) {
            T* object = new (storage_) T();
            // Listed only now, so that it goes before whatever its constructor has used.
            vorn_atexit(destroy_);
            object_.store(object, std::memory_order_release);
        }
        return *peek();
    }

    static void destroy_() { object_.exchange(nullptr)->~T(); }

    alignas(T) static inline std::byte storage_[sizeof(T)];
    static inline std::atomic<T*> object_ = nullptr;
    static inline std::mutex building_;
};

}  // namespace vorn
