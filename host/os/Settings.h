#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "host/os/CriticalSection.h"
#include "host/os/Journal.h"
#include "platform/Settings.h"

namespace host {

// The library's secrets, from a file that only its owner can read. The first start fills it with
// random values. A damaged file is reported and left for a person to mend, since new secrets would
// not open what the old ones protect; the settings are then missing. For any thread.
class Settings {
public:
    Settings(std::filesystem::path file, Journal& journal);

    const std::filesystem::path& path() const { return path_; }

    // Empty when it is missing.
    std::string get(LibrarySetting setting) const;

    // For this run only: the file stays as it is.
    void set(LibrarySetting setting, std::string value);
    void remove(LibrarySetting setting) { set(setting, {}); }

    // As ReadLibrarySetting.
    uint32_t read(LibrarySetting setting, char* buffer, uint32_t size) const;

private:
    void generate() const;
    bool load();

    const std::filesystem::path path_;
    mutable CriticalSection section_;
    std::array<std::string, 3> values_;
};

}  // namespace host
