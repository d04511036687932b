#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "host/os/CriticalSection.h"
#include "host/os/Journal.h"
#include "platform/Logbooks.h"

namespace host {

// The error log and the logbooks. Each keeps its latest entries, and all go to the journal. For any
// thread; writing does not allocate.
//
// An event's description is the name of its identifier followed by its arguments. An identifier
// that platform/Status.h does not name has none.
class Logbooks {
public:
    static constexpr std::array<std::string_view, 3> kNames = {"$qylogsys", "$vorn", "$control"};
    static constexpr std::string_view kSystem = kNames[0];
    static constexpr size_t kCapacity = 256;
    static constexpr size_t kTextSize = 256;

    struct Warning {
        uint16_t number;
        uint32_t information;
        std::string text;
    };

    struct Record {
        uint32_t id;
        int32_t eventId;
        uint32_t origin;
        std::string source;
        std::string arguments;  // as in "-5, 2.5, text"
    };

    explicit Logbooks(Journal& journal);

    // Oldest first.
    std::vector<Warning> warnings() const;
    std::vector<Record> records(std::string_view logbook = kSystem) const;

    // For the calls. `logbook` is an index of kNames; the answer is the record's identifier.
    void warn(uint16_t number, uint32_t information, const char* text);
    uint32_t write(size_t logbook, int32_t eventId, uint32_t origin, const char* source,
                   const char* arguments);

private:
    struct Entry {
        uint32_t id;
        int32_t code;     // a warning's number or a record's event
        uint32_t detail;  // a warning's information or a record's origin
        char source[64];
        char text[kTextSize];
    };

    class Ring {
    public:
        Ring() { entries_.reserve(kCapacity); }
        void push(const Entry& entry);
        std::vector<Entry> oldestFirst() const;

    private:
        std::vector<Entry> entries_;
        size_t oldest_ = 0;
    };

    uint32_t add(Ring& ring, int32_t code, uint32_t detail, const char* source, const char* text);
    std::vector<Entry> read(const Ring& ring) const;

    Journal& journal_;
    mutable CriticalSection section_;
    Ring errorLog_;
    std::array<Ring, kNames.size()> logbooks_;
    uint32_t lastId_ = 0;
};

}  // namespace host
