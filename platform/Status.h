// Status codes and event identifiers that pass between the library and its controller. Those that
// a block can show are in VnData.h.
#pragma once

#include <cstdint>

#include "VnData.h"

namespace vorn {

// 0 is success, a positive value information, a negative one a warning or an error.
using Status = int32_t;

constexpr VnComSeveritiesEnum severityOf(Status status) {
    return static_cast<VnComSeveritiesEnum>(static_cast<uint32_t>(status) >> 30);
}

constexpr uint16_t codeOf(Status status) {
    return static_cast<uint16_t>(status);
}

constexpr bool isError(Status status) {
    return severityOf(status) == vnCOM_SEV_ERROR;
}

constexpr bool isWarning(Status status) {
    return severityOf(status) == vnCOM_SEV_WARNING;
}

// An operating-system status as an error; 0 stays 0.
constexpr Status fromOsStatus(uint16_t status) {
    return status == 0 ? 0 : static_cast<Status>(0xC0000000U | status);
}

// One list gives the library its constants and the controller the names that it logs.
// clang-format off
#define VORN_STATUS_CODES(CODE)                    \
    CODE(CallAgain,                    0x4000FFFF) \
    CODE(NullPointer,                  0x80000005) \
    CODE(Aborted,                      0x80000007) \
    CODE(InvalidValue,                 0x80000008) \
    CODE(NotSupported,                 0xD000270F) \
    CODE(Failed,                       0xFFFFFFFF) \
    CODE(NoFreeObjectName,             0xC000507C) \
    CODE(ObjectPrefixTooLong,          0xC0005080) \
    CODE(ObjectNotFound,               0xC0005081) \
    CODE(UnknownDevice,                0xC000513E) \
    CODE(DebugText,                    0x409003E7) \
    CODE(NoComService,                 0xC09003E8) \
    CODE(ServiceMissing,               0xC09003E9) \
    CODE(NoSectionOpen,                0xC09003EB) \
    CODE(NoFileOpen,                   0xC09003EC) \
    CODE(NullData,                     0xC09003ED) \
    CODE(BadArgument,                  0xC09003EF) \
    CODE(RegistryNotCreated,           0xC09003F1) \
    CODE(WebHandlerNotRegistered,      0xC09003F2) \
    CODE(ServiceNotRegistered,         0xC09003F3) \
    CODE(ChildNotRemoved,              0xC09003F4) \
    CODE(WebHandlerNotRemoved,         0xC09003F5) \
    CODE(ConfigurationNotCreated,      0xC09003F6) \
    CODE(ChildExists,                  0xC09003F7) \
    CODE(NoPvName,                     0xC09003F9) \
    CODE(FaceplateInitFailed,          0xC09003FA) \
    CODE(UnknownInfoRevision,          0xC09003FB) \
    CODE(ServicesVersion,              0x40900407) \
    CODE(LegacyVersion,                0x4090040F) \
    CODE(ControlVersion,               0x40900410) \
    CODE(PasswordUnreadable,           0xC0900412) \
    CODE(PasswordsInvalid,             0xC0900413) \
    CODE(OutOfMemory,                  0xC0900414) \
    CODE(PasswordsAlike,               0xC0900415) \
    CODE(UnknownConfiguration,         0xC09005F0) \
    CODE(NoUnitText,                   0x40900610) \
    CODE(PvTypePassedOver,             0x8090089D) \
    CODE(PvNotLocated,                 0x8090089E) \
    CODE(TextOverflow,                 0xC0900D49) \
    CODE(UnsupportedType,              0xC0900D4D) \
    CODE(NoSaveIntervalPossible,       0xC0900D4E) \
    CODE(NoPowerFailSafeMemory,        0xC0900D50) \
    CODE(BadFileNamePattern,           0xC0900D51) \
    CODE(NoPdfService,                 0xC0900D52) \
    CODE(LargeBuffer,                  0x40900D53) \
    CODE(SurvivingRowsDropped,         0x80900D54) \
    CODE(RowsWaitInFiles,              0x80900D55) \
    CODE(NoSuchVariable,               0xC0902710) \
    CODE(LoadedWithWarning,            0x80902713)
// clang-format on

namespace Code {
#define VORN_DEFINE_CODE(name, value) inline constexpr Status k##name = static_cast<Status>(value);
VORN_STATUS_CODES(VORN_DEFINE_CODE)
#undef VORN_DEFINE_CODE
}  // namespace Code

}  // namespace vorn
