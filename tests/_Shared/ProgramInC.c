/* A control program in C, as far as the library's header takes it. */
#include "tests/_Shared/ProgramLayout.h"

const size_t kLayoutInC[] = PROGRAM_LAYOUT;
const size_t kLayoutInCLength = sizeof kLayoutInC / sizeof kLayoutInC[0];

VnDataRecorderConfigType configurationInC(void) {
    return VnDataRecorderConfigInitial();
}

VnDataTableUISetupType tableSetupInC(void) {
    return VnDataTableUISetupInitial();
}

VnDataStatisticsUISetupType statisticsSetupInC(void) {
    return VnDataStatisticsUISetupInitial();
}

VnDataTableUIConnectType tableScreenInC(void) {
    return VnDataTableUIConnectInitial();
}
