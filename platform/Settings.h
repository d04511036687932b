// The library's secrets. The controller keeps them, so that none is built into the module.
#pragma once

#include "platform/Os.h"

enum class LibrarySetting : uint32_t {
    SecurePropertiesKey,   // protects the stored passwords: printable ASCII
    KeyPhrase,             // encrypts the intermediate files: printable ASCII
    DefaultOwnerPassword,  // of documents for which none is configured: ASCII letters
};

constexpr uint32_t settingLength(LibrarySetting setting) {
    constexpr uint32_t kLengths[] = {32, 127, 27};
    return kLengths[static_cast<uint32_t>(setting)];
}

// Controller: copies up to `size` bytes of a setting, unterminated, and answers the setting's whole
// length: 0 when it is missing. Does not block. Without SecurePropertiesKey the start declares no
// secure keys; without either of the others a PDF recorder refuses to start.
OS_CALL uint32_t ReadLibrarySetting(LibrarySetting setting, char* buffer, uint32_t size);
