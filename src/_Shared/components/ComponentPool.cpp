#include "_Shared/components/ComponentPool.h"

#include <array>
#include <mutex>
#include <new>
#include <utility>

namespace vorn::ComponentPool {
namespace {

constexpr std::align_val_t kAlignment{kLine};
constexpr size_t kLargest = 16 * kLine;  // a larger component comes from the heap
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
    if (size > kLargest) {
        return ::operator new(size, kAlignment);
    }
    {
        const std::scoped_lock lock(pool.mutex);
        if (void* block = take(sizeOf(size), size)) {
            ++pool.inUse;
            return block;
        }
    }
    auto* slab = static_cast<std::byte*>(::operator new(kSlabSize, kAlignment));
    const std::scoped_lock lock(pool.mutex);
    ++pool.inUse;
    return takeNewSlab(sizeOf(size), slab, size);
}

void release(void* block, size_t size) noexcept {
    if (size > kLargest) {
        ::operator delete(block, kAlignment);
        return;
    }
    Slab* emptied = nullptr;
    {
        const std::scoped_lock lock(pool.mutex);
        Size& pieces = sizeOf(size);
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
