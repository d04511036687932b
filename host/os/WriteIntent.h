#pragma once

#include <filesystem>

#include "host/os/Descriptor.h"
#include "host/os/Place.h"

namespace host {

// The note that a write is under way. A process that is killed inside a write leaves a part of the
// bytes behind; the note lets the next start cut them off.
class WriteIntent {
public:
    // Undoes the write that the last run on the controller's directory did not finish.
    explicit WriteIntent(const std::filesystem::path& directory);

    bool begin(const Place& file, uint64_t oldLength);
    bool end();

private:
    void rollBack();

    std::filesystem::path directory_;
    Descriptor note_;
};

}  // namespace host
