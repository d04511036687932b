// The interfaces of the blocks that have a faceplate, in the order in which they are declared.
#pragma once

#include "blocks/IecText.h"
#include "platform/TypeDescriptions.h"

namespace vorn::Iec {

// An input or output of a block.
struct Member {
    const char* name;
    const Type* type;  // of what it refers to, if it is a reference
    size_t offset;
    bool isReference;
    const char* group;
    bool opensSection = false;
    size_t longest = 0;  // characters, of a STRING that is referred to: as many as the block reads
};

struct Block {
    const char* name;
    std::span<const Member> inputs;
    std::span<const Member> outputs;
};

inline constexpr const char* kParameter = "par";
inline constexpr const char* kCommand = "cmd";
inline constexpr bool kOpensSection = true;

// clang-format off
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names.
#define MEMBER(name, type, ...) \
    {#name, &type, offsetof(FB, name), std::is_pointer_v<decltype(FB::name)>, __VA_ARGS__}
#define TEXT_MEMBER(name, longest, group) \
    {#name, &kString, offsetof(FB, name), true, group, false, longest}
// NOLINTEND(bugprone-macro-parentheses)

struct RecorderTable {
    using FB = struct VnDataRecorder;
    static constexpr Member kInputs[] = {
        MEMBER(VnLink, kIdentType, kParameter),
        MEMBER(Enable, kBool, kParameter),
        MEMBER(ErrorReset, kBool, kParameter),
        MEMBER(Header, kRecorderHeaderType, kCommand, kOpensSection),
        TEXT_MEMBER(DeviceName, VnData::kLongestDeviceName, kCommand),
        MEMBER(SamplingTime, kTime, kCommand),
        MEMBER(RecordMode, kRecordModeEnum, kCommand),
        MEMBER(Record, kBool, kCommand),
        MEMBER(Trigger, kBool, kCommand),
        MEMBER(SnapShot, kBool, kCommand)};
    static constexpr Member kOutputs[] = {
        MEMBER(Active, kBool, kParameter),
        MEMBER(Error, kBool, kParameter),
        MEMBER(StatusID, kDint, kParameter),
        MEMBER(CommandBusy, kBool, kCommand, kOpensSection),
        MEMBER(Recording, kBool, kCommand),
        MEMBER(RecordDone, kBool, kCommand),
        MEMBER(SnapShotDone, kBool, kCommand),
        MEMBER(Info, kRecorderInfoType, kCommand)};
};

struct RecorderConfigTable {
    using FB = struct VnDataRecorderConfig;
    static constexpr Member kInputs[] = {
        MEMBER(VnLink, kIdentType, kParameter),
        MEMBER(Enable, kBool, kParameter),
        MEMBER(ErrorReset, kBool, kParameter),
        MEMBER(Configuration, kRecorderConfigType, kParameter),
        MEMBER(Load, kBool, kCommand),
        MEMBER(Save, kBool, kCommand)};
    static constexpr Member kOutputs[] = {
        MEMBER(Active, kBool, kParameter),
        MEMBER(Error, kBool, kParameter),
        MEMBER(StatusID, kDint, kParameter),
        MEMBER(CommandBusy, kBool, kCommand, kOpensSection),
        MEMBER(CommandDone, kBool, kCommand),
        MEMBER(Info, kInfoType, kCommand)};
};

template <class FB, const Type& Setup, const Type& Connect>
struct ScreenTable {
    static constexpr Member kInputs[] = {
        MEMBER(VnLink, kIdentType, kParameter),
        MEMBER(Enable, kBool, kParameter),
        MEMBER(ErrorReset, kBool, kParameter),
        MEMBER(UISetup, Setup, kParameter),
        MEMBER(UIConnect, Connect, kCommand)};
    static constexpr Member kOutputs[] = {
        MEMBER(Active, kBool, kParameter),
        MEMBER(Error, kBool, kParameter),
        MEMBER(StatusID, kDint, kParameter),
        MEMBER(Info, kInfoType, kCommand)};
};
// clang-format on

#undef MEMBER
#undef TEXT_MEMBER

template <class Table>
constexpr Block block(const char* name) {
    return {name, Table::kInputs, Table::kOutputs};
}

inline constexpr Block kRecorder = block<RecorderTable>("VnDataRecorder");
inline constexpr Block kRecorderConfig = block<RecorderConfigTable>("VnDataRecorderConfig");
inline constexpr Block kTableUI =
    block<ScreenTable<struct VnDataTableUI, kTableUISetupType, kTableUIConnectType>>(
        "VnDataTableUI");
inline constexpr Block kStatisticsUI =
    block<ScreenTable<struct VnDataStatisticsUI, kStatisticsUISetupType, kStatisticsUIConnectType>>(
        "VnDataStatisticsUI");

}  // namespace vorn::Iec
