// The module's two entries for the loader, and what it says about itself.
#include "VnData.h"
#include "_Shared/startup/ConfigInit.h"
#include "_Shared/startup/VnLibrary.h"

namespace vorn::Library {

namespace {

// clang-format off
constexpr Internal::StringArray LIBRARY_INFO_STRING_DATA(
    "vornServices", VNDATA_PACKAGE_VERSION,
    "VnData",       VNDATA_VERSION,
    "Shared",       "shared-" VNDATA_VERSION,
    "Library",      "vndata-" VNDATA_VERSION);

constexpr uint32_t LIBRARY_INFO_DATA[] = {
    VnLibraryInfo::kRevision,
    0, 1,  // the package's name and version, as indices of the texts
    2, 3,  // the library's
    2, 9,  // two properties, from word 9 on
    0, 0,
    4, 5,  // a property's name and value
    6, 7,
    0,
};
// clang-format on

[[gnu::constructor]] void registerInfo() {
    Internal::registerLibraryInfo(LIBRARY_INFO_STRING_DATA.entries, LIBRARY_INFO_DATA);
}

void initialize(IComService* com, IService* /*libraryService*/) {
    VnData::ConfigInit::defineSelectorRules(com);
    VnData::ConfigInit::defineSecureProperties(com);
}

}  // namespace
}  // namespace vorn::Library

int32_t lib_init(int32_t phase) {
    vorn::VnLibrary::init(phase, "VnData", vorn::Library::initialize);
    return 0;
}

int32_t libraryExit(int32_t phase) {
    vorn::VnLibrary::exit(phase);
    return 0;
}
