// The blocks as a control program calls them. The configuration block has a driver of its own.

#include "_Shared/components/BlockDriver.h"
#include "blocks/RecorderAdapter.h"
#include "blocks/RegParAdapter.h"
#include "blocks/StatisticsAdapter.h"
#include "blocks/TableAdapter.h"

namespace Blocks = vorn::VnData;
using vorn::runComponent;

VNDATA_HOT void VnDataRecorder(struct VnDataRecorder* instance) {
    runComponent<struct VnDataRecorder, Blocks::VnDataRecorderAdapter>(instance);
}

void VnDataRegPar(struct VnDataRegPar* instance) {
    using Block = struct VnDataRegPar;
    runComponent<Block, Blocks::VnDataRegParAdapter<Block>>(instance);
}

void VnDataRegParLimits(struct VnDataRegParLimits* instance) {
    using Block = struct VnDataRegParLimits;
    runComponent<Block, Blocks::VnDataRegParLimitsAdapter<Block>>(instance);
}

void VnDataTableUI(struct VnDataTableUI* instance) {
    runComponent<struct VnDataTableUI, Blocks::VnDataRecorderTableUIAdapter>(instance);
}

void VnDataStatisticsUI(struct VnDataStatisticsUI* instance) {
    runComponent<struct VnDataStatisticsUI, Blocks::VnDataStatisticsUIAdapter>(instance);
}
