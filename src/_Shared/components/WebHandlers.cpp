/*
 * Ties a block's handler to its instance name at the faceplate service and unties it again; both
 * functions return nothing, so a failure shows only in the log.
 */
#include "_Shared/components/WebHandlers.h"

#include "_Shared/services/Com.h"

namespace vorn::Internal {

void registerWebHandler(const char* instanceName, WebHandler handler, uintptr_t blockAddress,
                        Log::Source source) {
    const auto faceplates = vornCom::service<IFaceplateService>();
    if (!faceplates || handler == nullptr) {
        return;
    }
    const Status status = faceplates->registerHandler(instanceName, handler, blockAddress);
    if (status < 0) {
        Log::event(status, Code::kWebHandlerNotRegistered, source).send();
    }
}

void unregisterWebHandler(const char* instanceName, Log::Source source) {
    const auto faceplates = vornCom::service<IFaceplateService>();
    if (!faceplates) {
        return;
    }
    // The name alone picks the registration, so it must be the one that registerWebHandler was
    // given.
    const Status status = faceplates->unregisterHandler(instanceName);
    if (status < 0) {
        Log::event(status, Code::kWebHandlerNotRemoved, source).send();
    }
}

}  // namespace vorn::Internal
