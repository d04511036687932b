#pragma once

#include <vector>

#include "model/values/Statistics.h"
#include "model/values/Value.h"
#include "platform/Status.h"

namespace vorn::VnData {

// The screens' window onto a recorder's latest rows; for the cyclic task. Row 0 is the oldest held.
// Column 0 is the time stamp, and a STRING counts as one column. Whatever is not there answers
// Code::kInvalidValue.
class IDataViewer {
public:
    using TextCell = char[51];

    virtual ~IDataViewer() = default;

    // The latest scaled value of the PV with that full name.
    virtual Status value(const char* name, double& out) = 0;
    virtual const IStatistics& statistics(const char* name, Status& status) = 0;

    // Appends all entries of a row.
    virtual bool row(uint32_t row, std::vector<Value>& out) = 0;

    // Fill `out` from `count` rows, at least one, for as long as there are any.
    virtual Status column(uint32_t column, uint32_t firstRow, double* out, uint32_t count) = 0;
    virtual Status column(uint32_t column, uint32_t firstRow, DataRecorderLimits::Status* out,
                          uint32_t count) = 0;
    virtual Status column(uint32_t column, uint32_t firstRow, TextCell* out, uint32_t count) = 0;

    // The rows held, or with `useTotal` all samples taken, if there were any.
    virtual uint32_t rowCount(bool useTotal) = 0;
    virtual void setTotalSamples(uint32_t total) = 0;

    // To be held while the viewer or the recorder's list of PVs is read: it keeps the background
    // from changing the columns.
    virtual void lock() = 0;
    virtual void unlock() = 0;
};

}  // namespace vorn::VnData
