#pragma once

#include <deque>
#include <iosfwd>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "host/os/CriticalSection.h"
#include "platform/DiagnosticService.h"
#include "platform/ServiceBase.h"

namespace host {

class Journal;

// What an event says. It compares as a whole:
//
//   EXPECT_EQ(events.back(), (EventRecord{Code::kChildExists, "Link", {"-", "Table", "Link"}}));
struct EventRecord {
    using Argument = std::variant<int32_t, uint32_t, double, std::string>;

    vorn::Status id = 0;
    std::string source = {};  // the registry's name, or else the name given
    std::vector<Argument> arguments = {};
    vorn::Status parentId = 0;

    // As in: error vnDATA_ERR_FILE_SYSTEM (0xC092C005) from Recorder: 20708, "Log.csv"
    std::string text() const;

    bool operator==(const EventRecord&) const = default;
};

std::ostream& operator<<(std::ostream& out, const EventRecord& event);

// The diagnostic service: it writes events to the journal and remembers the latest. For any thread.
class Diagnostics final : public vorn::ServiceBase<vorn::IDiagnosticService> {
public:
    static constexpr size_t kRemembered = 1024;

    explicit Diagnostics(Journal& journal) : ServiceBase(kName), journal_(journal) {}

    // The events remembered, oldest first: all, or those with one identifier.
    std::vector<EventRecord> events() const;
    std::vector<EventRecord> events(vorn::Status id) const;

    // Also counts those that are no longer remembered.
    size_t count(vorn::Status id) const;

    // Forgets the events and their counts.
    void clear();

    Tevik::Pointer<LogEvent> create(vorn::Status eventId,
                                    const Tevik::Pointer<vorn::IRegistry>& registry,
                                    const char* source) override;

    // Takes only what create() has made.
    void send(const Tevik::Pointer<LogEvent>& event) override;

private:
    Journal& journal_;
    mutable CriticalSection section_;
    std::deque<EventRecord> events_;
    std::map<vorn::Status, size_t> counts_;
    uint32_t lastRecordId_ = 0;
};

}  // namespace host
