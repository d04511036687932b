#pragma once

#include "_Shared/components/Hot.h"
#include "engine/buffers/ShownEntries.h"
#include "engine/columns/PvCollection.h"
#include "model/IDataViewer.h"
#include "platform/Tasks.h"

namespace vorn::VnData {

// Reads the rows that the screens show, which are those of the record buffer but stay when they are
// saved. Values are as recorded; a screen converts them to its own units.
class DataViewer final : public IDataViewer {
public:
    DataViewer(const PvCollection& collection, const ShownEntries& buffer, KZ::Core::Mutex& mutex);

    Status value(const char* name, double& out) override;
    const IStatistics& statistics(const char* name, Status& status) override;
    bool row(uint32_t row, std::vector<Value>& out) override;
    Status column(uint32_t column, uint32_t firstRow, double* out, uint32_t count) override;
    Status column(uint32_t column, uint32_t firstRow, DataRecorderLimits::Status* out,
                  uint32_t count) override;
    Status column(uint32_t column, uint32_t firstRow, TextCell* out, uint32_t count) override;
    uint32_t rowCount(bool useTotal) override;
    VNDATA_HOT void setTotalSamples(uint32_t total) override { totalSamples_ = total; }
    void lock() override { mutex_.lock(); }
    void unlock() override { mutex_.unlock(); }

private:
    using Visitor = llvm::function_ref<void(const IProcessVariable& column, Value value)>;

    Status forEachRow_(uint32_t column, uint32_t firstRow, uint32_t count, Visitor visit);

    const PvCollection& collection_;
    const ShownEntries& buffer_;
    KZ::Core::Mutex& mutex_;
    std::string text_;
    uint32_t totalSamples_ = 0;
    const Statistics none_;
    const StatisticsView noStatistics_{none_};
    UnitConverter switchedOff_;
};

}  // namespace vorn::VnData
