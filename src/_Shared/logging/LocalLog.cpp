#include "_Shared/logging/LocalLog.h"

#include "_Shared/logging/LocalLogEvent.h"
#include "_Shared/startup/ExitList.h"

namespace vorn {

namespace {

struct SystemLogbook {
    uint32_t handle = eventLogHandleGet("$qylogsys");
};

}  // namespace

LocalLog::LocalLog(const char* logbookName, uint32_t poolSize) : logbookName_(logbookName) {
    // The pool comes with one event.
    LocalLogEvent::growPool(poolSize > 0 ? poolSize - 1 : 0);
}

LocalLog::~LocalLog() {
    LocalLogEvent::drainPool();
}

Tevik::Pointer<LocalLog::LogEvent> LocalLog::create(Status eventId,
                                                    const Tevik::Pointer<IRegistry>& registry,
                                                    const char* source) {
    const char* name = registry ? registry->getInstanceName() : source;
    return LocalLogEvent::make(eventId, name != nullptr ? name : "", 0);
}

Tevik::Pointer<LocalLog::LogEvent> LocalLog::createReference(uint32_t recordId) {
    return LocalLogEvent::make(0, "", recordId);
}

void LocalLog::send(const Tevik::Pointer<LogEvent>& event) {
    if (event && event->isOfType(LocalLogEvent::kTypeId) && event->recordId() == 0) {
        static_cast<LocalLogEvent&>(*event).writeTo(logbook_());
    }
}

uint32_t LocalLog::logbook_() {
    if (handle_ == 0) {
        handle_ = eventLogHandleGet(logbookName_);
    }
    const uint32_t handle = handle_;
    return handle != 0 ? handle : ProcessWide<SystemLogbook>::get().handle;
}

}  // namespace vorn
