#pragma once

#include <optional>
#include <string>

#include "platform/ConfigService.h"

namespace vorn {

// The secrets of PDF recording. Each is missing when it cannot be had or is malformed.
class SecurePassword {
public:
    // A protected key of a configuration. A failure is logged.
    static std::optional<std::string> read(const char* configName, const char* path);

    static std::optional<std::string> defaultOwnerPassword();
    static std::optional<std::string> keyPhrase();

private:
    static Tevik::Pointer<ISecureConfigService> secureConfigService_();
};

}  // namespace vorn
