#include "_Shared/startup/TechnologyPackage.h"

#include <llvm/ADT/SmallString.h>

#include "_Shared/logging/Log.h"
#include "_Shared/services/Com.h"
#include "_Shared/startup/ExitList.h"
#include "_Shared/strings/Strings.h"

namespace vorn::Internal {

namespace {

struct Package {
    llvm::StringRef name;
    Status versionEvent;
    const char* logbook;
};

constexpr Package kPackages[] = {
    {"vornServices", Code::kServicesVersion, "$vorn"},
    {"vorn", Code::kServicesVersion, "$vorn"},
    {"vornLegacy", Code::kLegacyVersion, "$vorn"},
    {"vornControl", Code::kControlVersion, "$control"},
};

const Package* findPackage(llvm::StringRef name) {
    for (const Package& package : kPackages) {
        if (package.name == name) {
            return &package;
        }
    }
    return nullptr;
}

struct HeldService {
    Tevik::Pointer<ITechnologyPackageService> service =
        serviceOf<ITechnologyPackageService>(vornCom::tryGet());
};

ITechnologyPackageService* tpService() {
    return ProcessWide<HeldService>::get().service.get();
}

void writeLibraryDetails(const VnLibraryInfo& info) {
    llvm::SmallString<256> text;
    stringAppendF(text, "<Version:%s>", info.version());
    for (uint32_t i = 0; i < info.propertyCount(); ++i) {
        stringAppendF(text, "<%s:%s>", info.property(i).name(), info.property(i).value());
    }
    Log::debug(info.name(), "%s", text.c_str());
}

}  // namespace

void registerWithPackage(const VnLibraryInfo& info) {
    const Package* package = findPackage(info.tpName());
    if (package == nullptr) {
        writeLibraryDetails(info);
    } else if (ITechnologyPackageService* service = tpService()) {
        service->writeVersion(info.tpName(), info.tpVersion(), package->versionEvent,
                              package->logbook);
        if (service->registerLibrary(info.tpName(), info.name(), info.version()) < 0) {
            writeLibraryDetails(info);
        }
    }
}

void unregisterFromPackage(const VnLibraryInfo& info) {
    if (ITechnologyPackageService* service = tpService()) {
        service->unregisterLibrary(info.name());
    }
}

}  // namespace vorn::Internal
