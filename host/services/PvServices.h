// The services that know the control program's variables by their addresses.
#pragma once

#include "host/os/Variables.h"
#include "host/services/ConfigService.h"

namespace host {

// Copies between the store and a declared VnDataRecorderConfigType. For the background.
class PvConfigService final : public vorn::ServiceBase<vorn::IPVConfigService> {
public:
    PvConfigService(const Variables& variables, ConfigService& store)
        : ServiceBase(kName), variables_(variables), store_(store) {}

    // A failure leaves the store as it was.
    vorn::Status storeVariable(vorn::IConfigAccessor& section, const void* variable,
                               const char* name, uint32_t nameLength) override;

    // Code::kLoadedWithWarning when a member kept its value because the stored one is missing or
    // does not fit.
    vorn::Status loadVariable(vorn::IConfigReader& section, void* variable, const char* name,
                              uint32_t nameLength) override;

private:
    vorn::Status check(const void* variable) const;

    const Variables& variables_;
    ConfigService& store_;
};

class PvNameService final : public vorn::ServiceBase<vorn::IPVNameService> {
public:
    explicit PvNameService(const Variables& variables)
        : ServiceBase(kName), variables_(variables) {}

    vorn::Status getPvName(char* buffer, uint32_t size, const void* variable, uint32_t reserved,
                           bool withTask) override;

private:
    const Variables& variables_;
};

}  // namespace host
