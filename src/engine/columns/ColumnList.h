#pragma once

#include <llvm/ADT/DenseMap.h>
#include <llvm/ADT/DenseSet.h>
#include <llvm/ADT/STLFunctionalExtras.h>
#include <llvm/ADT/SmallVector.h>
#include <llvm/ADT/StringMap.h>

#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "_Shared/components/Hot.h"
#include "engine/columns/IProcessVariable.h"
#include "storage/CsvFormat.h"

namespace vorn::VnData {

// How rows are printed.
struct LineFormat {
    ValueFormat values;
    std::string separator;
};

// The columns of a recorder in the order of a row, with what makes them quick to sample and to
// find. The later pieces of a STRING are continuations; the other columns are the unique ones.
//
// A list that is in use does not change. A registration or a removal makes a new list, which shares
// the columns that stay, so a save can go on with the one that it began with.
class ColumnList {
public:
    using Column = std::shared_ptr<IProcessVariable>;

    // Columns are told apart by their names; two may read the same memory.
    void append(Column column, bool isContinuation);
    // Room for this many columns more: a registration of an array of thousands of elements
    // allocates its lists once, where growing them step by step allocated about twice the room
    // and touched it all.
    void reserve(size_t more);

    uint32_t size() const { return probes_.size(); }
    const std::vector<Column>& all() const { return columns_; }
    // What a sample touches of each column, and all that rating its last value does.
    const std::vector<Probe*>& probes() const { return probes_; }
    bool isContinuation(uint32_t position) const { return isContinuation_[position]; }

    // The positions and the records of the unique columns.
    const std::vector<uint32_t>& uniquePositions() const { return uniquePositions_; }
    const std::vector<const IPvRegisterable*>& records() const { return records_; }

    // The position of the first column with that full name, or size().
    uint32_t find(llvm::StringRef name) const;

    // For the column with that full name, or else the leaves of the PV registered under it; `set`
    // is told of each probe that has them now.
    void setLimits(double lower, double upper, llvm::StringRef name,
                   llvm::function_ref<void(Probe& probe)> set) const;

    // Differs, in all likelihood, between lists whose rows cannot be read alike. Never 0. It holds
    // the entries of a row, so that rows kept under it can be counted without their columns.
    uint32_t fingerprint() const;

    // The entries of a row of the list that gave the fingerprint; 0 if it does not tell.
    static uint32_t rowWidthOf(uint32_t fingerprint);

    // Reads all PVs into `row`, which has size() entries, and keeps the statistics.
    VNDATA_HOT void sample(std::span<Value> row, Counting counting) const;

    // Append CSV lines. Without a converter, values and units are as registered.
    void printDescriptions(llvm::StringRef separator, UnitConverter* converter,
                           std::string& text) const;
    void printRow(std::span<const Value> row, const LineFormat& format, UnitConverter* converter,
                  std::string& text) const;

    // The frame of a data line around `printCell`, which appends the text of a column's value.
    template <class PrintCell>
    void printLine(std::span<const Value> row, llvm::StringRef separator, std::string& text,
                   PrintCell printCell) const {
        for (uint32_t position = 0; position < size(); ++position) {
            printCell(*columns_[position], row[position]);
            if (position + 1 == size() || !isContinuation_[position + 1]) {
                std::copy(separator.begin(), separator.end(), std::back_inserter(text));
            }
        }
        text += Csv::kLineEnd;
    }

private:
    struct Range {
        uint32_t first;
        uint32_t end;
    };
    // The columns up to `end`: a long run of columns that read alike, or else a stretch of columns
    // that read each as its probe says.
    struct Run {
        bool isAlike;
        Reading reading;  // of a run of columns that read alike
        // How many of its columns have a probe that does not lie right after the one before,
        // where the processor would fetch it by itself.
        uint32_t apart;
        uint32_t end;
    };
    // Columns that read alike are sampled in a loop of their own once there are this many in a row.
    static constexpr uint32_t kLongRun = 8;

    void mixIntoHash_(llvm::StringRef bytes);
    void addToRuns_(Reading reading);
    uint32_t liesApart_(uint32_t position) const;
    template <Counting kCounting>
    [[gnu::always_inline]] inline void sample_(std::span<Value> row) const;
    template <class Encoding, Counting kCounting>
    [[gnu::noinline]] VNDATA_HOT void sampleAlike_(uint32_t first, uint32_t end, bool inOrder,
                                                   bool asksAhead, std::span<Value> row) const;
    void prefetchAhead_(uint32_t position) const;

    std::vector<Column> columns_;
    std::vector<Probe*> probes_;
    // In the order of a row. Most lists have few, which lie in the list itself.
    llvm::SmallVector<Run, 4> runs_;
    uint32_t alikeSince_ = 0;  // where the columns that read as the last one does begin
    std::vector<bool> isContinuation_;
    std::vector<uint32_t> continuations_;
    std::vector<uint32_t> uniquePositions_;
    std::vector<const IPvRegisterable*> records_;
    // Its keys are copies that lie close together, so that a search by name, which every limits
    // block makes in every cycle, need not visit the columns.
    llvm::StringMap<uint32_t> byName_;
    llvm::DenseMap<llvm::StringRef, Range> byBaseName_;
    uint32_t hash_ = 2166136261;  // FNV-1a
};

}  // namespace vorn::VnData
