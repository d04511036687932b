// The 32-bit words that stand for services: the address where that fits, else a number that the
// process uses only once. None is 0, 1 or 2. For any thread.
#pragma once

#include "platform/Service.h"

namespace host {

// The same for a service until it is retired.
uint32_t handleOf(KZ::IAbstractService& service);

void retireHandle(const KZ::IAbstractService& service);

}  // namespace host
