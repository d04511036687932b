// Control programs are compiled apart from the library, so on a controller no member of an IEC
// structure may ever move. Only the deliverables compile this file.
#include <cstddef>

#include "VnData.h"

// Pins the memory layout of the data types and function blocks at compile time: an assertion stops
// the build when a size or a checked offset differs from its number. Nothing here runs or takes
// space in the module. The smaller types come before the larger ones whose numbers build on them,
// and the blocks come last, so one changed type can fail several lines. Sizes alone would miss two
// members of equal width changing places; the offsets catch that for the members they name.
static_assert(sizeof(VnComIdentType) == 8);
static_assert(sizeof(VnDataStatusIDType) == 12);
static_assert(sizeof(VnDataInfoType) == 12);

// A size is a multiple of the alignment, so an odd size means an alignment of 1. From Description
// to the end are 357 - 101 = 256 bytes.
static_assert(sizeof(VnDataRecorderHeaderType) == 357);
static_assert(offsetof(VnDataRecorderHeaderType, Description) == 101);

// 84 is not a multiple of 8: a member aligned to 8 would force the size up to 88.
static_assert(sizeof(VnDataRecorderInfoType) == 84);
static_assert(offsetof(VnDataRecorderInfoType, CurrentFileSize) == 56);
static_assert(offsetof(VnDataRecorderInfoType, TotalSamples) == 64);
static_assert(offsetof(VnDataRecorderInfoType, Diag) == 72);

static_assert(sizeof(VnDataConfigHeaderRowType) == 102);
static_assert(sizeof(VnDataConfigHeaderType) == 2248);
// The rest has room for twenty rows: 206 + 20 * 102 = 2246, which leaves 2 bytes up to 2248.
static_assert(offsetof(VnDataConfigHeaderType, Row) == 206);

static_assert(sizeof(VnDataFormatType) == 2400);
static_assert(offsetof(VnDataFormatType, PageFormat) == 32);
static_assert(offsetof(VnDataFormatType, OwnerPassword) == 44);
static_assert(offsetof(VnDataFormatType, AllowPrint) == 146);
// 152 + 2248 = 2400, so VnDataConfigHeaderType just fills the end, and a larger header or row
// changes this size too.
static_assert(offsetof(VnDataFormatType, Header) == 152);

static_assert(sizeof(VnDataUnitDefinitionType) == 60);
static_assert(sizeof(VnDataRecorderConfigType) == 2588);
static_assert(offsetof(VnDataRecorderConfigType, MaxFileSize) == 4);
static_assert(offsetof(VnDataRecorderConfigType, SaveInterval) == 12);
static_assert(offsetof(VnDataRecorderConfigType, FileNamePattern) == 19);
static_assert(offsetof(VnDataRecorderConfigType, AutoSave) == 125);
static_assert(offsetof(VnDataRecorderConfigType, Format) == 128);
// The sums close: Format at 128 plus 2400 gives 2528, and 2528 plus the 60 bytes of a unit
// definition gives 2588.
static_assert(offsetof(VnDataRecorderConfigType, UnitDefinition) == 2528);

static_assert(sizeof(VnDataTableUISetupType) == 8);
static_assert(sizeof(VnDataTableUIPVItemType) == 416);
static_assert(offsetof(VnDataTableUIPVItemType, DescriptionIndex) == 152);
static_assert(offsetof(VnDataTableUIPVItemType, Value) == 176);
static_assert(offsetof(VnDataTableUIPVItemType, LimitMonitor) == 336);

static_assert(sizeof(VnDataTableType) == 5284);
// Ten items of 416 bytes make 4160, so a larger item would move Index and what follows it.
static_assert(offsetof(VnDataTableType, Index) == 4160);
static_assert(offsetof(VnDataTableType, StepUp) == 5260);
static_assert(offsetof(VnDataTableType, RangeStartRows) == 5268);

static_assert(sizeof(VnDataTableUIConnectType) == 5344);
// 5284 is the size of VnDataTableType, so whatever the table gains pushes Status and Language
// back.
static_assert(offsetof(VnDataTableUIConnectType, Status) == 5284);
static_assert(offsetof(VnDataTableUIConnectType, Language) == 5290);

static_assert(sizeof(VnDataStatisticsUISetupType) == 4);
static_assert(sizeof(VnDataStatisticsUIPVItemType) == 220);
static_assert(offsetof(VnDataStatisticsUIPVItemType, Minimum) == 176);
static_assert(offsetof(VnDataStatisticsUIPVItemType, DescriptionIndex) == 216);

