#include "host/services/SecureConfigService.h"

#include <llvm/ADT/StringExtras.h>

namespace host {

vorn::Status SecureConfigService::defineProperty(const char* /*type*/, const char* path,
                                                 const char* key, uint32_t keyLength,
                                                 uint32_t /*reserved1*/, uint32_t /*reserved2*/) {
    if (key == nullptr || keyLength == 0) {
        return vorn::Code::kBadArgument;
    }
    store_.cipher().protect(path, {key, keyLength});
    return 0;
}

vorn::Status SecureConfigService::getValue(const char* configuration, const char* path,
                                           char* buffer, uint32_t* length) {
    const auto [status, content] = store_.latest(configuration);
    if (status < 0) {
        return status;
    }
    const Json* value = content.get();
    for (const llvm::StringRef name : llvm::split(path, '/')) {
        value = childOf(value, name);
    }
    const auto text = store_.cipher().open(path, value);
    if (!text) {
        return vorn::Code::kPasswordUnreadable;
    }
    if (text->size() > *length) {
        return vorn::Code::kTextOverflow;
    }
    *length = text->copy(buffer, *length);
    return 0;
}

}  // namespace host
