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
    bool isStale = scrollColumns_(records) || isNewScreen();

    // The window can only rest on rows that are still held, so they are what its ranges measure.
    // Whether there is something new to show goes by all samples taken, which a full buffer shows.
    const uint32_t samples = viewer.rowCount(true);
    if (rowScroll_.update(viewer.rowCount(false), inputs)) {
        isStale = true;
    } else if (screen().AutoRefresh) {
        isStale = isStale || samples != lastShownRows_ || records.size() != lastShownColumns_;
        lastShownRows_ = samples;
        lastShownColumns_ = records.size();
    } else if (screen().Refresh) {
        rowScroll_.rewind();
        columnScroll_.rewind();
    } else if (!isStale) {
        return;
    }
    if (isStale) {
        refill_(records, viewer);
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
    // The viewer reads one row when asked for none.
    if (rows > 0) {
        viewer.column(0, rowScroll_.offset(), screen().Table.TimeStamp, rows);
        updateIndices_(viewer, rows);
    }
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

// The item's numbers may lie on any 4-byte boundary, so they are worked on in a copy. Without rows
// the item stays as cleared.
void VnDataRecorderTableUIAdapter::updateValuesAndLimits_(VnDataTableUIPVItemType& item,
                                                          IDataViewer& viewer, uint32_t column,
                                                          uint32_t rows) {
    if (rows == 0) {
        return;
    }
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

// An empty list is shown as wholly in view.
void VnDataRecorderTableUIAdapter::updateRanges_() {
    REAL& start = screen().Table.RangeStartRows;
    REAL& end = screen().Table.RangeEndRows;
    rowScroll_.showFromStart(start, end);
    if (end < start) {
        std::swap(start, end);
    }
}

}  // namespace vorn::VnData
