// The six blocks as a control program links them: calls into the module that is loaded.
#include "host/Module.h"

void VnDataRecorder(struct VnDataRecorder* instance) {
    host::Module::block<struct VnDataRecorder>(instance);
}

void VnDataRecorderConfig(struct VnDataRecorderConfig* instance) {
    host::Module::block<struct VnDataRecorderConfig>(instance);
}

void VnDataRegPar(struct VnDataRegPar* instance) {
    host::Module::block<struct VnDataRegPar>(instance);
}

void VnDataRegParLimits(struct VnDataRegParLimits* instance) {
    host::Module::block<struct VnDataRegParLimits>(instance);
}

void VnDataTableUI(struct VnDataTableUI* instance) {
    host::Module::block<struct VnDataTableUI>(instance);
}

void VnDataStatisticsUI(struct VnDataStatisticsUI* instance) {
    host::Module::block<struct VnDataStatisticsUI>(instance);
}
