/*
 * Fills the statistics screen anew in every call that finds a recorder. The base class calls
 * updateScrollList_() with the viewer locked; it moves the window, clears the lines and has
 * updatePvList_() pass each visible PV to show_(). The ranges are written afterwards, outside the
 * lock.
 */
#include "blocks/StatisticsAdapter.h"

namespace vorn::VnData {

void VnDataStatisticsUIAdapter::updateScrollList_(const Records& records, IDataViewer& viewer) {
    scrollColumns_(records);
    // Lines beyond the last PV are not filled below, so they would keep an earlier PV's numbers.
    resetTableView_();
    updatePvList_(screen().Table.Data, records, [&](auto& item, uint32_t column) {
        Status ignored = 0;
        show_(viewer.statistics(records[column]->getName().c_str(), ignored), item);
    });
}

void VnDataStatisticsUIAdapter::updateScrollListOutbound_() {
    columnScroll_.showFromStart(screen().Table.RangeStart, screen().Table.RangeEnd);
}

void VnDataStatisticsUIAdapter::resetTableView_() {
    for (VnDataStatisticsUIPVItemType& item : screen().Table.Data) {
        item.Name[0] = item.Description[0] = item.Unit[0] = '\0';
        item.Minimum = item.Maximum = item.Mean = item.Range = item.StandardDeviation = 0;
    }
}

void VnDataStatisticsUIAdapter::show_(const IStatistics& statistics,
                                      VnDataStatisticsUIPVItemType& item) {
    // Relies on updatePvList_() having set the converter to this PV's unit.
    item.Minimum = unitConverter_.getDisplayValue(statistics.minimum());
    item.Maximum = unitConverter_.getDisplayValue(statistics.maximum());
    item.Mean = unitConverter_.getDisplayValue(statistics.mean());

    // These two are differences: a range of 10 °C is 18 °F, not 50.
    const double zero = unitConverter_.getDisplayValue(0);
    item.Range = unitConverter_.getDisplayValue(statistics.range()) - zero;
    item.StandardDeviation = unitConverter_.getDisplayValue(statistics.stdDev()) - zero;
}

}  // namespace vorn::VnData
