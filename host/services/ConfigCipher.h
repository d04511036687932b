#pragma once

#include <array>
#include <map>
#include <mutex>

#include "host/services/ConfigValues.h"

namespace host {

// Encrypts the protected values of a configuration with AES-256-GCM. A value opens only at the path
// that it was sealed for, such as "DataRecorder/Format/UserPassword". For any thread.
class ConfigCipher {
public:
    using Key = std::array<unsigned char, 32>;

    void protect(const std::string& path, std::string_view keyPhrase);
    bool protects(const std::string& path) const { return keyFor(path).has_value(); }

    // An empty text stays as it is. Any other is refused unless the path is protected.
    std::optional<Json> seal(const std::string& path, const std::string& text) const;

    // A value that is not there is the empty text; one that was tampered with is nothing.
    std::optional<std::string> open(const std::string& path, const Json* value) const;

private:
    std::optional<Key> keyFor(const std::string& path) const;

    mutable std::mutex mutex_;
    std::map<std::string, Key> keys_;
};

}  // namespace host
