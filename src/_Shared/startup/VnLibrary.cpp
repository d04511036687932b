#include "_Shared/startup/VnLibrary.h"

#include <optional>

#include "_Shared/logging/Log.h"
#include "_Shared/services/Com.h"
#include "_Shared/startup/ExitList.h"
#include "_Shared/startup/LibraryService.h"
#include "_Shared/startup/TechnologyPackage.h"
#include "_Shared/startup/Terminate.h"
#include "platform/Clocks.h"
#include "platform/FaceplateService.h"
#include "platform/Tasks.h"

namespace vorn {

namespace Internal {

namespace {

constexpr uint32_t kReadinessTimeoutUs = 5'000'000;

// The library's record of itself. It lasts from load to unload, across exits and restarts.
struct VnLibraryImpl {
    std::optional<LibraryServiceImpl> service;
    bool faceplateInitDone = false;
    const VnLibraryInfo* info = nullptr;
    const char* name = nullptr;
};

VnLibraryImpl& librarySingleton() {
    static VnLibraryImpl library;
    return library;
}

void startServices(VnLibraryImpl& library, VnLibrary::InitCallback callback) {
    if (library.info != nullptr) {
        registerWithPackage(*library.info);
    }
    // The service of an earlier start serves again if someone still refers to it.
    if (!library.service || library.service->remove() <= 0) {
        library.service.emplace(library.name, library.info, nullptr);
    }
    if (IComService* com = vornCom::tryGet()) {
        com->registerService(Tevik::Pointer<IService>(&*library.service), 0);
        if (callback != nullptr) {
            callback(com, &*library.service);
        }
    }
}

void awaitReadiness(VnLibrary::Readiness readiness, IComService* com) {
    const uint32_t start = RtkReadUsecCounter();
    while (!readiness(com) && RtkReadUsecCounter() - start <= kReadinessTimeoutUs) {
    }
}

}  // namespace

void registerLibraryInfo(const StringArrayData* strings, const uint32_t* indices) {
    static const VnLibraryInfo info(strings, indices);
    librarySingleton().info = &info;
}

}  // namespace Internal

using Internal::librarySingleton;

Status VnLibrary::init(int32_t phase, const char* name, InitCallback callback,
                       Readiness /*readiness*/) {
    if (name == nullptr) {
        return Code::kBadArgument;
    }
    if (IsServiceMode()) {
        return 0;
    }
    librarySingleton().name = name;
    if (phase == Phase::kRuntime || phase == Phase::kAll) {
        Internal::installTerminateHandler();
    }
    if (phase == Phase::kServices || phase == Phase::kAll) {
        Internal::startServices(librarySingleton(), callback);
    }
    return 0;
}

Status VnLibrary::exit(int32_t phase, Readiness readiness) {
    if (phase == Phase::kIgnored) {
        return 0;
    }
    Internal::VnLibraryImpl& library = librarySingleton();
    IComService* com = vornCom::tryGetSafe();
    if (readiness != nullptr) {
        Internal::awaitReadiness(readiness, com);
    }
    if (com != nullptr && library.info != nullptr) {
        Internal::unregisterFromPackage(*library.info);
    }
    vorn_finalize();
    if (com != nullptr && library.service) {
        com->unregisterService(Tevik::Pointer<IService>(&*library.service));
    }
    library.faceplateInitDone = false;
    return 0;
}

Status VnLibrary::initFaceplate(int32_t phase, const char* library, const char* version) {
    if (library == nullptr || version == nullptr) {
        return Code::kBadArgument;
    }
    bool& done = librarySingleton().faceplateInitDone;
    if (done || (phase != Phase::kRuntime && phase != Phase::kServices && phase != Phase::kAll)) {
        return 0;
    }
    IComService* com = vornCom::tryGet();
    if (com == nullptr) {
        return Code::kNoComService;
    }
    if (const auto faceplates = serviceOf<IFaceplateService>(com)) {
        if (const Status status = faceplates->init(library, version); status < 0) {
            Log::event(status, Code::kFaceplateInitFailed, getName()).send();
        }
        done = true;
    }
    return 0;
}

int32_t VnLibrary::incrementReferenceCount() {
    auto& service = librarySingleton().service;
    return service ? service->acquire() : -1;
}

int32_t VnLibrary::decrementReferenceCount() {
    auto& service = librarySingleton().service;
    return service ? service->release() : -1;
}

uintptr_t VnLibrary::getHandle() {
    auto& service = librarySingleton().service;
    return service ? reinterpret_cast<uintptr_t>(&*service) : 0;
}

const VnLibraryInfo* VnLibrary::getInfo() {
    return librarySingleton().info;
}

const char* VnLibrary::getName() {
    const Internal::VnLibraryImpl& library = librarySingleton();
    if (library.name != nullptr) {
        return library.name;
    }
    return library.info != nullptr ? library.info->name() : "vorn.Library";
}

}  // namespace vorn
