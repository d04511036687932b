#include "_Shared/logging/LocalLogEvent.h"

#include "_Shared/logging/PopQueue.h"
#include "_Shared/startup/ExitList.h"
#include "_Shared/strings/Strings.h"

namespace vorn {

namespace {

// Owns the events that are not in use.
struct EventPool : PopQueue {
    EventPool() : PopQueue(*new LocalLogEvent) {}
    ~EventPool() {
        while (BaseNode* node = dispose()) {
            delete static_cast<LocalLogEvent*>(node);
        }
    }
};

PopQueue& getEventPool() {
    return ProcessWide<EventPool>::get();
}

}  // namespace

Tevik::Pointer<IDiagnosticService::LogEvent> LocalLogEvent::make(Status eventId, const char* source,
                                                                 uint32_t recordId) {
    BaseNode* pooled = getEventPool().pop();
    auto* event = pooled != nullptr ? static_cast<LocalLogEvent*>(pooled) : new LocalLogEvent;
    event->eventId_ = eventId;
    event->recordId_ = recordId;
    copyCString(event->source_, source, sizeof event->source_);
    return Tevik::Pointer<LogEvent>(event);
}

void LocalLogEvent::growPool(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        getEventPool().push(*new LocalLogEvent);
    }
}

void LocalLogEvent::drainPool() {
    if (PopQueue* pool = ProcessWide<EventPool>::peek()) {
        while (BaseNode* node = pool->pop()) {
            delete static_cast<LocalLogEvent*>(node);
        }
    }
}

void LocalLogEvent::writeTo(uint32_t logbook) {
    eventLogWrite(logbook, eventId_, parent_ ? parent_->recordId() : 0, 0, Os::kEventBlobFormat,
                  argumentSize_(), data_, source_, &recordId_);
}

int32_t LocalLogEvent::getText(char* buffer, uint32_t size, const char* language) const {
    const uint32_t provider = evdescInitializeProvider(0);
    const int32_t length = evdescGetFromEventId(provider, buffer, size, eventId_, language, data_,
                                                argumentSize_(), Os::kEventBlobFormat);
    evdescDeInitializeProvider(provider);
    if (length >= 0) {
        return length;
    }
    return static_cast<int32_t>(copyCString(buffer, "Text not found", size) - buffer);
}

void LocalLogEvent::release() {
    if (--refCount_ == 0) {
        parent_ = nullptr;
        blob_ = nullptr;
        getEventPool().push(*this);
    }
}

EventBlob* LocalLogEvent::arguments_() {
    if (blob_ == nullptr) {
        blob_ = evblobCreateToBuffer(data_, sizeof data_, Os::kEventBlobFormat);
    }
    return blob_;
}

}  // namespace vorn
