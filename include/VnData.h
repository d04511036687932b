/* VnData: function blocks that record process variables into CSV files and PDF documents.
 *
 * This header is all that a control program needs, in C or in C++. A block is a function that the
 * program calls once a cycle with the address of an instance structure. An instance starts out
 * zeroed and stays where it is while its block is enabled. Blocks that belong together share one
 * link and are called from the same task.
 *
 * Every block has the inputs VnLink, Enable and ErrorReset and the outputs Active, Error, StatusID
 * and Info. Enable acts by its level; Active follows a few cycles later, since a block is set up
 * and torn down in the background. Error is TRUE while StatusID has error severity. Internal
 * belongs to the library. What a pointer refers to stays the program's own.
 */
#ifndef VNDATA_H
#define VNDATA_H

#include <stdint.h>
#include <string.h>

/* NOLINTBEGIN(modernize-*, bugprone-macro-parentheses): this header is C as well. */

#ifdef __cplusplus
#define VNDATA_ENUM(name) enum name : int32_t
extern "C" {
#else
#define VNDATA_ENUM(name) \
    typedef int32_t name; \
    enum
#endif

#define VNDATA_API __attribute__((visibility("default")))

/* On a controller no member is aligned to more than 4 bytes. */
#if UINTPTR_MAX == UINT32_MAX
#pragma pack(push, 4)
#else
#pragma pack(push, 8)
#endif

/* The elementary types of IEC 61131-3. STRING[n] is char[n + 1]. */
typedef uint8_t BOOL;
typedef int8_t SINT;
typedef int16_t INT;
typedef int32_t DINT;
typedef int64_t LINT;
typedef uint8_t USINT;
typedef uint16_t UINT;
typedef uint32_t UDINT;
typedef uint64_t ULINT;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint64_t LWORD;
typedef float REAL;
typedef double LREAL;
typedef int32_t TIME;           /* a duration in milliseconds */
typedef uint32_t DATE;          /* seconds since 1970-01-01 */
typedef uint32_t DATE_AND_TIME; /* seconds since 1970-01-01 00:00:00 */
typedef uint32_t TIME_OF_DAY;   /* milliseconds since midnight */

/* clang-format off */

/* A status: severity in bits 31-30, facility in bits 27-16, code in bits 15-0. */
VNDATA_ENUM(VnDataErrorEnum) {
    vnDATA_NO_ERROR                 = 0,
    vnDATA_ERR_ACTIVATION           = (DINT)0xC0910001, /* the block could not be set up */
    vnDATA_ERR_VNLINK_NULL          = (DINT)0xC0910002, /* VnLink is not connected */
    vnDATA_ERR_VNLINK_INVALID       = (DINT)0xC0910003, /* the link holds a reserved handle */
    vnDATA_ERR_VNLINK_CHANGED       = (DINT)0xC0910004, /* the link changed while active */
    vnDATA_ERR_VNLINK_CORRUPT       = (DINT)0xC0910005, /* VnLink does not point at a link */
    vnDATA_ERR_VNLINK_IN_USE        = (DINT)0xC0910006, /* the link has a recorder already */
    vnDATA_ERR_CONFIG_NULL          = (DINT)0xC0910008, /* Configuration is not connected */
    vnDATA_ERR_CONFIG_NO_PV         = (DINT)0xC0910009, /* Configuration is no named variable */
    vnDATA_ERR_CONFIG_LOAD          = (DINT)0xC091000A, /* the configuration was not read */
    vnDATA_WRN_CONFIG_LOAD          = (DINT)0x8091000B, /* it was read only in part */
    vnDATA_ERR_CONFIG_SAVE          = (DINT)0xC091000C, /* the configuration was not written */
    vnDATA_ERR_CONFIG_INVALID       = (DINT)0xC091000D, /* it could not be created or opened */
    vnDATA_ERR_REGISTERING_PV       = (DINT)0xC092C000, /* unknown PV or type, or recording */
    vnDATA_ERR_NO_PV_REGISTERED     = (DINT)0xC092C001, /* there is nothing to sample */
    vnDATA_ERR_INVALID_PV_NAME      = (DINT)0xC092C002, /* reserved */
    vnDATA_ERR_PV_NAME_NULL         = (DINT)0xC092C003, /* PVName is not connected or empty */
    vnDATA_ERR_PV_REGISTERED        = (DINT)0xC092C004, /* another block registered the PV */
    vnDATA_ERR_FILE_SYSTEM          = (DINT)0xC092C005, /* a file could not be written */
    vnDATA_WRN_SAMPLING_TIME        = (DINT)0x8092C006, /* SamplingTime is out of bounds */
    vnDATA_ERR_INVALID_FILE_DEV     = (DINT)0xC092C007, /* DeviceName names no file device */
    vnDATA_ERR_DATAREC_NOT_FOUND    = (DINT)0xC092C008, /* the link's recorder has gone */
    vnDATA_WRN_SAVE_INTERVAL        = (DINT)0x8092C009, /* SaveInterval is out of bounds */
    vnDATA_ERR_RECORD_FAILURE       = (DINT)0xC092C00A, /* a start or a sample was refused */
    vnDATA_WRN_SAMPLING_TIME_MULTIP = (DINT)0x8092C00B, /* no whole multiple of the cycle */
    vnDATA_INF_WAIT_RECORDER_FB     = (DINT)0x4092C00C, /* waiting for the link's recorder */
    vnDATA_ERR_MISSING_UICONNECT    = (DINT)0xC092C00D, /* UIConnect is not connected */
    vnDATA_WRN_TOO_MANY_FILENAMES   = (DINT)0x8092C00E, /* reserved */
    vnDATA_ERR_INVALID_LIMITS       = (DINT)0xC092C011  /* limits inverted or not a number */
};

VNDATA_ENUM(VnComSeveritiesEnum) {
    vnCOM_SEV_SUCCESS       = 0,
    vnCOM_SEV_INFORMATIONAL = 1,
    vnCOM_SEV_WARNING       = 2,
    vnCOM_SEV_ERROR         = 3
};

/* What makes the recorder take a sample. In a combined mode each cause adds a row of its own. */
VNDATA_ENUM(VnDataRecordModeEnum) {
    vnDATA_RECORD_MODE_TIME          = 0, /* every SamplingTime */
    vnDATA_RECORD_MODE_TRIGGER       = 1, /* a rising edge of Trigger */
    vnDATA_RECORD_MODE_VALUE         = 2, /* a change of any registered value */
    vnDATA_RECORD_MODE_TIME_TRIGGER  = 3,
    vnDATA_RECORD_MODE_TIME_VALUE    = 4,
    vnDATA_RECORD_MODE_TRIGGER_VALUE = 5,
    vnDATA_RECORD_MODE_TIME_TRIG_VAL = 6
};

VNDATA_ENUM(VnDataFileTypeEnum) {
    vnDATA_FILE_TYPE_CSV = 0,
    vnDATA_FILE_TYPE_PDF = 1
};

VNDATA_ENUM(VnDataFontTypeEnum) {
    vnDATA_FONT_COURIER    = 0,
    vnDATA_FONT_HELVETICA  = 1,
    vnDATA_FONT_TIMESROMAN = 2,
    vnDATA_FONT_SIMSUN     = 3,
    vnDATA_FONT_SIMHEI     = 4,
    vnDATA_FONT_MINGLIU    = 5,
    vnDATA_FONT_MINCYO     = 6,
    vnDATA_FONT_GOTHIC     = 7,
    vnDATA_FONT_PMINCYO    = 8,
    vnDATA_FONT_PGOTHIC    = 9,
    vnDATA_FONT_DOTUMCHE   = 10,
    vnDATA_FONT_DOTUM      = 11,
    vnDATA_FONT_BATANGCHE  = 11, /* the same font as vnDATA_FONT_DOTUM */
    vnDATA_FONT_BATANG     = 12
};

VNDATA_ENUM(VnDataPageFormatEnum) {
    vnDATA_PAGE_FORMAT_UNDEFINED = 0,
    vnDATA_PAGE_FORMAT_LETTER    = 1,
    vnDATA_PAGE_FORMAT_LEGAL     = 2,
    vnDATA_PAGE_FORMAT_A3        = 3,
    vnDATA_PAGE_FORMAT_A4        = 4,
    vnDATA_PAGE_FORMAT_A5        = 5,
    vnDATA_PAGE_FORMAT_B4        = 6,
    vnDATA_PAGE_FORMAT_B5        = 7
};

VNDATA_ENUM(VnDataPageDirectionEnum) {
    vnDATA_PAGE_DIRECTION_UNDEFINED = 0,
    vnDATA_PAGE_DIRECTION_PORTRAIT  = 1,
    vnDATA_PAGE_DIRECTION_LANDSCAPE = 2
};

VNDATA_ENUM(VnDataPageMarginEnum) {
    vnDATA_PAGE_MARGIN_NORMAL   = 0,
    vnDATA_PAGE_MARGIN_NARROW   = 1,
    vnDATA_PAGE_MARGIN_MODERATE = 2,
    vnDATA_PAGE_MARGIN_WIDE     = 3
};

VNDATA_ENUM(VnDataConfigHeaderTypeEnum) {
    vnDATA_HEADER_STANDARD     = 0, /* the two lines of the recorder's Header input */
    vnDATA_HEADER_USER_DEFINED = 1  /* the configured rows and icon */
};

VNDATA_ENUM(VnDataUnitDefinitionTypeEnum) {
    vnDATA_UNIT_DEF_TYPE_REGISTR = 0, /* units as registered */
    vnDATA_UNIT_DEF_TYPE_MEASSYS = 1  /* converted to MeasurementSystem */
};

VNDATA_ENUM(VnDataUnitDisplayTypeEnum) {
    vnDATA_UNIT_DISPLAY_NONE   = 0,
    vnDATA_UNIT_DISPLAY_ABBREV = 1,
    vnDATA_UNIT_DISPLAY_FULL   = 2
};

VNDATA_ENUM(VnDataUIStatusEnum) {
    vnDATA_UI_STATUS_IDLE    = 0,
    vnDATA_UI_STATUS_REFRESH = 1,
    vnDATA_UI_STATUS_ERROR   = 99
};

VNDATA_ENUM(VnDataPVItemLimitEnum) {
    vnDATA_NO_LIMITS_CONFIGURED = 0,
    vnDATA_WITHIN_LIMITS        = 1,
    vnDATA_UPPER_LIMIT_VIOLATED = 2,
    vnDATA_LOWER_LIMIT_VIOLATED = 3
};

/* clang-format on */

/* A link, as the controller hands it out. */
typedef struct VnComIdentType {
    UDINT Internal[2];
} VnComIdentType;

/* A block's StatusID, taken apart. */
typedef struct VnDataStatusIDType {
    VnDataErrorEnum ID;
    VnComSeveritiesEnum Severity;
    UINT Code;
} VnDataStatusIDType;

typedef struct VnDataDiagType {
    VnDataStatusIDType StatusID;
} VnDataDiagType;

typedef struct VnDataInfoType {
    VnDataDiagType Diag;
} VnDataInfoType;

/* Two lines of free text at the head of every file. */
typedef struct VnDataRecorderHeaderType {
    char Name[101];
    char Description[256];
} VnDataRecorderHeaderType;

typedef struct VnDataRecorderInfoType {
    UINT FileCount; /* files begun in this recording */
    char CurrentFileName[51];
    UDINT CurrentFileSize;  /* kB */
    UINT CurrentBufferSize; /* kB of samples that wait to be saved */
    UINT RegisteredPVCount; /* each array element and structure member counts */
    UDINT TotalSamples;
    BOOL ValueOutsideLimits;
    VnDataDiagType Diag;
} VnDataRecorderInfoType;

typedef struct VnDataConfigHeaderRowType {
    char Text[101]; /* {::name} stands for that PV's value; an empty text ends the rows */
    BOOL HorizontalRule;
} VnDataConfigHeaderRowType;

/* The head of every PDF page. */
typedef struct VnDataConfigHeaderType {
    VnDataConfigHeaderTypeEnum Type;
    char Title[101];
    char Icon[101];
    VnDataConfigHeaderRowType Row[20];
} VnDataConfigHeaderType;

/* All members but FileType concern PDF documents only. */
typedef struct VnDataFormatType {
    VnDataFileTypeEnum FileType; /* takes effect when the recorder is next enabled */
    VnDataFontTypeEnum Font;
    char Language[21];
    VnDataPageFormatEnum PageFormat;
    VnDataPageDirectionEnum PageDirection;
    VnDataPageMarginEnum PageMargin;
    char OwnerPassword[51]; /* lifts the restrictions; empty: the controller's own */
    char UserPassword[51];  /* opens the document; empty: none needed */
    BOOL AllowPrint;
    BOOL AllowCopy;
    BOOL AllowEdit;
    VnDataConfigHeaderType Header;
} VnDataFormatType;

typedef struct VnDataUnitDefinitionType {
    VnDataUnitDefinitionTypeEnum Type;
    VnDataUnitDisplayTypeEnum UnitDisplay;
    char MeasurementSystem[51]; /* "Metric", "Imperial" or "ImperialUS" */
} VnDataUnitDefinitionType;

/* Start from VnDataRecorderConfigInitial(). */
typedef struct VnDataRecorderConfigType {
    UINT MaxNumberOfFiles;
    UDINT MaxFileSize; /* kB */
    UINT DecimalDigits;
    TIME SaveInterval;  /* 0: as long as the buffer allows */
    UINT BufferSize;    /* kB; takes effect when the recorder is next enabled */
    BOOL PowerFailSafe; /* likewise */
    char FileNamePattern[51];
    char TimeStampPattern[51];
    char ColumnSeparator[2];
    char DecimalMark[2];
    BOOL AutoSave;            /* save every SaveInterval, not only at the end */
    BOOL OverwriteOldestFile; /* go on when MaxNumberOfFiles is reached */
    BOOL SaveInitialValues;   /* take a sample at the start */
    VnDataFormatType Format;
    VnDataUnitDefinitionType UnitDefinition;
} VnDataRecorderConfigType;

/* How many lines a screen shows, and how many of them less one stay in view when it pages. Start
 * from VnDataTableUISetupInitial(). */
typedef struct VnDataTableUISetupType {
    UINT ValueListSize;
    USINT ValueListScrollWindow;
    UINT PVListSize;
    USINT PVListScrollWindow;
} VnDataTableUISetupType;

/* One column of the table screen. */
typedef struct VnDataTableUIPVItemType {
    char Name[101];
    char Description[51];
    UINT DescriptionIndex; /* the PV's place among the registered ones */
    char Unit[21];
    LREAL Value[20];
    VnDataPVItemLimitEnum LimitMonitor[20];
} VnDataTableUIPVItemType;

/* The screen sets a Step or Page input; the block acts on it and clears it. The ranges tell a
 * scroll bar, in percent, where the window lies. */
typedef struct VnDataTableType {
    VnDataTableUIPVItemType PV[10];
    UDINT Index[20]; /* each row's sample number, from 0 */
    char TimeStamp[20][51];
    BOOL StepUp;
    BOOL PageUp;
    BOOL StepDown;
    BOOL PageDown;
    BOOL StepLeft;
    BOOL PageLeft;
    BOOL StepRight;
    BOOL PageRight;
    REAL RangeStartRows;
    REAL RangeEndRows;
    REAL RangeStartColumns;
    REAL RangeEndColumns;
} VnDataTableType;

/* Start from VnDataTableUIConnectInitial(). */
typedef struct VnDataTableUIConnectType {
    VnDataTableType Table;
    VnDataUIStatusEnum Status;
    BOOL AutoRefresh;  /* follow the recording */
    BOOL Refresh;      /* without AutoRefresh: read again, from the top */
    char Language[51]; /* language and measurement system, as in "en|imperial" */
} VnDataTableUIConnectType;

/* Start from VnDataStatisticsUISetupInitial(). */
typedef struct VnDataStatisticsUISetupType {
    UINT PVListSize;
    USINT PVListScrollWindow;
} VnDataStatisticsUISetupType;

/* One line of the statistics screen. */
typedef struct VnDataStatisticsUIPVItemType {
    char Name[101];
    char Description[51];
    char Unit[21];
    LREAL Minimum;
    LREAL Maximum;
    LREAL Mean;
    LREAL Range;
    LREAL StandardDeviation;
    UINT DescriptionIndex;
} VnDataStatisticsUIPVItemType;

typedef struct VnDataStatisticsUITableType {
    VnDataStatisticsUIPVItemType Data[20];
    BOOL StepLeft;
    BOOL PageLeft;
    BOOL StepRight;
    BOOL PageRight;
    REAL RangeStart;
    REAL RangeEnd;
} VnDataStatisticsUITableType;

typedef struct VnDataStatisticsUIConnectType {
    VnDataStatisticsUITableType Table;
    VnDataUIStatusEnum Status;
    char Language[51];
} VnDataStatisticsUIConnectType;

/* Samples the PVs registered on its link and writes them to files. One per link. */
struct VnDataRecorder {
    VnComIdentType* VnLink;
    VnDataRecorderHeaderType* Header; /* optional */
    const char* DeviceName;           /* the file device */
    TIME SamplingTime;                /* read when Record rises, and corrected if out of bounds */
    VnDataRecordModeEnum RecordMode;  /* read when Record rises */
    DINT StatusID;
    VnDataRecorderInfoType Info;
    uintptr_t Internal[2];
    BOOL Enable;     /* disabling does not save: end the recording first */
    BOOL ErrorReset; /* a rising edge clears the status and lets a failed save try again */
    BOOL Record;     /* rises, once Active, to start; falls to stop and save the rest */
    BOOL Trigger;    /* a rising edge takes a sample in the trigger modes */
    BOOL SnapShot;   /* a rising edge exports the buffered samples and keeps them */
    BOOL Active;
    BOOL Error;
    BOOL CommandBusy;
    BOOL Recording;    /* TRUE until the last sample is in a file */
    BOOL RecordDone;   /* the set of files is full */
    BOOL SnapShotDone; /* until SnapShot falls */
};

/* Moves the configuration of its link's recorder between the controller's store and a variable. */
struct VnDataRecorderConfig {
    VnComIdentType* VnLink;
    VnDataRecorderConfigType* Configuration; /* leave it alone while CommandBusy */
    DINT StatusID;
    VnDataInfoType Info;
    uintptr_t Internal[2];
    BOOL Enable;
    BOOL ErrorReset;
    BOOL Load; /* store to variable */
    BOOL Save; /* variable to store */
    BOOL Active;
    BOOL Error;
    BOOL CommandBusy;
    BOOL CommandDone; /* until the input falls; for one call if it has fallen already */
};

/* Keeps one PV registered with its link's recorder while enabled. A structure or an array gives a
 * column for each element. The recorder takes no registration while it records. */
struct VnDataRegPar {
    VnComIdentType* VnLink;
    const char* PVName;      /* up to 100 characters */
    const char* Unit;        /* optional, up to 20 */
    const char* Description; /* optional, up to 50; heads the column in place of the name */
    REAL ScaleFactor;        /* 0 stands for 1 */
    DINT StatusID;
    VnDataInfoType Info;
    uintptr_t Internal[2];
    BOOL Enable;
    BOOL ErrorReset;
    BOOL Active;
    BOOL Error;
};

/* VnDataRegPar with limits. They apply to the unscaled value and may change at any time; 0 and 0
 * mean none. */
struct VnDataRegParLimits {
    VnComIdentType* VnLink;
    const char* PVName;
    const char* Unit;
    const char* Description;
    REAL ScaleFactor;
    LREAL UpperLimit;
    LREAL LowerLimit;
    DINT StatusID;
    VnDataPVItemLimitEnum LimitStatus; /* of the latest sample, while recording */
    VnDataInfoType Info;
    uintptr_t Internal[2];
    BOOL Enable;
    BOOL ErrorReset;
    BOOL Active;
    BOOL Error;
};

/* Fills an operator screen with a window onto the recorded values. One per link. */
struct VnDataTableUI {
    VnComIdentType* VnLink;
    VnDataTableUISetupType UISetup; /* read when the block is enabled */
    VnDataTableUIConnectType* UIConnect;
    DINT StatusID;
    VnDataInfoType Info;
    uintptr_t Internal[2];
    BOOL Enable;
    BOOL ErrorReset;
    BOOL Active;
    BOOL Error;
};

/* Fills an operator screen with each PV's statistics since the recording started. One per link. */
struct VnDataStatisticsUI {
    VnComIdentType* VnLink;
    VnDataStatisticsUISetupType UISetup; /* read when the block is enabled */
    VnDataStatisticsUIConnectType* UIConnect;
    DINT StatusID;
    VnDataInfoType Info;
    uintptr_t Internal[2];
    BOOL Enable;
    BOOL ErrorReset;
    BOOL Active;
    BOOL Error;
};

#pragma pack(pop)

VNDATA_API void VnDataRecorder(struct VnDataRecorder* instance);
VNDATA_API void VnDataRecorderConfig(struct VnDataRecorderConfig* instance);
VNDATA_API void VnDataRegPar(struct VnDataRegPar* instance);
VNDATA_API void VnDataRegParLimits(struct VnDataRegParLimits* instance);
VNDATA_API void VnDataTableUI(struct VnDataTableUI* instance);
VNDATA_API void VnDataStatisticsUI(struct VnDataStatisticsUI* instance);

/* Called by the controller's module loader, not by programs. Both answer 0. */
VNDATA_API int32_t lib_init(int32_t phase);
VNDATA_API int32_t libraryExit(int32_t phase);

/* The initial values of the types that do not start out as zeros. */

static inline VnDataRecorderConfigType VnDataRecorderConfigInitial(void) {
    VnDataRecorderConfigType config;
    memset(&config, 0, sizeof config);
    config.MaxNumberOfFiles = 1;
    config.MaxFileSize = 1000;
    config.DecimalDigits = 2;
    config.SaveInterval = 10000;
    config.BufferSize = 100;
    config.PowerFailSafe = 1;
    strcpy(config.FileNamePattern, "Datalog_%Y_%m_%d_%H_%M_%S.csv");
    strcpy(config.TimeStampPattern, "%Y %m %d %H:%M:%S:%L");
    config.ColumnSeparator[0] = ';';
    config.DecimalMark[0] = ',';
    config.AutoSave = 1;
    config.Format.PageFormat = vnDATA_PAGE_FORMAT_A4;
    config.Format.PageDirection = vnDATA_PAGE_DIRECTION_PORTRAIT;
    config.UnitDefinition.UnitDisplay = vnDATA_UNIT_DISPLAY_ABBREV;
    return config;
}

static inline VnDataTableUISetupType VnDataTableUISetupInitial(void) {
    const VnDataTableUISetupType setup = {20, 1, 10, 1};
    return setup;
}

static inline VnDataTableUIConnectType VnDataTableUIConnectInitial(void) {
    VnDataTableUIConnectType screen;
    memset(&screen, 0, sizeof screen);
    screen.AutoRefresh = 1;
    return screen;
}

static inline VnDataStatisticsUISetupType VnDataStatisticsUISetupInitial(void) {
    const VnDataStatisticsUISetupType setup = {10, 1};
    return setup;
}

#ifdef __cplusplus
}
#endif

/* NOLINTEND(modernize-*, bugprone-macro-parentheses) */

#endif
