// The background work behind a configuration block's Load and Save.
#pragma once

#include <string>

#include "platform/ComService.h"
#include "platform/ConfigService.h"

namespace vorn::Internal {

inline constexpr const char* CONFIG_LOG_SOURCE = "vorn.Config";

// The owner of a job, which it must outlive.
class IConfigurationReaderWriter {
public:
    virtual ~IConfigurationReaderWriter() = default;
    virtual Status write(IConfigAccessor& section) = 0;
    virtual Status read(IConfigReader& section) = 0;
    virtual const char* sectionName() const = 0;
    virtual const char* configName() const = 0;
};

// Opens a section and hands it to the owner.
class ConfigurationJob : public IFunction {
public:
    ConfigurationJob(IConfigurationReaderWriter* owner, const char* configurationName,
                     const char* section)
        : owner_(owner), configurationName_(configurationName), section_(section) {}

protected:
    // Logs why the section did not open, and answers `failure`.
    Status notOpened_(Status cause, Status failure) const;

    IConfigurationReaderWriter* owner_;
    std::string configurationName_;
    std::string section_;
};

class ReadConfiguration final : public ConfigurationJob {
public:
    using ConfigurationJob::ConfigurationJob;
    Status execute() override;
};

class WriteConfiguration final : public ConfigurationJob {
public:
    using ConfigurationJob::ConfigurationJob;
    Status execute() override;
};

class ComponentConfigurationBase : public IConfigurationReaderWriter {
public:
    // Each posts a job that reports to `result`. An error means that none was posted.
    Status startRead(IAsyncResult* result, const char* configurationName);
    Status startWrite(IAsyncResult* result, const char* configurationName);

protected:
    // These copy between a section and a variable, and answer a status for the block to show.
    static Status loadVariable_(IConfigReader& section, void* variable);
    static Status storeVariable_(IConfigAccessor& section, const void* variable);

private:
    template <class Job>
    bool post_(IAsyncResult* result, const char* configurationName);

    static Status handleMissingConfigService_(Status failure);
};

}  // namespace vorn::Internal