static_assert(sizeof(VnDataStatisticsUITableType) == 4412);
// Twenty items of 220 bytes make 4400.
static_assert(offsetof(VnDataStatisticsUITableType, StepLeft) == 4400);
static_assert(offsetof(VnDataStatisticsUITableType, RangeStart) == 4404);

static_assert(sizeof(VnDataStatisticsUIConnectType) == 4468);
static_assert(offsetof(VnDataStatisticsUIConnectType, Status) == 4412);
static_assert(offsetof(VnDataStatisticsUIConnectType, Language) == 4416);

// The word `struct` picks the type even where a function of the same name hides it.
static_assert(sizeof(struct VnDataRecorder) == 128);
static_assert(offsetof(struct VnDataRecorder, SamplingTime) == 12);
static_assert(offsetof(struct VnDataRecorder, StatusID) == 20);
static_assert(offsetof(struct VnDataRecorder, Info) == 24);
// 24 plus the 84 bytes of VnDataRecorderInfoType gives 108. Internal takes 8 bytes here, up to
// Enable at 116, and just as many in the other blocks.
static_assert(offsetof(struct VnDataRecorder, Internal) == 108);
static_assert(offsetof(struct VnDataRecorder, Enable) == 116);
static_assert(offsetof(struct VnDataRecorder, Active) == 121);

static_assert(sizeof(struct VnDataRecorderConfig) == 40);
static_assert(offsetof(struct VnDataRecorderConfig, StatusID) == 8);
static_assert(offsetof(struct VnDataRecorderConfig, Info) == 12);
// Info takes 12 bytes in this block and those below: here 12 + 12 = 24.
static_assert(offsetof(struct VnDataRecorderConfig, Internal) == 24);
static_assert(offsetof(struct VnDataRecorderConfig, Enable) == 32);
static_assert(offsetof(struct VnDataRecorderConfig, Active) == 36);

static_assert(sizeof(struct VnDataRegPar) == 48);
static_assert(offsetof(struct VnDataRegPar, ScaleFactor) == 16);
static_assert(offsetof(struct VnDataRegPar, StatusID) == 20);
static_assert(offsetof(struct VnDataRegPar, Info) == 24);
static_assert(offsetof(struct VnDataRegPar, Internal) == 36);
static_assert(offsetof(struct VnDataRegPar, Enable) == 44);
static_assert(offsetof(struct VnDataRegPar, Active) == 46);

static_assert(sizeof(struct VnDataRegParLimits) == 68);
// The limits stand 8 bytes apart, but 20 and 28 are not multiples of 8, so they are aligned to 4
// at most.
static_assert(offsetof(struct VnDataRegParLimits, UpperLimit) == 20);
static_assert(offsetof(struct VnDataRegParLimits, LowerLimit) == 28);
static_assert(offsetof(struct VnDataRegParLimits, StatusID) == 36);
// StatusID and Info are 8 bytes apart here, against 4 in the other blocks.
static_assert(offsetof(struct VnDataRegParLimits, Info) == 44);
static_assert(offsetof(struct VnDataRegParLimits, Internal) == 56);
static_assert(offsetof(struct VnDataRegParLimits, Enable) == 64);
static_assert(offsetof(struct VnDataRegParLimits, Active) == 66);

static_assert(sizeof(struct VnDataTableUI) == 44);
// Only 4 bytes lie between UIConnect and StatusID, so the 5344 bytes of VnDataTableUIConnectType
// cannot be inside the block.
static_assert(offsetof(struct VnDataTableUI, UIConnect) == 12);
static_assert(offsetof(struct VnDataTableUI, StatusID) == 16);
static_assert(offsetof(struct VnDataTableUI, Info) == 20);
static_assert(offsetof(struct VnDataTableUI, Internal) == 32);
static_assert(offsetof(struct VnDataTableUI, Enable) == 40);
static_assert(offsetof(struct VnDataTableUI, Active) == 42);

static_assert(sizeof(struct VnDataStatisticsUI) == 40);
static_assert(offsetof(struct VnDataStatisticsUI, UIConnect) == 8);
static_assert(offsetof(struct VnDataStatisticsUI, StatusID) == 12);
static_assert(offsetof(struct VnDataStatisticsUI, Info) == 16);
static_assert(offsetof(struct VnDataStatisticsUI, Internal) == 28);
static_assert(offsetof(struct VnDataStatisticsUI, Enable) == 36);
static_assert(offsetof(struct VnDataStatisticsUI, Active) == 38);
