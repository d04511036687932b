// What a deliverable puts in place of pieces of the C and C++ run time. The names are bound within
// the module, so they serve its own code and the libraries linked into it, and no one else.
//
// <cassert> must stay out of this file: it declares `__assert` with other parameters.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "_Shared/startup/ExitList.h"
#include "_Shared/startup/Heap.h"
#include "_Shared/strings/Assert.h"

namespace Heap = vorn::Heap;

// NOLINTBEGIN(bugprone-reserved-identifier): the names are the run time's.

extern "C" {

void* malloc(size_t size) noexcept {
    return Heap::allocate(size);
}

void* calloc(size_t count, size_t size) noexcept {
    return Heap::allocateZeroed(count, size);
}

void* realloc(void* block, size_t size) noexcept {
    return Heap::reallocate(block, size);
}

void free(void* block) noexcept {
    Heap::release(block);
}

void* _malloc_r(void* /*context*/, size_t size) {
    return Heap::allocate(size);
}

void* _calloc_r(void* /*context*/, size_t count, size_t size) {
    return Heap::allocateZeroed(count, size);
}

void* _realloc_r(void* /*context*/, void* block, size_t size) {
    return Heap::reallocate(block, size);
}

void _free_r(void* /*context*/, void* block) {
    Heap::release(block);
}

int atexit(void (*function)()) noexcept {
    return vorn_atexit(function);
}

void __assert(const char* file, int line, const char* expression) {
    vorn::Assert::fail(expression, file, line);
}

void __assert_func(const char* file, int line, const char* /*function*/, const char* expression) {
    vorn::Assert::fail(expression, file, line);
}

// The form that this toolchain's assert() calls.
void __assert_fail(const char* expression, const char* file, unsigned line,
                   const char* /*function*/) {
    vorn::Assert::fail(expression, file, line);
}

}  // extern "C"

namespace __gnu_cxx {
void __freeres() noexcept;
}

// NOLINTEND(bugprone-reserved-identifier)

namespace {

void* orThrow(void* block) {
    return block != nullptr ? block : throw std::bad_alloc();
}

// The C++ run time takes a reserve for exceptions at every load, and would keep it for ever.
[[gnu::destructor]] void releaseExceptionReserve() {
    __gnu_cxx::__freeres();
}

}  // namespace

// The array and non-throwing forms lead to these.

void* operator new(size_t size) {
    return orThrow(Heap::allocateRealTime(size));
}

void operator delete(void* block) noexcept {
    Heap::release(block);
}

void operator delete(void* block, size_t /*size*/) noexcept {
    Heap::release(block);
}

void* operator new(size_t size, std::align_val_t alignment) {
    return orThrow(Heap::allocateAligned(size, static_cast<size_t>(alignment)));
}

void operator delete(void* block, std::align_val_t /*alignment*/) noexcept {
    Heap::releaseAligned(block);
}

void operator delete(void* block, size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
    Heap::releaseAligned(block);
}
