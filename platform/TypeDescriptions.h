// The library's interface description: its IEC structures and enumerations as tables. They give
// the faceplates their answers, and the controller the keys of a configuration. Both sides read
// them; they are data, no interface.
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>

#include "VnData.h"
#include "platform/Variables.h"

namespace vorn::Iec {

struct Type;

struct Constant {
    const char* name;
    int32_t value;
};

// A member of a structure.
struct Field {
    const char* name;
    const Type* type;  // of one element, if it is an array
    size_t offset;
    size_t size;          // of one element; a string's includes its terminator
    size_t count;         // of an array's elements; 0 for anything else
    const char* initial;  // as an IEC literal; empty for the type's zero
    bool secret;          // never to be shown, nor stored in the clear
};

struct Type {
    const char* name;
    IecTypeEnum code;  // Other for a structure or an enumeration
    std::span<const Field> fields = {};
    std::span<const Constant> constants = {};

    constexpr bool isStructure() const { return !fields.empty(); }
    constexpr bool isEnumeration() const { return !constants.empty(); }
};

// Describes a member whose C type is T. An array of char is a string, not an array.
template <class T>
constexpr Field field(const char* name, size_t offset, const Type& type, const char* initial = "",
                      bool secret = false) {
    using Element = std::conditional_t<std::is_same_v<std::remove_extent_t<T>, char>, T,
                                       std::remove_extent_t<T>>;
    const size_t count = std::is_same_v<Element, T> ? 0 : std::extent_v<T>;
    return {name, &type, offset, sizeof(Element), count, initial, secret};
}

inline constexpr bool kSecret = true;

inline constexpr Type kBool{"BOOL", IecTypeEnum::Bool};
inline constexpr Type kDint{"DINT", IecTypeEnum::Dint};
inline constexpr Type kUsint{"USINT", IecTypeEnum::Usint};
inline constexpr Type kUint{"UINT", IecTypeEnum::Uint};
inline constexpr Type kUdint{"UDINT", IecTypeEnum::Udint};
inline constexpr Type kReal{"REAL", IecTypeEnum::Real};
inline constexpr Type kLreal{"LREAL", IecTypeEnum::Lreal};
inline constexpr Type kTime{"TIME", IecTypeEnum::Time};
inline constexpr Type kString{"STRING", IecTypeEnum::String};

// Each makes the Type `k<id>` of the C type `name`.
// clang-format off
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names.
#define ENUMERATION(id, name, ...)                                \
    inline constexpr Constant k##id##Constants[] = {__VA_ARGS__}; \
    inline constexpr Type k##id{#name, IecTypeEnum::Other, {}, k##id##Constants}
#define CONSTANT(name) {#name, name}

#define STRUCTURE(id, name, ...)                          \
    struct id##Table {                                    \
        using Self = name;                                \
        static constexpr Field kFields[] = {__VA_ARGS__}; \
    };                                                    \
    inline constexpr Type k##id{#name, IecTypeEnum::Other, id##Table::kFields}
#define FIELD(name, ...) field<decltype(Self::name)>(#name, offsetof(Self, name), __VA_ARGS__)
// NOLINTEND(bugprone-macro-parentheses)

ENUMERATION(ErrorEnum, VnDataErrorEnum,
    CONSTANT(vnDATA_NO_ERROR), CONSTANT(vnDATA_ERR_ACTIVATION), CONSTANT(vnDATA_ERR_VNLINK_NULL),
    CONSTANT(vnDATA_ERR_VNLINK_INVALID), CONSTANT(vnDATA_ERR_VNLINK_CHANGED),
    CONSTANT(vnDATA_ERR_VNLINK_CORRUPT), CONSTANT(vnDATA_ERR_VNLINK_IN_USE),
    CONSTANT(vnDATA_ERR_CONFIG_NULL), CONSTANT(vnDATA_ERR_CONFIG_NO_PV),
    CONSTANT(vnDATA_ERR_CONFIG_LOAD), CONSTANT(vnDATA_WRN_CONFIG_LOAD),
    CONSTANT(vnDATA_ERR_CONFIG_SAVE), CONSTANT(vnDATA_ERR_CONFIG_INVALID),
    CONSTANT(vnDATA_ERR_REGISTERING_PV), CONSTANT(vnDATA_ERR_NO_PV_REGISTERED),
    CONSTANT(vnDATA_ERR_INVALID_PV_NAME), CONSTANT(vnDATA_ERR_PV_NAME_NULL),
    CONSTANT(vnDATA_ERR_PV_REGISTERED), CONSTANT(vnDATA_ERR_FILE_SYSTEM),
    CONSTANT(vnDATA_WRN_SAMPLING_TIME), CONSTANT(vnDATA_ERR_INVALID_FILE_DEV),
    CONSTANT(vnDATA_ERR_DATAREC_NOT_FOUND), CONSTANT(vnDATA_WRN_SAVE_INTERVAL),
    CONSTANT(vnDATA_ERR_RECORD_FAILURE), CONSTANT(vnDATA_WRN_SAMPLING_TIME_MULTIP),
    CONSTANT(vnDATA_INF_WAIT_RECORDER_FB), CONSTANT(vnDATA_ERR_MISSING_UICONNECT),
    CONSTANT(vnDATA_WRN_TOO_MANY_FILENAMES), CONSTANT(vnDATA_ERR_INVALID_LIMITS));

