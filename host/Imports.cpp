// The six blocks as a control program links them: calls into the module that is loaded. They run
// in every cycle, so they lie with the controller's other calls of every cycle, where the first
// call after the task has slept finds them in a page that it needs anyway.
#include "host/Module.h"

[[gnu::hot]] void VnDataRecorder(struct VnDataRecorder* instance) {
    host::Module::block<struct VnDataRecorder>(instance);
}

[[gnu::hot]] void VnDataRecorderConfig(struct VnDataRecorderConfig* instance) {
    host::Module::block<struct VnDataRecorderConfig>(instance);
}

[[gnu::hot]] void VnDataRegPar(struct VnDataRegPar* instance) {
    host::Module::block<struct VnDataRegPar>(instance);
}

[[gnu::hot]] void VnDataRegParLimits(struct VnDataRegParLimits* instance) {
    host::Module::block<struct VnDataRegParLimits>(instance);
}

[[gnu::hot]] void VnDataTableUI(struct VnDataTableUI* instance) {
    host::Module::block<struct VnDataTableUI>(instance);
}

[[gnu::hot]] void VnDataStatisticsUI(struct VnDataStatisticsUI* instance) {
    host::Module::block<struct VnDataStatisticsUI>(instance);
}
