#pragma once

#include "host/services/ConfigService.h"

namespace host {

// The protected values of the store. Reading one during a change notice touches no file.
class SecureConfigService final : public vorn::ServiceBase<vorn::ISecureConfigService> {
public:
    explicit SecureConfigService(ConfigService& store) : ServiceBase(kName), store_(store) {}

    // The path is protected in configurations of every type.
    vorn::Status defineProperty(const char* type, const char* path, const char* key,
                                uint32_t keyLength, uint32_t reserved1,
                                uint32_t reserved2) override;
    vorn::Status getValue(const char* configuration, const char* path, char* buffer,
                          uint32_t* length) override;

private:
    ConfigService& store_;
};

}  // namespace host