ENUMERATION(SeveritiesEnum, VnComSeveritiesEnum,
    CONSTANT(vnCOM_SEV_SUCCESS), CONSTANT(vnCOM_SEV_INFORMATIONAL), CONSTANT(vnCOM_SEV_WARNING),
    CONSTANT(vnCOM_SEV_ERROR));

ENUMERATION(RecordModeEnum, VnDataRecordModeEnum,
    CONSTANT(vnDATA_RECORD_MODE_TIME), CONSTANT(vnDATA_RECORD_MODE_TRIGGER),
    CONSTANT(vnDATA_RECORD_MODE_VALUE), CONSTANT(vnDATA_RECORD_MODE_TIME_TRIGGER),
    CONSTANT(vnDATA_RECORD_MODE_TIME_VALUE), CONSTANT(vnDATA_RECORD_MODE_TRIGGER_VALUE),
    CONSTANT(vnDATA_RECORD_MODE_TIME_TRIG_VAL));

ENUMERATION(FileTypeEnum, VnDataFileTypeEnum,
    CONSTANT(vnDATA_FILE_TYPE_CSV), CONSTANT(vnDATA_FILE_TYPE_PDF));

ENUMERATION(FontTypeEnum, VnDataFontTypeEnum,
    CONSTANT(vnDATA_FONT_COURIER), CONSTANT(vnDATA_FONT_HELVETICA),
    CONSTANT(vnDATA_FONT_TIMESROMAN), CONSTANT(vnDATA_FONT_SIMSUN), CONSTANT(vnDATA_FONT_SIMHEI),
    CONSTANT(vnDATA_FONT_MINGLIU), CONSTANT(vnDATA_FONT_MINCYO), CONSTANT(vnDATA_FONT_GOTHIC),
    CONSTANT(vnDATA_FONT_PMINCYO), CONSTANT(vnDATA_FONT_PGOTHIC), CONSTANT(vnDATA_FONT_DOTUMCHE),
    CONSTANT(vnDATA_FONT_DOTUM), CONSTANT(vnDATA_FONT_BATANGCHE), CONSTANT(vnDATA_FONT_BATANG));

ENUMERATION(PageFormatEnum, VnDataPageFormatEnum,
    CONSTANT(vnDATA_PAGE_FORMAT_UNDEFINED), CONSTANT(vnDATA_PAGE_FORMAT_LETTER),
    CONSTANT(vnDATA_PAGE_FORMAT_LEGAL), CONSTANT(vnDATA_PAGE_FORMAT_A3),
    CONSTANT(vnDATA_PAGE_FORMAT_A4), CONSTANT(vnDATA_PAGE_FORMAT_A5),
    CONSTANT(vnDATA_PAGE_FORMAT_B4), CONSTANT(vnDATA_PAGE_FORMAT_B5));

ENUMERATION(PageDirectionEnum, VnDataPageDirectionEnum,
    CONSTANT(vnDATA_PAGE_DIRECTION_UNDEFINED), CONSTANT(vnDATA_PAGE_DIRECTION_PORTRAIT),
    CONSTANT(vnDATA_PAGE_DIRECTION_LANDSCAPE));

ENUMERATION(PageMarginEnum, VnDataPageMarginEnum,
    CONSTANT(vnDATA_PAGE_MARGIN_NORMAL), CONSTANT(vnDATA_PAGE_MARGIN_NARROW),
    CONSTANT(vnDATA_PAGE_MARGIN_MODERATE), CONSTANT(vnDATA_PAGE_MARGIN_WIDE));

