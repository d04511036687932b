#include "blocks/TableAdapter.h"

#include <algorithm>

namespace vorn::VnData {
namespace {

constexpr uint32_t kRows = std::extent_v<decltype(VnDataTableType::Index)>;

}  // namespace

bool VnDataRecorderTableUIAdapter::onBeforeActive(bool disabling) {
    rowScroll_.setUp(setup().ValueListSize, setup().ValueListScrollWindow);
    return ScreenAdapter::onBeforeActive(disabling);
}

void VnDataRecorderTableUIAdapter::updateScrollList_(const Records& records, IDataViewer& viewer) {
    VnDataTableType& table = screen().Table;
    const PagingInputs inputs{table.PageUp, table.StepUp, table.PageDown, table.StepDown};
    rowScroll_.prepareCursor(inputs, setup().ValueListSize, setup().ValueListScrollWindow);
    if (scrollColumns_(records)) {
        refill_(records, viewer);
    }

    // The ranges go by all samples taken, but the window can only rest on rows that are still held.
    const uint32_t samples = viewer.rowCount(true);
    if (rowScroll_.update(samples, inputs)) {
        rowScroll_.update(viewer.rowCount(false), inputs);
        refill_(records, viewer);
    } else if (screen().AutoRefresh) {
        if (samples != lastShownRows_ || records.size() != lastShownColumns_) {
            refill_(records, viewer);
        }
        lastShownRows_ = samples;
        lastShownColumns_ = records.size();
    } else if (screen().Refresh) {
        rowScroll_.rewind();
        columnScroll_.rewind();
    } else {
        return;
    }
    updateRanges_();
    screen().Refresh = false;
}

void VnDataRecorderTableUIAdapter::onNoRecorder_() {
    resetTableView_();
    lastShownColumns_ = lastShownRows_ = 0;
}

void VnDataRecorderTableUIAdapter::updateScrollListOutbound_() {
    columnScroll_.showFromStart(screen().Table.RangeStartColumns, screen().Table.RangeEndColumns);
}

void VnDataRecorderTableUIAdapter::refill_(const Records& records, IDataViewer& viewer) {
    const uint32_t rows = rowScroll_.visibleLines(setup().ValueListSize, kRows);
    resetTableView_();
    viewer.column(0, rowScroll_.offset(), screen().Table.TimeStamp, rows);
    updateIndices_(viewer, rows);
    updatePvList_(screen().Table.PV, records, [&](VnDataTableUIPVItemType& item, uint32_t column) {
        updateValuesAndLimits_(item, viewer, column, rows);
    });
}

void VnDataRecorderTableUIAdapter::resetTableView_() {
    VnDataTableType& table = screen().Table;
    for (auto& timeStamp : table.TimeStamp) {
        timeStamp[0] = '\0';
    }
    std::ranges::fill(table.PV, VnDataTableUIPVItemType{});
    std::ranges::fill(table.Index, 0);
}

void VnDataRecorderTableUIAdapter::updateIndices_(IDataViewer& viewer, uint32_t rows) {
    const uint32_t held = viewer.rowCount(false);
    const uint32_t first = viewer.rowCount(true) - held + rowScroll_.offset();
    for (uint32_t row = 0; row < std::min(rows, held); ++row) {
        screen().Table.Index[row] = first + row;
    }
}

// The item's numbers may lie on any 4-byte boundary, so they are worked on in a copy.
void VnDataRecorderTableUIAdapter::updateValuesAndLimits_(VnDataTableUIPVItemType& item,
                                                          IDataViewer& viewer, uint32_t column,
                                                          uint32_t rows) {
    double values[kRows] = {};
    DataRecorderLimits::Status limits[kRows] = {};
    viewer.column(column, rowScroll_.offset(), values, rows);
    viewer.column(column, rowScroll_.offset(), limits, rows);
    convertUnits(values, kRows, unitConverter_);
    for (uint32_t row = 0; row < kRows; ++row) {
        item.Value[row] = values[row];
    }
    for (uint32_t row = 0; row < std::min<uint32_t>(setup().ValueListSize, kRows); ++row) {
        item.LimitMonitor[row] = static_cast<VnDataPVItemLimitEnum>(limits[row]);
    }
}

void VnDataRecorderTableUIAdapter::updateRanges_() {
    rowScroll_.showFromEnd(screen().Table.RangeStartRows, screen().Table.RangeEndRows);
}

}  // namespace vorn::VnData
