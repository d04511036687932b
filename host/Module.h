#pragma once

#include <exception>
#include <filesystem>
#include <memory>

#include "VnData.h"

namespace host {

// The library's module, in memory for as long as the object lives. Starting and exiting it is up
// to the owner.
class Module {
public:
    // Ends the process, in place of a block that no loaded module has.
    template <class Instance>
    static void unresolved(Instance* /*instance*/) {
        failUnresolved();
    }

    // Where calls of the block with that instance structure go.
    template <class Instance>
    static inline void (*block)(Instance*) = unresolved<Instance>;

    // Throws std::runtime_error with a line for the user.
    explicit Module(const std::filesystem::path& path);
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    ~Module();

    // The module's two entries.
    int32_t init(int32_t phase) { return init_(phase); }
    int32_t exit(int32_t phase) { return exit_(phase); }

private:
    using Entry = int32_t (*)(int32_t phase);

    struct Closer {
        void operator()(void* handle) const;
    };

    [[noreturn]] static void failUnresolved();
    Entry entry(const char* name) const;

    std::terminate_handler terminateHandler_ = std::get_terminate();
    std::unique_ptr<void, Closer> handle_;
    Entry init_;
    Entry exit_;
};

}  // namespace host
