// The configuration store and the services around it. A configuration holds sections; a section
// holds keys and nested groups. An array is a group of the groups "[0]", "[1]" and so on.
#pragma once

#include "platform/Service.h"

namespace vorn {

// Controller: a key of a section, handed out by IConfigReader::property().
class IConfigProperty {
public:
    virtual ~IConfigProperty() = default;
    virtual bool isSet() = 0;
    virtual bool asBool(bool fallback) = 0;
    virtual int32_t asInt(int32_t fallback) = 0;
    virtual uint32_t asUint(uint32_t fallback) = 0;

    // Valid until the next call on the reader.
    virtual const char* asText(const char* fallback) = 0;
};

// Library: walks a section's keys and groups; handed to IConfigReader::accept().
class IConfigVisitor {
public:
    virtual ~IConfigVisitor() = default;
    virtual bool enterGroup(const char* name) = 0;
    virtual bool leaveGroup() = 0;
    virtual bool property(IConfigProperty& property) = 0;
};

// Controller: a section open for reading, from openReadSection() or handed to
// IConfigCallback::onData().
class IConfigReader {
public:
    virtual ~IConfigReader() = default;

    // 0 when the group exists. leaveGroup() follows either way; a missing group has no keys.
    virtual Status enterGroup(const char* name) = 0;
    virtual void leaveGroup() = 0;
    virtual void accept(IConfigVisitor& visitor) = 0;

    // Valid until the next call on the reader.
    virtual IConfigProperty& property(const char* key) = 0;
};

// Controller: a section open for writing, from openWriteSection(), to be passed to
// IPVConfigService.
class IConfigAccessor : public IConfigReader {};

// Library: told of a changed section, under the same rule as an IServiceCallback; handed to
// IConfigService::addConfigCallback().
class IConfigCallback {
public:
    virtual ~IConfigCallback() = default;
    virtual void onData(const char* configuration, const char* section, IConfigReader& reader) = 0;
};

// Controller, needed by the recorder and the configuration block: without it a recorder cannot be
// enabled (vnDATA_ERR_ACTIVATION, and the event ServiceMissing names it), the configuration block
// cannot load or save, and the start defines no selector rules.
class IConfigService : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0x76370528};
    static constexpr const char* kName = "vorn.Com.Config";

    // Keeps a configuration that exists.
    virtual Status createConfiguration(const char* configuration, const char* type) = 0;
    virtual Status deleteConfiguration(const char* configuration) = 0;
    virtual Status saveConfiguration(const char* configuration) = 0;

    // Keeps a section that exists; Code::kUnknownConfiguration without the configuration.
    virtual Status createSection(const char* configuration, const char* section) = 0;

    virtual void addConfigCallback(const char* configuration, const char* section,
                                   IConfigCallback* callback) = 0;
    virtual void removeConfigCallback(const char* configuration, const char* section,
                                      IConfigCallback* callback) = 0;

    virtual IConfigAccessor* openWriteSection(const char* configuration, const char* section,
                                              uint32_t reserved) = 0;
    virtual IConfigReader* openReadSection(const char* configuration, const char* section,
                                           uint32_t reserved) = 0;
    virtual void closeSection(IConfigReader* section) = 0;

    // Says that `value` of the key at `path` stands for `option`.
    virtual Status defineSelectorRule(const char* path, const char* value, const char* reserved,
                                      const char* option) = 0;
};

// Controller, optional: keys whose values are stored encrypted. Without it the start declares no
// secure keys, and a PDF recorder, which cannot read its passwords, refuses to start
// (vnDATA_ERR_RECORD_FAILURE). A CSV recorder does without it.
class ISecureConfigService : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0x55E5BD64};
    static constexpr const char* kName = "vorn.Com.ConfigSecure";

    virtual Status defineProperty(const char* type, const char* path, const char* key,
                                  uint32_t keyLength, uint32_t reserved1, uint32_t reserved2) = 0;

    // `length` brings the size of the buffer and takes back the bytes written, unterminated.
    virtual Status getValue(const char* configuration, const char* path, char* buffer,
                            uint32_t* length) = 0;
};

// Controller, needed by the configuration block: copies between a section and a structured
// variable, member by member. Without it Load and Save fail (vnDATA_ERR_CONFIG_LOAD, _SAVE).
class IPVConfigService : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0x9F32FB6B};
    static constexpr const char* kName = "vorn.Com.PvConfig";

    // Success means that the values are in the store for good.
    virtual Status storeVariable(IConfigAccessor& section, const void* variable, const char* name,
                                 uint32_t nameLength) = 0;
    virtual Status loadVariable(IConfigReader& section, void* variable, const char* name,
                                uint32_t nameLength) = 0;
};

// Controller, needed by the configuration block, which is set up under its variable's name: without
// it the block shows vnDATA_ERR_ACTIVATION.
class IPVNameService : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0x0A848BAC};
    static constexpr const char* kName = "vorn.Com.PVName";

    virtual Status getPvName(char* buffer, uint32_t size, const void* variable, uint32_t reserved,
                             bool withTask) = 0;
};

}  // namespace vorn
