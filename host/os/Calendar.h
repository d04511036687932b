#pragma once

#include <cstdint>

#include "platform/Clocks.h"

namespace host {

DTStructure toCalendar(DATE_AND_TIME seconds, uint32_t microseconds = 0);

// 0 for a time that does not exist; the nearest end for one outside of 1970 to 2106.
DATE_AND_TIME fromCalendar(const DTStructure& time);

}  // namespace host
