#pragma once

namespace vorn::Internal {

// Stops the controller with a fatal error that names the library and the exception in flight.
[[noreturn]] void terminateLibHandler();

// Makes that the terminate handler until the library exits.
void installTerminateHandler();

}  // namespace vorn::Internal