ENUMERATION(ConfigHeaderTypeEnum, VnDataConfigHeaderTypeEnum,
    CONSTANT(vnDATA_HEADER_STANDARD), CONSTANT(vnDATA_HEADER_USER_DEFINED));

ENUMERATION(UnitDefinitionTypeEnum, VnDataUnitDefinitionTypeEnum,
    CONSTANT(vnDATA_UNIT_DEF_TYPE_REGISTR), CONSTANT(vnDATA_UNIT_DEF_TYPE_MEASSYS));

ENUMERATION(UnitDisplayTypeEnum, VnDataUnitDisplayTypeEnum,
    CONSTANT(vnDATA_UNIT_DISPLAY_NONE), CONSTANT(vnDATA_UNIT_DISPLAY_ABBREV),
    CONSTANT(vnDATA_UNIT_DISPLAY_FULL));

ENUMERATION(UIStatusEnum, VnDataUIStatusEnum,
    CONSTANT(vnDATA_UI_STATUS_IDLE), CONSTANT(vnDATA_UI_STATUS_REFRESH),
    CONSTANT(vnDATA_UI_STATUS_ERROR));

ENUMERATION(PVItemLimitEnum, VnDataPVItemLimitEnum,
    CONSTANT(vnDATA_NO_LIMITS_CONFIGURED), CONSTANT(vnDATA_WITHIN_LIMITS),
    CONSTANT(vnDATA_UPPER_LIMIT_VIOLATED), CONSTANT(vnDATA_LOWER_LIMIT_VIOLATED));

STRUCTURE(IdentType, VnComIdentType,
    FIELD(Internal, kUdint));

STRUCTURE(StatusIDType, VnDataStatusIDType,
    FIELD(ID, kErrorEnum),
    FIELD(Severity, kSeveritiesEnum),
    FIELD(Code, kUint));

STRUCTURE(DiagType, VnDataDiagType,
    FIELD(StatusID, kStatusIDType));

STRUCTURE(InfoType, VnDataInfoType,
    FIELD(Diag, kDiagType));

STRUCTURE(RecorderHeaderType, VnDataRecorderHeaderType,
    FIELD(Name, kString),
    FIELD(Description, kString));

STRUCTURE(RecorderInfoType, VnDataRecorderInfoType,
    FIELD(FileCount, kUint),
    FIELD(CurrentFileName, kString),
    FIELD(CurrentFileSize, kUdint),
    FIELD(CurrentBufferSize, kUint),
    FIELD(RegisteredPVCount, kUint),
    FIELD(TotalSamples, kUdint),
    FIELD(ValueOutsideLimits, kBool),
    FIELD(Diag, kDiagType));

STRUCTURE(ConfigHeaderRowType, VnDataConfigHeaderRowType,
    FIELD(Text, kString),
    FIELD(HorizontalRule, kBool));

STRUCTURE(ConfigHeaderType, VnDataConfigHeaderType,
    FIELD(Type, kConfigHeaderTypeEnum, "vnDATA_HEADER_STANDARD"),
    FIELD(Title, kString),
    FIELD(Icon, kString),
    FIELD(Row, kConfigHeaderRowType));

STRUCTURE(FormatType, VnDataFormatType,
    FIELD(FileType, kFileTypeEnum, "vnDATA_FILE_TYPE_CSV"),
    FIELD(Font, kFontTypeEnum, "vnDATA_FONT_COURIER"),
    FIELD(Language, kString),
    FIELD(PageFormat, kPageFormatEnum, "vnDATA_PAGE_FORMAT_A4"),
    FIELD(PageDirection, kPageDirectionEnum, "vnDATA_PAGE_DIRECTION_PORTRAIT"),
    FIELD(PageMargin, kPageMarginEnum, "vnDATA_PAGE_MARGIN_NORMAL"),
    FIELD(OwnerPassword, kString, "", kSecret),
    FIELD(UserPassword, kString, "", kSecret),
    FIELD(AllowPrint, kBool),
    FIELD(AllowCopy, kBool),
    FIELD(AllowEdit, kBool),
    FIELD(Header, kConfigHeaderType));

STRUCTURE(UnitDefinitionType, VnDataUnitDefinitionType,
    FIELD(Type, kUnitDefinitionTypeEnum, "vnDATA_UNIT_DEF_TYPE_REGISTR"),
    FIELD(UnitDisplay, kUnitDisplayTypeEnum, "vnDATA_UNIT_DISPLAY_ABBREV"),
    FIELD(MeasurementSystem, kString));

