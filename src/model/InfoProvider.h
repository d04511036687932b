#pragma once

#include <llvm/ADT/SmallString.h>

#include "platform/Registry.h"

namespace vorn::VnData {

// The identity of one recorder, for those of its parts that log.
struct InfoProvider {
    llvm::SmallString<32> name{"UnknownServiceName"};
    IRegistry* registry = nullptr;
};

}  // namespace vorn::VnData
