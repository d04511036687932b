#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "model/InfoProvider.h"
#include "platform/Tasks.h"
#include "storage/files/FileWrapper.h"
#include "storage/files/ListFiles.h"

namespace vorn::VnData {

// What the writers of one recorder have in common. All of it outlives them.
struct Destination {
    IFileWrapper& file;
    const std::string& device;  // changes only between two saves
    ListFiles& listFiles;
    InfoProvider& info;
    KZ::Core::Mutex& mutex;  // the recorder's critical section
    // Grows after each change of what any of the writers shows, so that the cyclic task need look
    // at them only then.
    std::atomic<uint32_t>& changes;
};

// The names and the limits of a series of files. They follow the configuration.
struct SeriesRules {
    const std::string& pattern;
    const uint32_t& maxFiles;
    const uint32_t& maxFileSize;           // kB
    uint32_t maxFileSizeCap = UINT32_MAX;  // kB, whatever maxFileSize becomes
};

// Limits for a series that is not to have any, and for one that has a file for each write.
inline constexpr uint32_t kAnyNumberOfFiles = 0x7FFFFFFF;
inline constexpr uint32_t kOneWritePerFile = 0;

}  // namespace vorn::VnData
