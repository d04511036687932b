#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "host/os/Descriptor.h"
#include "platform/Files.h"

namespace host {

// Whether a path is relative and never steps up.
bool staysInside(const std::filesystem::path& path);

// A name on a file device. It is followed one folder at a time and never through a symbolic link,
// so it cannot lead off the device. The operations answer the statuses of platform/Files.h.
class Place {
public:
    // An empty `device` stands for one that is not known.
    Place(std::filesystem::path device, std::filesystem::path name)
        : device_(std::move(device)), name_(std::move(name)) {}

    const std::filesystem::path& device() const { return device_; }
    const std::filesystem::path& name() const { return name_; }

    uint16_t openFile(int flags, Descriptor& file) const;
    uint16_t removeFile() const;

    uint16_t openFolder(Descriptor& folder) const { return descend(name_, folder); }
    uint16_t createFolder() const;
    uint16_t removeFolder() const;

    // Newest first, dated in a local time that is `utcOffset` ahead.
    uint16_t list(std::chrono::seconds utcOffset, std::vector<DirEntry>& entries) const;

    // The folder that holds the name.
    uint16_t openParent(Descriptor& folder) const;

private:
    uint16_t descend(const std::filesystem::path& path, Descriptor& folder) const;

    std::filesystem::path device_;
    std::filesystem::path name_;
};

}  // namespace host
