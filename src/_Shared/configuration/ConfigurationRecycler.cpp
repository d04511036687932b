#include "_Shared/configuration/ConfigurationRecycler.h"

#include "_Shared/components/ChildRegistry.h"
#include "_Shared/components/WebHandlers.h"

namespace vorn::Internal {

void ConfigurationRecycler::setContext(IRegistry* registry, const char* instanceName,
                                       bool removeWebHandler) {
    registry_ = registry;
    instanceName_ = instanceName;
    removeWebHandler_ = removeWebHandler;
}

Status ConfigurationRecycler::execute() {
    removePellix_();
    if (registry_->remove() != 0) {
        return Code::kCallAgain;
    }
    tryRemoveFromParent(Tevik::Pointer<IRegistry>(registry_), registry_);
    return 0;
}

void ConfigurationRecycler::removePellix_() {
    if (removeWebHandler_ && !webHandlerDone_) {
        unregisterWebHandler(instanceName_.c_str(), registry_);
    }
    webHandlerDone_ = true;
}

}  // namespace vorn::Internal
