#pragma once

#include <string>

#include "platform/Service.h"

namespace host {

// What a service says about itself: a line for each node and each "Key: value", indented by two
// blanks for every node around it.
std::string dumpOf(vorn::IService& service);

}  // namespace host
