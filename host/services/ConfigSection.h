#pragma once

#include <memory>
#include <vector>

#include "host/services/ConfigValues.h"
#include "platform/ConfigService.h"

namespace host {

// An open section, as it stood when it was opened. For one thread.
class ConfigSection final : public vorn::IConfigAccessor {
public:
    ConfigSection(std::string configuration, std::string name, std::shared_ptr<const Json> content);

    const std::string& configuration() const { return configuration_; }
    const std::string& name() const { return name_; }
    const Json& content() const { return *content_; }

    vorn::Status enterGroup(const char* name) override;
    void leaveGroup() override;
    void accept(vorn::IConfigVisitor& visitor) override;
    vorn::IConfigProperty& property(const char* key) override;

private:
    // A value of the wrong kind, or out of range, reads as the fallback.
    class Property final : public vorn::IConfigProperty {
    public:
        explicit Property(const Json* value = nullptr) : value_(value) {}

        bool isSet() override;
        bool asBool(bool fallback) override;
        int32_t asInt(int32_t fallback) override;
        uint32_t asUint(uint32_t fallback) override;
        const char* asText(const char* fallback) override;

    private:
        const Json* value_;
        std::optional<std::string> text_;
    };

    static void visit(const Json& group, vorn::IConfigVisitor& visitor);

    std::string configuration_;
    std::string name_;
    std::shared_ptr<const Json> content_;
    std::vector<const Json*> groups_;  // those entered; null for one that is missing
    Property property_;
};

}  // namespace host
