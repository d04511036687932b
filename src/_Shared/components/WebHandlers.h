// A block's connection to the faceplate service, made and undone in the background. A block works
// without it: a refusal is only logged, under `source`, and a missing service passed over.
#pragma once

#include "_Shared/logging/Log.h"
#include "platform/FaceplateService.h"

namespace vorn::Internal {

// Does nothing when `handler` is null.
void registerWebHandler(const char* instanceName, WebHandler handler, uintptr_t blockAddress,
                        Log::Source source);

void unregisterWebHandler(const char* instanceName, Log::Source source);

}  // namespace vorn::Internal
