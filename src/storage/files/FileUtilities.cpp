/*
 * Names, probes, deletes and reports on files for the writers. A probe opens the shared wrapper
 * with `noCreate` set, takes its answer and closes the wrapper even when the open failed. So a
 * caller cannot keep the wrapper open across a probe: it is closed on return. Deletion goes
 * straight to the operating system and leaves the wrapper alone.
 */
#include "storage/files/FileUtilities.h"

#include "_Shared/logging/Log.h"
#include "model/Time.h"
#include "storage/CsvFormat.h"

namespace vorn::VnData {

void FileUtilities::generateName(const std::string& pattern, std::string& name,
                                 InfoProvider& info) {
    char text[100] = {};
    if (Time::getDTStringByPattern(pattern, text, sizeof text) == 0) {
        name = text;
    } else {
        Log::event(Code::kBadFileNamePattern, info.registry).with(pattern.c_str()).send();
        name = "temporaryFileName.txt";
    }
}

Status FileUtilities::lookFor(IFileWrapper& file, const std::string& name,
                              const std::string& device) {
    const Status status = file.open(name.c_str(), device.c_str(), true);
    file.close();
    return status;
}

bool FileUtilities::fileExists(IFileWrapper& file, const std::string& name,
                               const std::string& device) {
    // Any failure counts as absent here. A caller that must tell a missing file from a device that
    // cannot be read needs lookFor().
    return lookFor(file, name, device) == 0;
}

uint32_t FileUtilities::size(IFileWrapper& file, const std::string& name,
                             const std::string& device) {
    // An empty file also gives 0, so this result alone does not show whether the file exists.
    const uint32_t bytes = file.open(name.c_str(), device.c_str(), true) == 0 ? file.size() : 0;
    file.close();
    return bytes;
}

bool FileUtilities::beginsAsCsv(IFileWrapper& file, const std::string& name,
                                const std::string& device) {
    // Exactly as long as the key, with no terminator, so the comparison below has to pass the
    // length.
    char start[Csv::kSeparatorKey.size()] = {};
    const bool isCsv =
        file.open(name.c_str(), device.c_str(), true) == 0 &&
        (file.size() == 0 || (file.read(start, sizeof start) == 0 &&
                              llvm::StringRef(start, sizeof start) == Csv::kSeparatorKey));
    file.close();
    return isCsv;
}

bool FileUtilities::beginsWith(IFileWrapper& file, const std::string& name,
                               const std::string& device, const std::string& text) {
    std::string start(text.size(), '\0');
    // The size is tested before the read, so a file shorter than `text` answers false without
    // being read.
    const bool begins =
        file.open(name.c_str(), device.c_str(), true) == 0 && file.size() >= text.size() &&
        file.read(start.data(), static_cast<uint32_t>(start.size())) == 0 && start == text;
    file.close();
    return begins;
}

Status FileUtilities::deleteFile(const std::string& name, const std::string& device) {
    PathCall call{.device = device.c_str(), .path = name.c_str()};
    return Os::complete(FileDelete, call);
}

Status FileUtilities::report(Status status, InfoProvider& info) {
    // Only negative values are failures; a positive status passes through unlogged.
    if (status < 0) {
        Log::event(status, vnDATA_ERR_FILE_SYSTEM, info.registry).send();
    }
    return status;
}

}  // namespace vorn::VnData
