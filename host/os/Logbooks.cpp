/*
 * Keeps the latest warnings and events in rings of fixed capacity and repeats each one as a line
 * in the journal. Writers format the journal line first, then go through add, which numbers the
 * entry and pushes it under the lock. Readers copy a whole ring under the same lock and convert
 * the copy afterwards. All rings share one counter, so identifiers are unique across the logs
 * until it wraps.
 */
#include "host/os/Logbooks.h"

#include <algorithm>
#include <mutex>

#include "host/os/StatusName.h"
#include "host/os/TextBuffer.h"

namespace host {

Logbooks::Logbooks(Journal& journal) : journal_(journal) {}

std::vector<Logbooks::Warning> Logbooks::warnings() const {
    std::vector<Warning> warnings;
    for (const Entry& entry : read(errorLog_)) {
        warnings.push_back({static_cast<uint16_t>(entry.code), entry.detail, entry.text});
    }
    return warnings;
}

std::vector<Logbooks::Record> Logbooks::records(std::string_view logbook) const {
    // An unknown name gives the index kNames.size(), for which at() throws std::out_of_range.
    const size_t index = std::ranges::find(kNames, logbook) - kNames.begin();
    std::vector<Record> records;
    for (const Entry& entry : read(logbooks_.at(index))) {
        records.push_back({entry.id, entry.code, entry.detail, entry.source, entry.text});
    }
    return records;
}

void Logbooks::warn(uint16_t number, uint32_t information, const char* text) {
    add(errorLog_, number, information, "", text);

    char line[Journal::kLineLength];
    TextBuffer out(line);
    out.add("warning ").number(number).add(" (").number(information).add("): ").add(text);
    journal_.write(out.view());
}

// The index must be below kNames.size(); neither kNames nor logbooks_ is checked here.
uint32_t Logbooks::write(size_t logbook, int32_t eventId, uint32_t origin, const char* source,
                         const char* arguments) {
    char line[Journal::kLineLength];
    TextBuffer out(line);
    out.add(kNames[logbook]).add(" 0x").padded(eventId, 8, 16);
    for (const std::string_view field : {statusName(eventId), {source}, {arguments}}) {
        // Empty fields are left out together with their space, so an event without a name or
        // source leaves no gap.
        if (!field.empty()) {
            out.add(" ").add(field);
        }
    }
    journal_.write(out.view());
    return add(logbooks_[logbook], eventId, origin, source, arguments);
}

uint32_t Logbooks::add(Ring& ring, int32_t code, uint32_t detail, const char* source,
                       const char* text) {
    // The texts are copied before the lock is taken, which keeps the locked part down to numbering
    // and pushing.
    Entry entry{.id = 0, .code = code, .detail = detail, .source = {}, .text = {}};
    TextBuffer{entry.source}.add(source);
    TextBuffer{entry.text}.add(text);
    const std::scoped_lock lock(section_);
    // Identifiers run from 1 to UINT32_MAX and then start at 1 again, so 0 is never given out.
    entry.id = lastId_ = lastId_ % UINT32_MAX + 1;
    ring.push(entry);
    return entry.id;
}

std::vector<Logbooks::Entry> Logbooks::read(const Ring& ring) const {
    const std::scoped_lock lock(section_);
    return ring.oldestFirst();
}

void Logbooks::Ring::push(const Entry& entry) {
    // The constructor has reserved kCapacity entries, so push_back does not allocate. Once the
    // ring is full, the oldest entry is overwritten: the 257th push lands in slot 0 and makes slot
    // 1 the oldest.
    if (entries_.size() < kCapacity) {
        entries_.push_back(entry);
    } else {
        entries_[oldest_] = entry;
        oldest_ = (oldest_ + 1) % kCapacity;
    }
}

std::vector<Logbooks::Entry> Logbooks::Ring::oldestFirst() const {
    std::vector<Entry> entries(entries_.size());
    // Until the ring is full, oldest_ is 0 and this is a plain copy.
    std::ranges::rotate_copy(entries_, entries_.begin() + oldest_, entries.begin());
    return entries;
}

}  // namespace host
