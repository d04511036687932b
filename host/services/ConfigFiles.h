#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "host/os/Journal.h"
#include "host/services/ConfigValues.h"
#include "platform/Status.h"

namespace host {

// The configurations: one JSON file each, an object of sections. Failures go to the journal. For
// any thread, but for one writer at a time.
class ConfigFiles {
public:
    using Content = std::shared_ptr<const Json>;

    struct Reading {
        vorn::Status status;  // kUnknownConfiguration without a file, kFailed for a damaged one
        Content content;
    };

    ConfigFiles(std::filesystem::path folder, Journal& journal);

    // Lies in the folder, whatever the name.
    std::filesystem::path path(const std::string& name) const;

    Reading read(const std::string& name);
    vorn::Status write(const std::string& name, const Json& content);
    vorn::Status remove(const std::string& name);

    // What was last read or written. Goes to the file only if that was never.
    Reading latest(const std::string& name);

private:
    Content remember(const std::string& name, Json content);
    vorn::Status fail(const std::string& name, const char* reason);

    const std::filesystem::path folder_;
    Journal& journal_;
    std::mutex mutex_;
    std::map<std::string, Content> latest_;
};

}  // namespace host
