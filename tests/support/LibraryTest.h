#pragma once

#include "_Shared/startup/ConfigInit.h"
#include "_Shared/startup/VnLibrary.h"
#include "tests/support/HostTest.h"

namespace test {

// Keeps the statically linked library started. It must go before its controller does.
class StartedLibrary {
public:
    StartedLibrary() { vorn::VnLibrary::init(vorn::Phase::kServices, "VnData", initialize); }
    StartedLibrary(const StartedLibrary&) = delete;
    StartedLibrary& operator=(const StartedLibrary&) = delete;
    ~StartedLibrary() { vorn::VnLibrary::exit(vorn::Phase::kServices); }

private:
    static void initialize(vorn::IComService* com, vorn::IService* /*libraryService*/) {
        vorn::VnData::ConfigInit::defineSelectorRules(com);
        vorn::VnData::ConfigInit::defineSecureProperties(com);
    }
};

// A stepped controller on which the library is started. It exits after the members of a derived
// fixture are gone.
class LibraryTest : public HostTest {
    StartedLibrary library_;
};

}  // namespace test
