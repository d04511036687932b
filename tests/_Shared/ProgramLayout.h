/* What a control program sees of the instance structures, in C as in C++. */
#ifndef TESTS_SHARED_PROGRAM_LAYOUT_H
#define TESTS_SHARED_PROGRAM_LAYOUT_H

#include <stddef.h>

#include "VnData.h"

/* clang-format off */
#define PROGRAM_LAYOUT {                                                                         \
    sizeof(struct VnDataRecorder),         offsetof(struct VnDataRecorder, Internal),            \
    offsetof(struct VnDataRecorder, SnapShotDone),                                               \
    sizeof(struct VnDataRecorderConfig),   offsetof(struct VnDataRecorderConfig, Internal),      \
    sizeof(struct VnDataRegPar),           offsetof(struct VnDataRegPar, Internal),              \
    sizeof(struct VnDataRegParLimits),     offsetof(struct VnDataRegParLimits, LowerLimit),      \
    offsetof(struct VnDataRegParLimits, LimitStatus),                                            \
    sizeof(struct VnDataTableUI),          offsetof(struct VnDataTableUI, Internal),             \
    sizeof(struct VnDataStatisticsUI),     offsetof(struct VnDataStatisticsUI, Internal),        \
    sizeof(VnDataRecorderConfigType),      offsetof(VnDataRecorderConfigType, UnitDefinition),   \
    sizeof(VnDataTableUIConnectType),      offsetof(VnDataTableUIConnectType, Language),         \
    sizeof(VnDataStatisticsUIConnectType), offsetof(VnDataStatisticsUIConnectType, Language),    \
    sizeof(VnDataErrorEnum),               sizeof(VnDataRecordModeEnum),                         \
}
/* clang-format on */

#ifdef __cplusplus
extern "C" {
#endif

/* As a program in C has them. */
extern const size_t kLayoutInC[];
/* The element count has to travel with the array: declared without a bound, it gives other files
   nothing to apply sizeof to. */
extern const size_t kLayoutInCLength;
/* Returned by value, so the caller gets its own copy, and a call from C++ also exercises the
   passing of the structure between the languages. The C linkage around these declarations lets
   both find the same symbol. */
VnDataRecorderConfigType configurationInC(void);
/* The C++ test expects 20, 1, 10 and 1, in the order of the members. */
VnDataTableUISetupType tableSetupInC(void);
VnDataStatisticsUISetupType statisticsSetupInC(void);
/* Expected with AutoRefresh set, Refresh clear and an empty language. */
VnDataTableUIConnectType tableScreenInC(void);

#ifdef __cplusplus
}
#endif

#endif
