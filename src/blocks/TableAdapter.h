/*
 * Shows recorded rows as a table that scrolls both ways, with a row window beside the inherited
 * column window. The counts of the last automatic refresh tell whether samples or columns have
 * come since.
 */
#pragma once

#include "blocks/Faceplates.h"
#include "blocks/ScreenAdapter.h"

namespace vorn::VnData {

// The component behind VnDataTableUI. It fills the table only when there is something new to show.
class VnDataRecorderTableUIAdapter final : public ScreenAdapter<struct VnDataTableUI> {
public:
    const char* componentName() const override { return "VnDataRecorderTableUIAdapter"; }
    bool onBeforeActive(bool disabling) override;
    WebHandler webHandler() override { return webServiceFBVnDataTableUI; }

private:
    void updateScrollList_(const Records& records, IDataViewer& viewer) override;
    void onNoRecorder_() override;
    void updateScrollListOutbound_() override;

    void refill_(const Records& records, IDataViewer& viewer);
    void resetTableView_();
    void updateIndices_(IDataViewer& viewer, uint32_t rows);
    void updateValuesAndLimits_(VnDataTableUIPVItemType& item, IDataViewer& viewer, uint32_t column,
                                uint32_t rows);
    void updateRanges_();

    ScrollList rowScroll_;
    // Both counts go back to 0 without a recorder, so that automatic refresh fills the cleared
    // table once one is there again.
    uint32_t lastShownRows_ = 0;
    size_t lastShownColumns_ = 0;
};

}  // namespace vorn::VnData
