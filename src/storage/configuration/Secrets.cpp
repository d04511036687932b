/*
 * Fetches the secrets of PDF recording from two sources: a protected key from the configuration
 * service, and the owner password and key phrase from library settings. Failures come back as an
 * empty optional, so a caller must test the result before use.
 */
#include "storage/configuration/Secrets.h"

#include <llvm/ADT/StringExtras.h>

#include <algorithm>

#include "_Shared/logging/Log.h"
#include "_Shared/services/Com.h"
#include "platform/Settings.h"

namespace vorn {
namespace {

// All or nothing: a short read or a single character that isAllowed refuses discards the whole
// text.
std::optional<std::string> readSetting(LibrarySetting setting, bool (*isAllowed)(char)) {
    const uint32_t length = settingLength(setting);
    std::string text(length, '\0');
    if (ReadLibrarySetting(setting, text.data(), length) != length ||
        !std::ranges::all_of(text, isAllowed)) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::optional<std::string> SecurePassword::read(const char* configName, const char* path) {
    char buffer[200] = {};
    uint32_t length = sizeof buffer;

    const auto service = secureConfigService_();
    // A missing service becomes a status too, so that both kinds of failure reach the log below.
    Status status =
        service ? service->getValue(configName, path, buffer, &length) : Code::kServiceMissing;
    // The string below takes `length` bytes from the buffer, so a reported length above 200 would
    // read past its end.
    if (status >= 0 && length > sizeof buffer) {
        status = Code::kBadArgument;
    }
    if (status < 0) {
        Log::event(status, Code::kPasswordUnreadable, configName).with(path).send();
        return std::nullopt;
    }
    return std::string(buffer, length);
}

std::optional<std::string> SecurePassword::defaultOwnerPassword() {
    return readSetting(LibrarySetting::DefaultOwnerPassword, llvm::isAlpha);
}

std::optional<std::string> SecurePassword::keyPhrase() {
    return readSetting(LibrarySetting::KeyPhrase, llvm::isPrint);
}

Tevik::Pointer<ISecureConfigService> SecurePassword::secureConfigService_() {
    return vornCom::service<ISecureConfigService>();
}

}  // namespace vorn
