// Short-lived access to one section of a configuration, for the background.
#pragma once

#include "platform/ConfigService.h"

namespace vorn {

// Without the configuration service the status and every answer are Code::kServiceMissing.
class ConfigReaderWriterBase {
public:
    // The name must outlive the object.
    explicit ConfigReaderWriterBase(const char* configurationName);
    ConfigReaderWriterBase(const ConfigReaderWriterBase&) = delete;
    ConfigReaderWriterBase& operator=(const ConfigReaderWriterBase&) = delete;

    // Of the last operation. Negative after construction means that no section is open.
    Status status() const { return status_; }

    Status createConfiguration(const char* typeName);
    Status createSection(const char* sectionName);
    Status deleteConfiguration();

protected:
    ~ConfigReaderWriterBase() = default;

    Tevik::Pointer<IConfigService> service_;
    Status status_;
    const char* configurationName_;
};

class ConfigReader : public ConfigReaderWriterBase {
public:
    using ConfigReaderWriterBase::ConfigReaderWriterBase;

    // Opens the section, which is created if need be.
    ConfigReader(const char* configurationName, const char* sectionName);
    ~ConfigReader();

    // Does nothing while a section is open.
    Status accessSection(const char* sectionName);

    // Null while none is open.
    IConfigReader* section() const { return section_; }

private:
    IConfigReader* section_ = nullptr;
};

class ConfigWriter : public ConfigReaderWriterBase {
public:
    using ConfigReaderWriterBase::ConfigReaderWriterBase;

    // Opens the section, which is created if need be. So is the configuration, unless `typeName` is
    // null.
    ConfigWriter(const char* configurationName, const char* sectionName, const char* typeName);
    ~ConfigWriter();

    // Does nothing while a section is open.
    Status accessSection(const char* sectionName);

    // Null while none is open.
    IConfigAccessor* section() const { return section_; }

    // Closes the section and saves the configuration.
    Status save();

private:
    IConfigAccessor* section_ = nullptr;
};

}  // namespace vorn
