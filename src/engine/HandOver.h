#pragma once

#include "engine/buffers/IFifo.h"
#include "engine/columns/PvCollection.h"
#include "model/SystemInfo.h"
#include "storage/IStorageWriter.h"

namespace vorn::VnData {

// All that a start may replace while a save is running. The save keeps the set that it began with.
struct SaveSettings {
    LineFormat format;
    UnitSettings units;
    std::string header;
    std::string device;
};

// Takes the rows of the record buffer to a writer, in the background, while sampling goes on. It
// holds the critical section for a few kB at a time, and prints and writes outside it.
class HandOver {
public:
    HandOver(const PvCollection& collection, KZ::Core::Mutex& mutex, IMemInfo& memory)
        : collection_(collection), mutex_(mutex), memory_(memory) {}

    // Writes the rows that the buffer holds now. They leave it once they are written, unless
    // `keep`; after a failed write they stay, and the next run writes them with all that came
    // since. When memory runs short, it locks the buffer and writes no more than it has room for.
    Status run(IFifo<Value>& buffer, IStorageWriter& writer, const SaveSettings& settings,
               bool keep);

    // Gives the writer no rows, but the headings for those that it has already.
    void prepareHeadings(IStorageWriter& writer, const SaveSettings& settings,
                         bool describesColumns);

private:
    // Entries by their lasting numbers.
    struct Extent {
        uint64_t first;
        uint64_t end;
    };

    bool makeRoom_(uint32_t entries, uint32_t width);
    void planFirstRun_(uint32_t entries, uint32_t width);
    bool canSpare_(uint64_t bytes);
    UnitConverter* converterFor_(const SaveSettings& settings);
    void describe_(const ColumnList& columns, const SaveSettings& settings);
    void print_(const IFifo<Value>& buffer, Extent extent, const ColumnList& columns,
                const SaveSettings& settings, bool keep);

    const PvCollection& collection_;
    KZ::Core::Mutex& mutex_;
    IMemInfo& memory_;

    std::vector<Value> batch_;
    std::string text_;
    std::string descriptions_;

    bool isFirstRun_ = true;
    uint32_t reservedEntries_ = 0;
    uint32_t plannedRows_ = 0;
    uint64_t textBudget_ = 0;
};

}  // namespace vorn::VnData
