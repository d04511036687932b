#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vorn {

// The memory that each cycle of a running block reaches through its objects. After the task has
// slept, every line of it is a miss, and the chain of pointers that leads to it would take them one
// after the other. So the block asks for all of them at once, first thing in the call, and they
// arrive together. Asking for a line never faults, so an entry that has gone stale costs a wasted
// line and nothing else.
class WarmLines {
public:
    static constexpr size_t kLine = 64;

    void clear() { count_ = 0; }

    // Keeps the first entries only, once it is full.
    void add(const void* at, size_t bytes) {
        if (at != nullptr && bytes > 0 && count_ < ranges_.size()) {
            ranges_[count_++] = {static_cast<const char*>(at), static_cast<uint32_t>(bytes)};
        }
    }

    template <class T>
    void add(const T* object) {
        add(object, sizeof(T));
    }

    template <class T>
    void add(std::span<T> items) {
        add(items.data(), items.size_bytes());
    }

    void warm() const {
        for (uint32_t i = 0; i < count_; ++i) {
            const Range range = ranges_[i];
            const uintptr_t first = reinterpret_cast<uintptr_t>(range.at) & ~(kLine - 1);
            const uintptr_t end = reinterpret_cast<uintptr_t>(range.at) + range.bytes;
            for (uintptr_t line = first; line < end; line += kLine) {
                __builtin_prefetch(reinterpret_cast<const void*>(line), 1);
            }
        }
    }

private:
    struct Range {
        const char* at;
        uint32_t bytes;
    };

    std::array<Range, 24> ranges_{};
    uint32_t count_ = 0;
};

}  // namespace vorn
