#include "host/services/FaceplateService.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace host {
namespace {

using Json = nlohmann::ordered_json;
using vorn::IDataWriter;

class Query final : public vorn::IDataReader {
public:
    explicit Query(const char* value) : value_(value) {}

    bool hasData() override { return value_ != nullptr; }
    const char* readString(const char* key, const char* fallback) override {
        return hasData() && std::string_view(key) == "Value" ? value_ : fallback;
    }

private:
    const char* value_;
};

class Answer final : public IDataWriter {
public:
    void beginNode(const char* name) override { open_.push_back({Json::object({{"Node", name}})}); }
    void writeString(const char* key, const char* text) override { open_.back().keys[key] = text; }
    void writeSigned(const char* key, int32_t number) override { open_.back().keys[key] = number; }
    void writeUnsigned(const char* key, uintptr_t number) override {
        open_.back().keys[key] = number;
    }

    void endNode() override {
        if (open_.size() > 1) {
            Json node = std::move(open_.back().keys);
            node["Items"] = std::move(open_.back().items);
            open_.pop_back();
            add(std::move(node));
        }
    }

    void add(Json item) { open_.back().items.push_back(std::move(item)); }

    // A program's texts need not be UTF-8; what is not becomes the replacement character.
    std::string text() const {
        return open_.front().items.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

private:
    struct Node {
        Json keys;
        Json items = Json::array();
    };

    std::vector<Node> open_ = std::vector<Node>(1);
};

void add(IDataWriter* response, Json item) {
    static_cast<Answer*>(response)->add(std::move(item));
}

}  // namespace

std::string FaceplateService::ask(const std::string& instanceName, const char* query) {
    Answer answer;
    const std::lock_guard lock(mutex_);
    if (const auto found = handlers_.find(instanceName); found != handlers_.end()) {
        Query request(nullptr);
        Query question(query);
        found->second.function(&request, &answer, &question, found->second.instance);
    } else {
        writeError(&answer, "Unknown Instance", instanceName.c_str());
    }
    return answer.text();
}

void FaceplateService::clear() {
    const std::lock_guard lock(mutex_);
    handlers_.clear();
}

vorn::Status FaceplateService::init(const char* /*library*/, const char* /*version*/) {
    return 0;
}

vorn::Status FaceplateService::registerHandler(const char* instanceName, vorn::WebHandler handler,
                                               uintptr_t instance) {
    const std::lock_guard lock(mutex_);
    const bool added =
        handler != nullptr && handlers_.emplace(instanceName, Handler{handler, instance}).second;
    return added ? 0 : vorn::Code::kBadArgument;
}

vorn::Status FaceplateService::unregisterHandler(const char* instanceName) {
    const std::lock_guard lock(mutex_);
    return handlers_.erase(instanceName) != 0 ? 0 : vorn::Code::kBadArgument;
}

void FaceplateService::writeError(IDataWriter* response, const char* title, const char* detail) {
    add(response, {{"Error", title}, {"Detail", detail}});
}

void FaceplateService::describeMember(IDataWriter* response, const char* name, const char* type,
                                      const char* group, bool opensSection,
                                      const char* /*comment*/) {
    add(response,
        {{"Member", name}, {"DT", type}, {"Group", group}, {"OpensSection", opensSection}});
}

void FaceplateService::describeField(IDataWriter* response, const char* name, const char* type,
                                     const char* initial, const char* /*unit*/,
                                     const char* /*comment*/) {
    add(response, {{"Field", name}, {"DT", type}, {"Initial", initial}});
}

void FaceplateService::describeEnumValue(IDataWriter* response, const char* name, const char* value,
                                         const char* /*comment*/) {
    add(response, {{"Constant", name}, {"Value", value}});
}

void FaceplateService::writeStringValue(IDataWriter* response, const char* value) {
    add(response, value);
}

void FaceplateService::writeSignedValue(IDataWriter* response, int32_t value) {
    add(response, value);
}

void FaceplateService::writeUnsignedValue(IDataWriter* response, uint32_t value) {
    add(response, value);
}

void FaceplateService::writeRealValue(IDataWriter* response, double value) {
    add(response, value);
}

void FaceplateService::writeBoolValue(IDataWriter* response, bool value) {
    add(response, value);
}

void FaceplateService::writeNullValue(IDataWriter* response) {
    add(response, nullptr);
}

}  // namespace host
