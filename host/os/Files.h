#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/os/Clocks.h"
#include "host/os/Descriptor.h"
#include "host/os/Place.h"
#include "host/os/WriteIntent.h"
#include "platform/Files.h"

namespace host {

// The file devices, and the files and listings that are open on them. For any thread that may wait.
// Files are dated by the machine's clock, also in simulated time, so that their order holds across
// restarts and among files that others have put there.
class Files {
public:
    Files(const std::filesystem::path& directory, const Clocks& clocks);

    // Makes `folder`, below the controller's directory, a device and answers its path, or throws.
    // The case of a device's name does not matter. DevLink takes such a folder as its parameter.
    std::filesystem::path addDevice(const std::string& name, const std::string& folder);

    // The bytes of "Device:file", or of "file" on the first device that has it.
    std::optional<std::string> content(const std::string& name);

    // Files and listings that have not been closed.
    size_t openHandles();

    // The calls of platform/Files.h; each answers its status.
    uint16_t open(FileOpenCall& call);
    uint16_t create(FileCreateCall& call);
    uint16_t read(FileReadCall& call);
    uint16_t write(FileWriteCall& call);
    uint16_t close(HandleCall& call);
    uint16_t remove(PathCall& call);
    uint16_t link(DevLinkCall& call);
    uint16_t unlink(HandleCall& call);
    uint16_t checkFolder(PathCall& call);
    uint16_t createFolder(PathCall& call);
    uint16_t removeFolder(PathCall& call);
    uint16_t openListing(DirOpenCall& call);
    uint16_t readListing(DirReadCall& call);
    uint16_t restartListing(DirReadCall& call);
    uint16_t closeListing(HandleCall& call);

    // After a close that failed the handle stays good, but its owner may never come back. This
    // gives up the descriptor until it does.
    void setAside(uint32_t ident);

private:
    struct Device {
        std::string name;
        std::filesystem::path path;
        uint32_t link;  // 0 unless DevLink made it
    };

    struct OpenFile {
        Place place;
        int access;
        Descriptor descriptor = {};
        bool created = false;
        bool unsynced = false;

        // Opens the descriptor again after a release.
        bool ready();

        // Puts what was written on the medium, and gives up the descriptor even if that fails.
        bool release();
    };

    struct Listing {
        Place place;
        std::vector<DirEntry> entries = {};
        size_t next = 0;
    };

    Device* findDevice(const char* name);
    Place locate(const char* device, const char* name);
    OpenFile* readyFile(uint32_t ident);
    void markChanged(OpenFile& file);

    const std::filesystem::path directory_;
    const Clocks& clocks_;
    std::mutex mutex_;
    WriteIntent intent_;
    std::vector<Device> devices_;
    std::map<uint32_t, OpenFile> files_;
    std::map<uint32_t, Listing> listings_;
    uint32_t lastIdent_ = 0;
    std::chrono::microseconds lastChange_{};
};

}  // namespace host
