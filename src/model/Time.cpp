/*
 * Reads the local time through the platform's function block and prints it by a pattern, writing
 * no text unless the clock was read successfully.
 */
#include "model/Time.h"

#include "_Shared/time/TimePrinter.h"

namespace vorn::VnData {

Status Time::getDTTime(DTStructure* now) {
    if (now == nullptr) {
        return Code::kNullPointer;
    }
    // The clock call fills `now` through this pointer.
    GetTimeCall call{.time = now, .enable = true};
    DTStructureGetTime(&call);
    return fromOsStatus(call.status);
}

Status Time::getDTStringByPattern(const std::string& pattern, char* out, uint16_t size) {
    if (pattern.size() > size) {
        return Code::kInvalidValue;
    }
    DTStructure now{};
    const Status status = getDTTime(&now);
    if (status == 0) {
        TimePrinter(now).print(pattern.c_str(), out, size);
    }
    return status;
}

}  // namespace vorn::VnData
