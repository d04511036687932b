/*
 * Keeps a row's columns in a shared ColumnList, through which it samples them and prints them as
 * text. Adding extends the present list, whereas replacing and removing build a new one from the
 * same column objects and swap it in at the end. The remaining methods translate between positions
 * in the full row and positions that count a STRING in several pieces once.
 */
#include "engine/columns/PvCollection.h"

#include <llvm/ADT/Hashing.h>

#include <algorithm>

namespace vorn::VnData {
namespace {

// Whether `name` is one of `names`, or a member or an element of one.
bool isAtOrBelow(llvm::StringRef name, const llvm::DenseSet<llvm::StringRef>& names) {
    // For "a.b[3]" this tries "a", "a.b" and then the whole name, where the search finds no
    // further separator and the loop ends. Cutting only at separators keeps "ab" from matching
    // "a".
    for (size_t end = 0; end < name.size();) {
        end = name.find_first_of(".[", end + 1);
        if (names.contains(name.take_front(end))) {
            return true;
        }
    }
    return false;
}

}  // namespace

PvCollection::PvCollection(const std::string& /*decimalMark*/, std::string columnSeparator)
    : list_(std::make_shared<ColumnList>()), separator_(std::move(columnSeparator)) {}

PvCollection::PvCollection(const ColumnList& columns)
    : list_(std::make_shared<ColumnList>(columns)) {}

Status PvCollection::add(Column column) {
    list_->append(std::move(column), isContinuing_);
    return 0;
}

void PvCollection::replace(Column column, uint32_t index) {
    // An empty column is turned away here because rebuild_() would take it for a removal.
    if (column) {
        rebuild_([&](uint32_t position) { return position == index ? column : data()[position]; });
    }
}

Status PvCollection::remove(const IProcessVariable& key) {
    removeAll({key.getName()});
    return 0;
}

// The time stamp has no name, so it stays.
void PvCollection::removeAll(const llvm::DenseSet<llvm::StringRef>& names) {
    rebuild_([&](uint32_t position) {
        const Column& column = data()[position];
        return isAtOrBelow(column->getName(), names) ? nullptr : column;
    });
}

void PvCollection::getCurrentNumericValues(std::vector<Value>& values, bool& limitFlag,
                                           bool statisticsOnChangeOnly) {
    // The new row goes behind whatever `values` already holds, so the span covers only the last
    // size() entries.
    values.resize(values.size() + list_->size());
    list_->sample(std::span(values).last(list_->size()),
                  statisticsOnChangeOnly ? Counting::Changed : Counting::Every);
    // Sampling comes first, as the status rates the last value read. The flag is only ever raised
    // here; clearing it is up to the caller.
    limitFlag = limitFlag || std::ranges::any_of(data(), [](const Column& column) {
                    return column->limitStatus() != DataRecorderLimits::Status::Within;
                });
}

void PvCollection::formatValues(const std::vector<std::vector<Value>>& rows, std::string& text) {
    UnitConverter switchedOff;
    UnitConverter& converter = converter_ != nullptr ? *converter_ : switchedOff;
    text.clear();
    for (const std::vector<Value>& row : rows) {
        list_->printLine(row, separator_, text, [&](const IProcessVariable& column, Value value) {
            // The converter is shared by all cells, so it is pointed at the column's name before
            // each value is converted.
            converter.unitId = column.getName().c_str();
            column.appendToString(value, text, converter);
        });
    }
}

void PvCollection::createDescriptionsHeader(std::string& text) {
    text.clear();
    list_->printDescriptions(separator_, converter_, text);
}

void PvCollection::reconfigure(const std::string& /*decimalMark*/,
                               const std::string& columnSeparator,
                               const std::string& timeStampPattern) {
    separator_ = columnSeparator;
    // Only the first column receives the pattern, so the time stamp has to be at the front.
    if (!data().empty()) {
        data().front()->setTimeStampPattern(timeStampPattern);
    }
}

bool PvCollection::isCombined(uint32_t index) const {
    return index < list_->size() && list_->isContinuation(index);
}

uint32_t PvCollection::combinedToFull(uint32_t uniqueIndex) const {
    // An index out of range gives 0, which is also the answer for the first column.
    return uniqueIndex < count(true) ? list_->uniquePositions()[uniqueIndex] : 0;
}

int32_t PvCollection::fullToCombined(uint32_t column) const {
    const std::vector<uint32_t>& positions = list_->uniquePositions();
    // Positions are appended in ascending order, which the binary search relies on. With a time
    // stamp, a STRING in 3 pieces and a number, they are 0, 1 and 4: column 4 gives 2, and column
    // 2, a later piece, gives -1.
    const auto found = std::ranges::lower_bound(positions, column);
    return found != positions.end() && *found == column
               ? static_cast<int32_t>(found - positions.begin())
               : -1;
}

// Makes the list anew, without the positions for which there is no column.
void PvCollection::rebuild_(llvm::function_ref<Column(uint32_t position)> columnFor) {
    // The old list stays in place until the loop is done, because `columnFor` reads from it
    // through data().
    auto rebuilt = std::make_shared<ColumnList>();
    for (uint32_t position = 0; position < list_->size(); ++position) {
        if (Column column = columnFor(position)) {
            rebuilt->append(std::move(column), list_->isContinuation(position));
        }
    }
    list_ = std::move(rebuilt);
}

}  // namespace vorn::VnData
