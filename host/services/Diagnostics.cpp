#include "host/services/Diagnostics.h"

#include <cstdio>
#include <mutex>
#include <ostream>

#include "host/os/Journal.h"
#include "host/os/StatusName.h"

namespace host {

using vorn::Status;
using LogEvent = vorn::IDiagnosticService::LogEvent;

namespace {

constexpr const char* kSeverityNames[] = {"success", "information", "warning", "error"};

template <class Number>
std::string printed(const char* format, Number number) {
    char text[32];
    snprintf(text, sizeof text, format, number);
    return text;
}

std::string statusText(Status status) {
    const std::string number = printed("0x%08X", static_cast<uint32_t>(status));
    const std::string name(statusName(status));
    return name.empty() ? number : name + " (" + number + ")";
}

struct ArgumentText {
    // A signed number with severity bits is a status, unless it is just a little below zero.
    std::string operator()(int32_t value) const {
        constexpr int32_t kLargestPlainNumber = 1 << 24;
        const bool plain = value >= -kLargestPlainNumber && value <= kLargestPlainNumber;
        return plain ? std::to_string(value) : statusText(value);
    }
    std::string operator()(uint32_t value) const { return std::to_string(value); }
    std::string operator()(double value) const { return printed("%.15g", value); }
    std::string operator()(const std::string& text) const {
        return text == "-" ? text : '"' + text + '"';
    }
};

class Event final : public LogEvent {
public:
    Event(Status id, const Tevik::Pointer<vorn::IRegistry>& sourceRegistry, const char* source) {
        registry = sourceRegistry;
        record_.id = id;
        if (registry) {
            record_.source = registry->getInstanceName();
        } else if (source != nullptr) {
            record_.source = source;
        }
    }

    const EventRecord& record() const { return record_; }
    void setRecordId(uint32_t id) { recordId_ = id; }

    void dispose() override { delete this; }
    bool isOfType(uint32_t typeId) const override {
        return typeId == vorn::IDiagnosticService::id_.hash;
    }
    void getEventData(vorn::ISerializer& /*serializer*/) override {}

    Status attach(int32_t value) override { return add(value); }
    Status attach(uint32_t value) override { return add(value); }
    Status attach(double value) override { return add(value); }
    Status attach(const char* text) override { return add(text != nullptr ? text : ""); }
    Status attachQuantity(double value, int32_t /*unit*/, const char* text) override {
        attach(value);
        return attach(text);
    }
    void linkParent(const Tevik::Pointer<LogEvent>& parent) override {
        parent_ = parent;
        record_.parentId = parent ? parent->eventId() : 0;
    }

    Status eventId() const override { return record_.id; }
    const char* enteredBy() const override { return record_.source.c_str(); }
    int32_t getText(char* buffer, uint32_t size, const char* /*language*/) const override {
        return snprintf(buffer, size, "%s", record_.text().c_str());
    }
    uint32_t recordId() const override { return recordId_; }
    Tevik::Pointer<LogEvent> parent() const override { return parent_; }

    void acquire() override { ++count_; }
    void release() override {
        if (--count_ == 0) {
            dispose();
        }
    }

private:
    template <class Value>
    Status add(Value value) {
        record_.arguments.emplace_back(value);
        return 0;
    }

    EventRecord record_;
    Tevik::Pointer<LogEvent> parent_;
    uint32_t recordId_ = 0;
    std::atomic<int32_t> count_ = 0;
};

}  // namespace

std::string EventRecord::text() const {
    std::string line = kSeverityNames[vorn::severityOf(id)] + (' ' + statusText(id));
    if (!source.empty()) {
        line += " from " + source;
    }
    const char* separator = ": ";
    for (const Argument& argument : arguments) {
        line += std::exchange(separator, ", ") + std::visit(ArgumentText(), argument);
    }
    if (parentId != 0) {
        line += "; caused by " + statusText(parentId);
    }
    return line;
}

std::ostream& operator<<(std::ostream& out, const EventRecord& event) {
    return out << event.text();
}

std::vector<EventRecord> Diagnostics::events() const {
    const std::scoped_lock guard(section_);
    return {events_.begin(), events_.end()};
}

std::vector<EventRecord> Diagnostics::events(Status id) const {
    std::vector<EventRecord> found = events();
    std::erase_if(found, [&](const EventRecord& event) { return event.id != id; });
    return found;
}

size_t Diagnostics::count(Status id) const {
    const std::scoped_lock guard(section_);
    const auto found = counts_.find(id);
    return found != counts_.end() ? found->second : 0;
}

void Diagnostics::clear() {
    const std::scoped_lock guard(section_);
    events_.clear();
    counts_.clear();
}

Tevik::Pointer<LogEvent> Diagnostics::create(Status eventId,
                                             const Tevik::Pointer<vorn::IRegistry>& registry,
                                             const char* source) {
    return Tevik::Pointer<LogEvent>(new Event(eventId, registry, source));
}

void Diagnostics::send(const Tevik::Pointer<LogEvent>& event) {
    if (!event) {
        return;
    }
    auto& sent = static_cast<Event&>(*event);
    EventRecord record = sent.record();
    journal_.write(record.text());

    const std::scoped_lock guard(section_);
    sent.setRecordId(++lastRecordId_);
    ++counts_[record.id];
    if (events_.size() == kRemembered) {
        events_.pop_front();
    }
    events_.push_back(std::move(record));
}

}  // namespace host
