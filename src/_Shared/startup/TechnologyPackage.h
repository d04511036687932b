// The library's entry with the technology-package service, which may be missing.
#pragma once

#include "_Shared/startup/LibraryInfo.h"

namespace vorn::Internal {

// Has the package's version logged and the library listed. A library that the service does not
// take, or whose package is unknown, logs its details as a debug event instead.
void registerWithPackage(const VnLibraryInfo& info);

void unregisterFromPackage(const VnLibraryInfo& info);

}  // namespace vorn::Internal
