#pragma once

#include <string>

#include "model/InfoProvider.h"
#include "platform/Files.h"
#include "storage/files/FileWrapper.h"

namespace vorn::VnData {

inline constexpr Status kNoSuchFile = fromOsStatus(Os::kFileNotFound);

struct FileUtilities {
    // The pattern at the present time. A pattern that cannot be used is logged and gives a fixed
    // name.
    static void generateName(const std::string& pattern, std::string& name, InfoProvider& info);

    // 0 when the file is there, kNoSuchFile when it is not, or why that is not known.
    static Status lookFor(IFileWrapper& file, const std::string& name, const std::string& device);
    static bool fileExists(IFileWrapper& file, const std::string& name, const std::string& device);

    // 0 for a file that cannot be opened.
    static uint32_t size(IFileWrapper& file, const std::string& name, const std::string& device);
    static Status deleteFile(const std::string& name, const std::string& device);

    // Whether the file opens and begins as a CSV file does, or is empty, as a power cut between
    // its creation and its headings leaves it.
    static bool beginsAsCsv(IFileWrapper& file, const std::string& name, const std::string& device);
    // Whether the file opens and begins with `text`.
    static bool beginsWith(IFileWrapper& file, const std::string& name, const std::string& device,
                           const std::string& text);

    // Logs a failed file operation. Answers `status` either way.
    static Status report(Status status, InfoProvider& info);
};

}  // namespace vorn::VnData
