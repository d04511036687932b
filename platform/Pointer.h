// Both sides hold services through this; it is header code, and no interface of its own.
#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

namespace Tevik {

// Holds one count of an object that has acquire() and release().
template <class T>
class Pointer {
public:
    Pointer() = default;
    Pointer(std::nullptr_t) {}
    explicit Pointer(T* object) : object_(object) {
        if (object_ != nullptr) {
            object_->acquire();
        }
    }
    Pointer(const Pointer& other) : Pointer(other.object_) {}
    template <std::derived_from<T> Derived>
    Pointer(const Pointer<Derived>& other) : Pointer(other.get()) {}
    Pointer(Pointer&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}

    Pointer& operator=(Pointer other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    ~Pointer() {
        if (object_ != nullptr) {
            object_->release();
        }
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

}  // namespace Tevik
