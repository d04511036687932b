#include "host/services/ConfigSection.h"

#include <nlohmann/json.hpp>

namespace host {
namespace {

bool isGroup(const Json* value) {
    return value != nullptr && value->is_structured() && !textOf(value);
}

}  // namespace

ConfigSection::ConfigSection(std::string configuration, std::string name,
                             std::shared_ptr<const Json> content)
    : configuration_(std::move(configuration)),
      name_(std::move(name)),
      content_(std::move(content)),
      groups_{content_.get()} {}

vorn::Status ConfigSection::enterGroup(const char* name) {
    const Json* child = childOf(groups_.back(), name);
    groups_.push_back(isGroup(child) ? child : nullptr);
    return groups_.back() != nullptr ? 0 : vorn::Code::kFailed;
}

void ConfigSection::leaveGroup() {
    if (groups_.size() > 1) {
        groups_.pop_back();
    }
}

void ConfigSection::accept(vorn::IConfigVisitor& visitor) {
    if (isGroup(groups_.back())) {
        visit(*groups_.back(), visitor);
    }
}

vorn::IConfigProperty& ConfigSection::property(const char* key) {
    return property_ = Property(childOf(groups_.back(), key));
}

// A group that the visitor declines is passed over; any other refusal ends the group it is in.
void ConfigSection::visit(const Json& group, vorn::IConfigVisitor& visitor) {
    size_t index = 0;
    for (const auto& item : group.items()) {
        const std::string name = group.is_array() ? elementName(index++) : item.key();
        bool goOn = true;
        if (!isGroup(&item.value())) {
            Property property(&item.value());
            goOn = visitor.property(property);
        } else if (visitor.enterGroup(name.c_str())) {
            visit(item.value(), visitor);
            goOn = visitor.leaveGroup();
        }
        if (!goOn) {
            return;
        }
    }
}

bool ConfigSection::Property::isSet() {
    return value_ != nullptr && !value_->is_null() && !isGroup(value_);
}

bool ConfigSection::Property::asBool(bool fallback) {
    return boolOf(value_).value_or(fallback);
}

int32_t ConfigSection::Property::asInt(int32_t fallback) {
    return integerOf<int32_t>(value_).value_or(fallback);
}

uint32_t ConfigSection::Property::asUint(uint32_t fallback) {
    return integerOf<uint32_t>(value_).value_or(fallback);
}

const char* ConfigSection::Property::asText(const char* fallback) {
    text_ = textOf(value_);
    return text_ ? text_->c_str() : fallback;
}

}  // namespace host
