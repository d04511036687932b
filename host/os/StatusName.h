#pragma once

#include <string_view>

#include "platform/Status.h"
#include "platform/TypeDescriptions.h"

namespace host {

// The name of a status, as in "OutOfMemory" or "vnDATA_ERR_FILE_SYSTEM"; empty if it has none.
constexpr std::string_view statusName(vorn::Status status) {
    if (const char* name = vorn::Iec::nameOf(static_cast<VnDataErrorEnum>(status))) {
        return name;
    }
    switch (status) {
#define HOST_NAME_CODE(name, value) \
    case vorn::Code::k##name:       \
        return #name;
        VORN_STATUS_CODES(HOST_NAME_CODE)
#undef HOST_NAME_CODE
        default:
            return {};
    }
}

}  // namespace host
