#include "_Shared/startup/Terminate.h"

#include <cxxabi.h>

#include <cstdio>
#include <exception>
#include <typeinfo>

#include "_Shared/startup/ExitList.h"
#include "_Shared/startup/VnLibrary.h"
#include "platform/Logbooks.h"

namespace vorn::Internal {

namespace {

constexpr uint16_t kTerminated = 9130;
constexpr size_t kSizeWithException = 256;
constexpr size_t kSizeWithoutException = 100;

// The run time may be the controller's own, and must not be left pointing into an unloaded module.
class InstalledHandler {
public:
    ~InstalledHandler() {
        if (std::get_terminate() == terminateLibHandler) {
            std::set_terminate(previous_);
        }
    }

private:
    std::terminate_handler previous_ = std::set_terminate(terminateLibHandler);
};

}  // namespace

// Allocates nothing, since a lack of memory is the likeliest reason to be here.
void terminateLibHandler() {
    const std::type_info* exception = abi::__cxa_current_exception_type();
    char text[kSizeWithException];
    std::snprintf(
        text, sizeof text, "%s: %s", VnLibrary::getName(),
        exception != nullptr ? exception->name() : "Terminate called without active exception");
    if (exception == nullptr) {
        text[kSizeWithoutException - 1] = '\0';
    }
    ERRxfatal(kTerminated, 0, text);
}

void installTerminateHandler() {
    ProcessWide<InstalledHandler>::get();
}

}  // namespace vorn::Internal
