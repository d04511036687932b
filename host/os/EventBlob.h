#pragma once

#include <cstdint>

#include "host/os/TextBuffer.h"

namespace host {

// Prints the arguments in an event's data, with commas between them, as far as they are sound.
void printArguments(const void* data, uint32_t size, uint32_t format, TextBuffer& out);

}  // namespace host
