#include "_Shared/components/ComponentRecycler.h"

#include "_Shared/components/ChildRegistry.h"
#include "_Shared/components/WebHandlers.h"
#include "_Shared/services/Com.h"
#include "platform/Tasks.h"

namespace vorn::Internal {

Status ComponentRecycler::execute() {
    if (!detached_) {
        if (!component_.onBeforeShutdown()) {
            return Code::kCallAgain;
        }
        detached_ = true;
        registry_->removeServiceCallback(listener_);
        flushIdle();
        removeFaceplateConnection_();
    }
    if (ComponentType::occupiesRegistry(type_) && registry_->remove() != 0) {
        return Code::kCallAgain;
    }
    if (type_ == ComponentType::Child) {
        tryRemoveFromParent(Tevik::Pointer(registry_));
    }
    return 0;
}

void ComponentRecycler::removeFaceplateConnection_() {
    if (hasWebHandler_) {
        unregisterWebHandler(instanceName_.c_str(), registry_);
    }
}

void flushIdle() {
    IComService* com = vornCom::get();
    if (com == nullptr || TcIsCyclicContext(0)) {
        return;
    }
    if (const auto events = serviceOf<IEventService>(com)) {
        events->processEvents();
    }
    com->processIdle();
}

}  // namespace vorn::Internal
