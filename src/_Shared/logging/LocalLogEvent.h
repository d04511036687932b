#pragma once

#include "platform/DiagnosticService.h"
#include "platform/Logbooks.h"

namespace vorn {

// An event of a LocalLog. It carries its arguments within itself, as far as they fit, and its last
// release puts it back into the pool.
class LocalLogEvent final : public IDiagnosticService::LogEvent {
public:
    static constexpr uint32_t kTypeId = 0x4090F004;

    // From the pool, or new if that has none to give.
    static Tevik::Pointer<LogEvent> make(Status eventId, const char* source, uint32_t recordId);

    static void growPool(uint32_t count);
    static void drainPool();

    // Gives the event its record identifier.
    void writeTo(uint32_t logbook);

    void dispose() override {}
    bool isOfType(uint32_t typeId) const override { return typeId == kTypeId; }
    void getEventData(ISerializer& /*serializer*/) override {}

    Status attach(int32_t value) override { return evblobAddInt32(arguments_(), value); }
    Status attach(uint32_t value) override { return evblobAddUint32(arguments_(), value); }
    Status attach(double value) override { return evblobAddDouble(arguments_(), value); }
    Status attach(const char* text) override { return evblobAddString(arguments_(), text); }
    Status attachQuantity(double value, int32_t unit, const char* text) override {
        return evblobAddQuantity(arguments_(), value, unit, text);
    }

    void linkParent(const Tevik::Pointer<LogEvent>& parent) override { parent_ = parent; }
    Status eventId() const override { return eventId_; }
    const char* enteredBy() const override { return source_; }
    int32_t getText(char* buffer, uint32_t size, const char* language) const override;
    uint32_t recordId() const override { return recordId_; }
    Tevik::Pointer<LogEvent> parent() const override { return parent_; }

    void acquire() override { ++refCount_; }
    void release() override;

private:
    EventBlob* arguments_();
    uint32_t argumentSize_() const { return blob_ != nullptr ? evblobGetSize(blob_) : 0; }

    Tevik::Pointer<LogEvent> parent_;
    char source_[36] = "";
    alignas(uint32_t) char data_[200] = {};
    EventBlob* blob_ = nullptr;  // within data_, from the first argument on
    Status eventId_ = 0;
    uint32_t recordId_ = 0;  // 0 until written
    uint32_t refCount_ = 0;
};

}  // namespace vorn
