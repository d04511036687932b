// Files and directories on named file devices. Controller: every call here.
//
// A name cannot leave its device. Creating never truncates, a write is whole or leaves the length
// as it was (also across a power cut), and a written file is on the medium once it is closed.
#pragma once

#include "platform/Os.h"

namespace vorn::Os {
inline constexpr uint16_t kInvalidPath = 20700;
inline constexpr uint16_t kEndOfListing = 20702;
inline constexpr uint16_t kFileExists = 20705;
inline constexpr uint16_t kFileNotFound = 20708;
inline constexpr uint16_t kFolderNotFound = 20723;
inline constexpr uint16_t kFolderExists = 20725;
inline constexpr uint16_t kUnknownDevice = codeOf(Code::kUnknownDevice);
inline constexpr uint16_t kDeviceFailure = 20799;

inline constexpr uint8_t kReadAndWrite = 2;
}  // namespace vorn::Os

struct FileOpenCall {
    const char* device = nullptr;
    const char* file = nullptr;
    uint8_t mode = 0;
    uint32_t ident = 0;   // answer
    uint32_t length = 0;  // answer
    uint16_t status = 0;
    bool enable = false;
};

struct FileCreateCall {
    const char* device = nullptr;
    const char* file = nullptr;
    uint32_t ident = 0;  // answer
    uint16_t status = 0;
    bool enable = false;
};

struct FileReadCall {
    uint32_t ident = 0;
    uint32_t offset = 0;
    void* destination = nullptr;
    uint32_t length = 0;
    uint16_t status = 0;
    bool enable = false;
};

struct FileWriteCall {
    uint32_t ident = 0;
    uint32_t offset = 0;
    const void* source = nullptr;
    uint32_t length = 0;
    uint16_t status = 0;
    bool enable = false;
};

// Closes a file or a listing, or unlinks a device.
struct HandleCall {
    uint32_t ident = 0;
    uint16_t status = 0;
    bool enable = false;
};

// Acts on a file or folder by name.
struct PathCall {
    const char* device = nullptr;
    const char* path = nullptr;
    uint16_t status = 0;
    bool enable = false;
};

struct DevLinkCall {
    const char* device = nullptr;
    const char* parameter = nullptr;
    uint32_t ident = 0;  // answer
    uint16_t status = 0;
    bool enable = false;
};

struct DirOpenCall {
    const char* device = nullptr;
    const char* path = nullptr;
    uint32_t ident = 0;  // answer
    uint16_t status = 0;
    bool enable = false;
};

struct DirEntry {
    char name[260];
    DATE_AND_TIME date;  // of the last change
    uint32_t length;
    uint32_t isFolder;
};
static_assert(sizeof(DirEntry) == 272);

// Gives the next entry, newest first, and kEndOfListing after the last. With `enable` false it
// starts the listing over.
struct DirReadCall {
    uint32_t ident = 0;
    DirEntry* entry = nullptr;
    uint32_t entrySize = 0;
    uint16_t status = 0;
    bool enable = false;
};

OS_CALL void FileOpen(FileOpenCall* call);
OS_CALL void FileCreate(FileCreateCall* call);
OS_CALL void FileRead(FileReadCall* call);
OS_CALL void FileWrite(FileWriteCall* call);
OS_CALL void FileClose(HandleCall* call);
OS_CALL void FileDelete(PathCall* call);

OS_CALL void DevLink(DevLinkCall* call);
OS_CALL void DevUnlink(HandleCall* call);

OS_CALL void DirInfo(PathCall* call);
OS_CALL void DirCreate(PathCall* call);
OS_CALL void DirDeleteEx(PathCall* call);
OS_CALL void DirOpen(DirOpenCall* call);
OS_CALL void DirReadEx(DirReadCall* call);
OS_CALL void DirClose(HandleCall* call);
