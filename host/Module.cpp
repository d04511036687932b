/*
 * Loads the library with dlopen and points the static block pointers at its functions, which is
 * how a control program's block calls reach it. Before and after a module's lifetime, and for a
 * block that the module lacks, the pointers lead to a function that aborts the process.
 */
#include "host/Module.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace host {

namespace {

void* open(const std::filesystem::path& path) {
    // An absolute path keeps dlopen from searching the library folders for a bare file name.
    // RTLD_NOW makes an unresolved function fail here and not in the middle of a cycle.
    void* handle = dlopen(std::filesystem::absolute(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        throw std::runtime_error(std::string("cannot load the module: ") + dlerror());
    }
    return handle;
}

template <class Instance>
void bind(void* handle, const char* name) {
    using Block = void (*)(Instance*);
    // A null handle would make dlsym search the whole program, so it is not asked then.
    const auto found = reinterpret_cast<Block>(handle != nullptr ? dlsym(handle, name) : nullptr);
    Module::block<Instance> = found != nullptr ? found : Module::unresolved<Instance>;
}

// A null handle unbinds them.
void bindBlocks(void* handle) {
    bind<struct VnDataRecorder>(handle, "VnDataRecorder");
    bind<struct VnDataRecorderConfig>(handle, "VnDataRecorderConfig");
    bind<struct VnDataRegPar>(handle, "VnDataRegPar");
    bind<struct VnDataRegParLimits>(handle, "VnDataRegParLimits");
    bind<struct VnDataTableUI>(handle, "VnDataTableUI");
    bind<struct VnDataStatisticsUI>(handle, "VnDataStatisticsUI");
}

}  // namespace

void Module::failUnresolved() {
    fputs("A block was called, but no module that has it is loaded.\n", stderr);
    std::abort();
}

Module::Module(const std::filesystem::path& path)
    : handle_(open(path)), init_(entry("lib_init")), exit_(entry("libraryExit")) {
    // Bound last, once both entries are found: if the constructor threw later, no destructor would
    // unbind the blocks.
    bindBlocks(handle_.get());
}

// The library sets a terminate handler that goes with its code.
Module::~Module() {
    // The handle closes after this body, so by then no block pointer leads into the module.
    bindBlocks(nullptr);
    std::set_terminate(terminateHandler_);
}

Module::Entry Module::entry(const char* name) const {
    void* found = dlsym(handle_.get(), name);
    if (found == nullptr) {
        throw std::runtime_error(std::string("the module has no entry ") + name);
    }
    return reinterpret_cast<Entry>(found);
}

void Module::Closer::operator()(void* handle) const {
    dlclose(handle);
}

}  // namespace host