STRUCTURE(RecorderConfigType, VnDataRecorderConfigType,
    FIELD(MaxNumberOfFiles, kUint, "1"),
    FIELD(MaxFileSize, kUdint, "1000"),
    FIELD(DecimalDigits, kUint, "2"),
    FIELD(SaveInterval, kTime, "T#10s"),
    FIELD(BufferSize, kUint, "100"),
    FIELD(PowerFailSafe, kBool, "TRUE"),
    FIELD(FileNamePattern, kString, "'Datalog_%Y_%m_%d_%H_%M_%S.csv'"),
    FIELD(TimeStampPattern, kString, "'%Y %m %d %H:%M:%S:%L'"),
    FIELD(ColumnSeparator, kString, "';'"),
    FIELD(DecimalMark, kString, "','"),
    FIELD(AutoSave, kBool, "TRUE"),
    FIELD(OverwriteOldestFile, kBool, "FALSE"),
    FIELD(SaveInitialValues, kBool, "FALSE"),
    FIELD(Format, kFormatType),
    FIELD(UnitDefinition, kUnitDefinitionType));

STRUCTURE(TableUISetupType, VnDataTableUISetupType,
    FIELD(ValueListSize, kUint, "20"),
    FIELD(ValueListScrollWindow, kUsint, "1"),
    FIELD(PVListSize, kUint, "10"),
    FIELD(PVListScrollWindow, kUsint, "1"));

STRUCTURE(TableUIPVItemType, VnDataTableUIPVItemType,
    FIELD(Name, kString),
    FIELD(Description, kString),
    FIELD(DescriptionIndex, kUint),
    FIELD(Unit, kString),
    FIELD(Value, kLreal),
    FIELD(LimitMonitor, kPVItemLimitEnum));

STRUCTURE(TableType, VnDataTableType,
    FIELD(PV, kTableUIPVItemType),
    FIELD(Index, kUdint),
    FIELD(TimeStamp, kString),
    FIELD(StepUp, kBool),
    FIELD(PageUp, kBool),
    FIELD(StepDown, kBool),
    FIELD(PageDown, kBool),
    FIELD(StepLeft, kBool),
    FIELD(PageLeft, kBool),
    FIELD(StepRight, kBool),
    FIELD(PageRight, kBool),
    FIELD(RangeStartRows, kReal),
    FIELD(RangeEndRows, kReal),
    FIELD(RangeStartColumns, kReal),
    FIELD(RangeEndColumns, kReal));

STRUCTURE(TableUIConnectType, VnDataTableUIConnectType,
    FIELD(Table, kTableType),
    FIELD(Status, kUIStatusEnum),
    FIELD(AutoRefresh, kBool, "TRUE"),
    FIELD(Refresh, kBool, "FALSE"),
    FIELD(Language, kString, "''"));

STRUCTURE(StatisticsUISetupType, VnDataStatisticsUISetupType,
    FIELD(PVListSize, kUint, "10"),
    FIELD(PVListScrollWindow, kUsint, "1"));

STRUCTURE(StatisticsUIPVItemType, VnDataStatisticsUIPVItemType,
    FIELD(Name, kString),
    FIELD(Description, kString),
    FIELD(Unit, kString),
    FIELD(Minimum, kLreal),
    FIELD(Maximum, kLreal),
    FIELD(Mean, kLreal),
    FIELD(Range, kLreal),
    FIELD(StandardDeviation, kLreal),
    FIELD(DescriptionIndex, kUint));

STRUCTURE(StatisticsUITableType, VnDataStatisticsUITableType,
    FIELD(Data, kStatisticsUIPVItemType),
    FIELD(StepLeft, kBool),
    FIELD(PageLeft, kBool),
    FIELD(StepRight, kBool),
    FIELD(PageRight, kBool),
    FIELD(RangeStart, kReal),
    FIELD(RangeEnd, kReal));

STRUCTURE(StatisticsUIConnectType, VnDataStatisticsUIConnectType,
    FIELD(Table, kStatisticsUITableType),
    FIELD(Status, kUIStatusEnum),
    FIELD(Language, kString, "''"));

// clang-format on

#undef ENUMERATION
#undef CONSTANT
#undef STRUCTURE
#undef FIELD

// The name of a status; null when it is none of the constants.
constexpr const char* nameOf(VnDataErrorEnum status) {
    for (const Constant& constant : kErrorEnum.constants) {
        if (constant.value == status) {
            return constant.name;
        }
    }
    return nullptr;
}

}  // namespace vorn::Iec
