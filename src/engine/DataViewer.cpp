/*
 * Answers the screens' questions about rows from a flat run of entries, in which a row takes one
 * entry for each column. The column() forms differ only in what they make of a value and share the
 * walk in forEachRow_(); value() is a column() of one row, the last. Nothing here takes the mutex,
 * so callers hold it through lock() and unlock(), from rowCount() to the read that relies on it.
 */
#include "engine/DataViewer.h"

#include "_Shared/strings/Strings.h"

namespace vorn::VnData {

DataViewer::DataViewer(const PvCollection& collection, const ShownEntries& buffer,
                       KZ::Core::Mutex& mutex)
    : collection_(collection), buffer_(buffer), mutex_(mutex) {
    text_.reserve(sizeof(TextCell));
}

Status DataViewer::value(const char* name, double& out) {
    const int32_t unique = collection_.fullToCombined(collection_.columns().find(name));
    // Without the check for rows, the number of the last row, 0 - 1, would wrap around.
    if (unique < 0 || rowCount(false) == 0) {
        return Code::kInvalidValue;
    }
    return column(unique, rowCount(false) - 1, &out, 1);
}

const IStatistics& DataViewer::statistics(const char* name, Status& status) {
    const uint32_t position = collection_.columns().find(name);
    if (position == collection_.count(false)) {
        status = Code::kInvalidValue;
        // A member, so that the reference stays valid as long as the viewer.
        return noStatistics_;
    }
    status = 0;
    return collection_.data()[position]->statistics();
}

bool DataViewer::row(uint32_t row, std::vector<Value>& out) {
    const uint32_t width = collection_.count(false);
    if (row >= rowCount(false)) {
        // Without columns there are no rows to miss, so any row number succeeds and adds nothing.
        return width == 0;
    }
    out.resize(out.size() + width);
    return buffer_.getEntries(std::span(out).last(width), row * width);
}

Status DataViewer::column(uint32_t column, uint32_t firstRow, double* out, uint32_t count) {
    return forEachRow_(column, firstRow, count, [&](const IProcessVariable& pv, Value value) {
        *out++ = pv.numericToDouble(value);
    });
}

Status DataViewer::column(uint32_t column, uint32_t firstRow, DataRecorderLimits::Status* out,
                          uint32_t count) {
    return forEachRow_(column, firstRow, count, [&](const IProcessVariable& pv, Value value) {
        *out++ = pv.limitStatus(value);
    });
}

Status DataViewer::column(uint32_t column, uint32_t firstRow, TextCell* out, uint32_t count) {
    return forEachRow_(column, firstRow, count, [&](const IProcessVariable& pv, Value value) {
        text_.clear();
        pv.appendToString(value, text_, switchedOff_);
        copyCString(*out++, text_.c_str(), sizeof(TextCell));
    });
}

uint32_t DataViewer::rowCount(bool useTotal) {
    if (useTotal && totalSamples_ != 0) {
        return totalSamples_;
    }
    const uint32_t width = collection_.count(false);
    // Counts whole rows only: 10 entries at 4 columns make 2.
    return width == 0 ? 0 : buffer_.count() / width;
}

Status DataViewer::forEachRow_(uint32_t column, uint32_t firstRow, uint32_t count, Visitor visit) {
    if (column >= collection_.count(true)) {
        return Code::kInvalidValue;
    }
    const uint32_t position = collection_.combinedToFull(column);
    const uint32_t width = collection_.count(false);
    const IProcessVariable& pv = *collection_.data()[position];

    // With 4 columns, position 1 and first row 2, this reads entries 9, 13, 17. In 64 bits, a
    // large row number cannot wrap around to an entry that exists.
    uint64_t index = uint64_t{firstRow} * width + position;
    // A count of 0 still reads one row, so the output needs room for one.
    for (uint32_t left = std::max(count, 1U); left > 0; --left, index += width) {
        Value value;
        if (index > UINT32_MAX || !buffer_.getEntry(value, index)) {
            return Code::kInvalidValue;
        }
        visit(pv, value);
    }
    return 0;
}

}  // namespace vorn::VnData
