#pragma once

#include <string>

#include "_Shared/components/Hot.h"
#include "platform/Clocks.h"

namespace vorn::VnData {

// The local date and time.
struct Time {
    VNDATA_HOT static Status getDTTime(DTStructure* now);

    // Prints it into `size` bytes; Code::kInvalidValue for a pattern longer than that.
    static Status getDTStringByPattern(const std::string& pattern, char* out, uint16_t size);
};

}  // namespace vorn::VnData
