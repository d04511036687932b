// Data objects: named blocks of memory that outlive a power failure. Controller: every call here.
#pragma once

#include "platform/Os.h"

namespace vorn::Os {
inline constexpr uint16_t kModuleListStart = 65535;
inline constexpr uint8_t kDataObjectKind = 65;
inline constexpr uint32_t kWithoutChecksum = 1;  // a creation option: the owner writes in place
}  // namespace vorn::Os

// Each call reads the members that it needs and fills in the others.
struct DataObjectCall {
    const char* name = nullptr;
    uint32_t ident = 0;
    uint32_t length = 0;
    uint32_t memoryCode = 0;
    uint32_t option = 0;
    void* data = nullptr;
    uint16_t status = 0;
    bool enable = false;
};

struct DataObjectWriteCall {
    uint32_t ident = 0;
    uint32_t offset = 0;
    const void* source = nullptr;
    uint32_t length = 0;
    uint16_t status = 0;
    bool enable = false;
};

struct ModuleListEntry {
    char name[12];
    uint8_t kind;
};

OS_CALL void DatObjCreate(DataObjectCall* call);  // name, length, memoryCode, option; zeroed
OS_CALL void DatObjInfo(DataObjectCall* call);    // name
OS_CALL void DatObjMove(DataObjectCall* call);    // ident, memoryCode
OS_CALL void DatObjDelete(DataObjectCall* call);  // ident
OS_CALL void DatObjWrite(DataObjectWriteCall* call);

// The module that follows `previous`, and its index; not 0 after the last.
OS_CALL uint16_t MO_list(uint16_t previous, uint16_t* index, ModuleListEntry* entry);
