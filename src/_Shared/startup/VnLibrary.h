// The library's start and exit, as the module loader drives them.
#pragma once

#include "_Shared/startup/LibraryInfo.h"
#include "platform/ComService.h"

namespace vorn {

// The module loader's phases. Any other number starts nothing, and exits.
namespace Phase {
inline constexpr int32_t kRuntime = 0;   // installs the terminate handler
inline constexpr int32_t kServices = 1;  // makes the library known to the services
inline constexpr int32_t kIgnored = 2;   // neither starts nor exits
inline constexpr int32_t kAll = 0x8000;  // kRuntime and kServices
}  // namespace Phase

struct VnLibrary {
    using InitCallback = void (*)(IComService* com, IService* libraryService);
    using Readiness = bool (*)(IComService* com);

    // Does nothing in service mode. `name` must outlive the library; `readiness` is not asked.
    static Status init(int32_t phase, const char* name, InitCallback callback = nullptr,
                       Readiness readiness = nullptr);

    // Waits up to five seconds for `readiness`, and runs the exit list even if the library was
    // never started. It can be started again afterwards.
    static Status exit(int32_t phase, Readiness readiness = nullptr);

    // Introduces the library to the faceplate service, once for each start.
    static Status initFaceplate(int32_t phase, const char* library, const char* version);

    // Both answer the library service's new count, or -1 before the first start.
    static int32_t incrementReferenceCount();
    static int32_t decrementReferenceCount();

    // The owner of the services that the library registers; 0 before the first start.
    static uintptr_t getHandle();

    // Null unless the module has registered its tables.
    static const VnLibraryInfo* getInfo();
    static const char* getName();
};

namespace Internal {

// The tables of the first call are the ones that count.
void registerLibraryInfo(const StringArrayData* strings, const uint32_t* indices);

}  // namespace Internal
}  // namespace vorn
