#pragma once

#include <string>

#include "platform/ComService.h"
#include "platform/Registry.h"

namespace vorn::Internal {

// The job that takes a configuration block's faceplate and registry away. It is a member of the
// component, and is posted without handing it over.
class ConfigurationRecycler final : public IFunction {
public:
    void setContext(IRegistry* registry, const char* instanceName, bool removeWebHandler);
    Status execute() override;

private:
    void removePellix_();

    IRegistry* registry_ = nullptr;
    bool removeWebHandler_ = false;
    bool webHandlerDone_ = false;
    std::string instanceName_;
};

}  // namespace vorn::Internal
