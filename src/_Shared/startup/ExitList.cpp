#include "_Shared/startup/ExitList.h"

#include <cstdlib>
#include <span>
#include <utility>

namespace {

using ExitFunction = void (*)();

struct Block {
    Block* older;
    std::span<ExitFunction> places;
    size_t count;
};

struct FurtherBlock : Block {
    ExitFunction storage[20];
};

// The first block needs no heap, and all of this is ready before any initialiser runs.
constinit ExitFunction firstPlaces[6] = {};
constinit Block firstBlock{nullptr, firstPlaces, 0};
constinit Block* newest = &firstBlock;
constinit std::mutex listMutex;

bool addBlock() {
    void* memory = std::malloc(sizeof(FurtherBlock));
    if (memory == nullptr) {
        return false;
    }
    auto* block = new (memory) FurtherBlock{};
    block->places = block->storage;
    block->older = std::exchange(newest, block);
    return true;
}

// Null when the list is empty.
ExitFunction takeLast() {
    const std::scoped_lock lock(listMutex);
    if (newest->count == 0) {
        return nullptr;
    }
    const ExitFunction function = newest->places[--newest->count];
    if (newest->count == 0 && newest != &firstBlock) {
        std::free(std::exchange(newest, newest->older));
    }
    return function;
}

}  // namespace

int vorn_atexit(void (*function)()) {
    const std::scoped_lock lock(listMutex);
    if (newest->count == newest->places.size() && !addBlock()) {
        return -1;
    }
    newest->places[newest->count++] = function;
    return 0;
}

// One at a time, since a function may add others.
void vorn_finalize() {
    while (const ExitFunction function = takeLast()) {
        function();
    }
}
