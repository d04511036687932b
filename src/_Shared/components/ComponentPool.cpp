#include "_Shared/components/ComponentPool.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>
#include <utility>

namespace vorn::ComponentPool {
namespace {

constexpr std::align_val_t kAlignment{kLine};
constexpr size_t kSlabSize = 64 * 1024;

struct Freed {
    Freed* next;
};

// The first line of each slab links it to the one taken before it.
struct Slab {
    Slab* previous;
};

struct Size {
    Freed* freed = nullptr;
    std::byte* next = nullptr;  // the rest of the slab that this size took last
    std::byte* end = nullptr;
};

struct Pool {
    std::mutex mutex;
    std::array<Size, kLargest / kLine> sizes{};
    Slab* slabs = nullptr;
    size_t inUse = 0;
};

constinit Pool pool;

// A size that is no whole number of lines, which no component has, is taken as the next one.
size_t inLines(size_t size) {
    return std::max<size_t>(1, (size + kLine - 1) / kLine) * kLine;
}

Size& sizeOf(size_t size) {
    return pool.sizes[size / kLine - 1];
}

// Under the pool's lock, which is held only to move pointers: the heap is asked outside it.
void* take(Size& size, size_t bytes) {
    if (Freed* block = size.freed; block != nullptr) {
        size.freed = block->next;
        return block;
    }
    if (size.next != nullptr && size.end - size.next >= static_cast<ptrdiff_t>(bytes)) {
        return std::exchange(size.next, size.next + bytes);
    }
    return nullptr;
}

void* takeNewSlab(Size& size, std::byte* slab, size_t bytes) {
    pool.slabs = new (slab) Slab{pool.slabs};
    size.next = slab + kLine + bytes;
    size.end = slab + kSlabSize;
    return slab + kLine;
}

}  // namespace

void* allocate(size_t size) {
    const size_t bytes = inLines(size);
    if (bytes > kLargest) {
        return ::operator new(bytes, kAlignment);
    }
    {
        const std::scoped_lock lock(pool.mutex);
        if (void* block = take(sizeOf(bytes), bytes)) {
            ++pool.inUse;
            return block;
        }
    }
    auto* slab = static_cast<std::byte*>(::operator new(kSlabSize, kAlignment));
    const std::scoped_lock lock(pool.mutex);
    ++pool.inUse;
    return takeNewSlab(sizeOf(bytes), slab, bytes);
}

void release(void* block, size_t size) noexcept {
    const size_t bytes = inLines(size);
    if (bytes > kLargest) {
        ::operator delete(block, kAlignment);
        return;
    }
    Slab* emptied = nullptr;
    {
        const std::scoped_lock lock(pool.mutex);
        Size& pieces = sizeOf(bytes);
        pieces.freed = new (block) Freed{pieces.freed};
        if (--pool.inUse == 0) {
            emptied = std::exchange(pool.slabs, nullptr);
            pool.sizes = {};
        }
    }
    while (emptied != nullptr) {
        ::operator delete(std::exchange(emptied, emptied->previous), kAlignment);
    }
}

}  // namespace vorn::ComponentPool
