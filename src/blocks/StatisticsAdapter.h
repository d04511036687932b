#pragma once

#include "blocks/Faceplates.h"
#include "blocks/ScreenAdapter.h"

namespace vorn::VnData {

// The component behind VnDataStatisticsUI. It fills its lines in every call; without a recorder
// they stay as they are.
class VnDataStatisticsUIAdapter final : public ScreenAdapter<struct VnDataStatisticsUI> {
public:
    const char* componentName() const override { return "VnDataStatisticsUIAdapter"; }
    WebHandler webHandler() override { return webServiceFBVnDataStatisticsUI; }

private:
    void updateScrollList_(const Records& records, IDataViewer& viewer) override;
    void updateScrollListOutbound_() override;
    void resetTableView_();
    void show_(const IStatistics& statistics, VnDataStatisticsUIPVItemType& item);
};

}  // namespace vorn::VnData
