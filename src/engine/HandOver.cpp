/*
 * Turns recorded rows into text for a writer: run() fixes a range of entries, secures memory,
 * prints, writes, and only then removes the rows. Entries go by numbers that count on as old ones
 * leave, so the range means the same entries while sampling continues. The text, the batch and the
 * budgets are reused from run to run without a lock, so calls of run() and prepareHeadings() must
 * not overlap.
 */
#include "engine/HandOver.h"

#include <algorithm>
#include <mutex>

#include "engine/RuntimeCfg.h"

namespace vorn::VnData {
namespace {

// A copy of this size takes less time than a sample does.
constexpr uint32_t kBatchEntries = 256;

constexpr uint64_t kMemoryToLeave = 1500000;
constexpr uint64_t kSmallestBudget = 100000;

uint64_t withReserve(uint64_t bytes) {
    return bytes + bytes * 3 / 10;
}

}  // namespace

Status HandOver::run(IFifo<Value>& buffer, IStorageWriter& writer, const SaveSettings& settings,
                     bool keep) {
    std::unique_lock lock(mutex_);
    const auto columns = collection_.share();
    // Read under the same lock as the count, so that both belong to one moment. There must be at
    // least one column, since the entries are divided by the width below.
    const uint64_t first = buffer.departed();
    uint32_t entries = buffer.count();
    lock.unlock();

    if (!makeRoom_(entries, columns->size())) {
        const std::scoped_lock relock(mutex_);
        buffer.lock();
        // Whole rows only: 100 reserved entries at 8 columns let 96 go, and the rest stay in the
        // buffer. If the first run could reserve nothing, this is 0 and no rows go.
        entries = std::min(entries, reservedEntries_ - reservedEntries_ % columns->size());
    }

    const Extent extent{first, first + entries};
    describe_(*columns, settings);
    print_(buffer, extent, *columns, settings, keep);
    writer.prepare(text_, settings.header, descriptions_);
    const Status status = writer.write();
    textBudget_ = withReserve(text_.size());
    if (keep || status < 0) {
        return status;
    }

    // Sampling may have overwritten some of the rows meanwhile; those that took their place stay.
    lock.lock();
    // For a range from 1000 to 1200 and 1040 entries departed by now, 160 are removed. Popping all
    // 200 would take 40 newer ones.
    if (extent.end > buffer.departed()) {
        buffer.popAmmount(extent.end - buffer.departed());
    }
    return 0;
}

void HandOver::prepareHeadings(IStorageWriter& writer, const SaveSettings& settings,
                               bool describesColumns) {
    std::unique_lock lock(mutex_);
    const auto columns = collection_.share();
    lock.unlock();

    text_.clear();
    descriptions_.clear();
    if (describesColumns) {
        describe_(*columns, settings);
    }
    writer.prepare(text_, settings.header, descriptions_);
}

// Lets the text grow only while the controller keeps memory for its other work.
bool HandOver::makeRoom_(uint32_t entries, uint32_t width) {
    if (std::exchange(isFirstRun_, false)) {
        planFirstRun_(entries, width);
    }
    // The budget is the last text's size plus three tenths, so the text grows before it fills up,
    // not while printing.
    if (textBudget_ >= text_.capacity()) {
        const uint64_t wanted = withReserve(std::min<uint64_t>(textBudget_, TextEstimate::kBudget));
        if (!canSpare_(wanted + 1)) {
            return false;
        }
        text_.reserve(wanted);
    }
    // Reserves nothing, but checks the memory again once the rows reach the mark. After a first
    // run of 1000 rows the mark is 3000; a run of 3200 raises it to 6400.
    if (const uint32_t rows = entries / width; rows >= plannedRows_) {
        if (!canSpare_(uint64_t{2} * width * rows + 1)) {
            return false;
        }
        plannedRows_ = 2 * rows;
    }
    return true;
}

void HandOver::planFirstRun_(uint32_t entries, uint32_t width) {
    const uint32_t rows = entries / width;
    memory_.run();
    textBudget_ = std::clamp<uint64_t>(withReserve(rows * TextEstimate::bytesPerRow(width)),
                                       kSmallestBudget, TextEstimate::kBudget);
    // Comes after the clamp, so little free memory can push the budget below kSmallestBudget.
    textBudget_ = std::min<uint64_t>(textBudget_, memory_.dram() / 3);
    if (canSpare_(std::max(textBudget_, uint64_t{3} * width * rows))) {
        text_.reserve(textBudget_);
        plannedRows_ = 3 * rows;
        reservedEntries_ = entries;
    }
}

bool HandOver::canSpare_(uint64_t bytes) {
    memory_.run();
    return memory_.dram() >= bytes + kMemoryToLeave;
}

// The converter arrives with the display service, which may come while a save runs.
UnitConverter* HandOver::converterFor_(const SaveSettings& settings) {
    std::unique_lock lock(mutex_);
    UnitConverter* converter = collection_.unitConverter();
    lock.unlock();
    if (converter != nullptr) {
        converter->use(settings.units);
    }
    return converter;
}

void HandOver::describe_(const ColumnList& columns, const SaveSettings& settings) {
    descriptions_.clear();
    columns.printDescriptions(settings.format.separator, converterFor_(settings), descriptions_);
}

void HandOver::print_(const IFifo<Value>& buffer, Extent extent, const ColumnList& columns,
                      const SaveSettings& settings, bool keep) {
    UnitConverter* converter = converterFor_(settings);
    const uint32_t width = columns.size();
    // 10 columns give 25 rows a batch; more than 256 columns still give one, or the loop would
    // never advance.
    const uint64_t rowsPerBatch = std::max(kBatchEntries / width, 1U);
    batch_.resize(rowsPerBatch * width);
    text_.clear();

    for (uint64_t next = extent.first; next + width <= extent.end;) {
        std::unique_lock lock(mutex_);
        if (buffer.departed() > next) {
            // Overtaken by sampling. A save keeps all that it has got; an export has no gaps.
            next = buffer.departed();
            // If 1100 entries have departed when 1050 is next, a save keeps the text up to 1050
            // and goes on at 1100, while an export starts again there. Entries must leave in whole
            // rows, or the columns would shift.
            text_.resize(keep ? 0 : text_.size());
            if (next + width > extent.end) {
                return;
            }
        }
        const uint64_t rowCount = std::min(rowsPerBatch, (extent.end - next) / width);
        auto rows = std::span(batch_).first(rowCount * width);
        // The place counts from the oldest entry, so it holds only under the lock that departed()
        // was read in.
        buffer.getEntries(rows, next - buffer.departed());
        lock.unlock();

        // Moves on by the full batch first, since the loop uses up the span.
        for (next += rows.size(); !rows.empty(); rows = rows.subspan(width)) {
            columns.printRow(rows.first(width), settings.format, converter, text_);
        }
    }
}

}  // namespace vorn::VnData
