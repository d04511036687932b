#include "host/services/ConfigService.h"

#include <llvm/ADT/STLExtras.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/os/System.h"
#include "host/services/ConfigVariable.h"
#include "host/services/Scheduler.h"

namespace host {
namespace {

using vorn::Status;

constexpr const char* kRecorderType = "vndatarecorder";
constexpr const char* kRecorderSection = "DataRecorder";

// Null when the configuration or the section is not there.
std::unique_ptr<ConfigSection> open(const ConfigFiles::Content& content,
                                    const std::string& configuration, const std::string& section) {
    const Json* found = childOf(content.get(), section);
    if (found == nullptr) {
        return nullptr;
    }
    return std::make_unique<ConfigSection>(configuration, section,
                                           ConfigFiles::Content(content, found));
}

}  // namespace

ConfigService::ConfigService(System& system, Scheduler& scheduler)
    : ServiceBase(kName),
      scheduler_(scheduler),
      files_(system.directory() / "configuration", system.journal()) {}

void ConfigService::store(const std::string& link, const VnDataRecorderConfigType& values) {
    storeOrThrow(link, sectionOf(values, kRecorderSection, cipher_));
}

void ConfigService::storeJson(const std::string& link, const std::string& section) {
    Json content = Json::parse(section, nullptr, /*allow_exceptions=*/false);
    if (content.is_discarded()) {
        throw std::runtime_error("not JSON: " + section);
    }
    storeOrThrow(link, std::move(content));
}

std::vector<ConfigService::SelectorRule> ConfigService::selectorRules() const {
    const std::lock_guard lock(listSection_);
    return rules_;
}

Status ConfigService::storeSection(const std::string& configuration, const std::string& section,
                                   const VnDataRecorderConfigType& values) {
    const auto content = sectionOf(values, section, cipher_);
    return content ? replaceSection(configuration, section, *content)
                   : vorn::Code::kPasswordsInvalid;
}

Status ConfigService::createConfiguration(const char* configuration, const char* type) {
    const std::lock_guard lock(fileMutex_);
    const Status status = files_.read(configuration).status;
    if (status != vorn::Code::kUnknownConfiguration) {
        return status;
    }
    Json content = Json::object();
    if (std::string_view(type) == kRecorderType) {
        content[kRecorderSection] =
            *sectionOf(VnDataRecorderConfigInitial(), kRecorderSection, cipher_);
    }
    return files_.write(configuration, content);
}

Status ConfigService::deleteConfiguration(const char* configuration) {
    const std::lock_guard lock(fileMutex_);
    return files_.remove(configuration);
}

Status ConfigService::saveConfiguration(const char* configuration) {
    const std::lock_guard lock(fileMutex_);
    return files_.read(configuration).status;
}

Status ConfigService::createSection(const char* configuration, const char* section) {
    const std::lock_guard lock(fileMutex_);
    const auto [status, content] = files_.read(configuration);
    if (status < 0 || content->contains(section)) {
        return status;
    }
    Json extended = *content;
    extended[section] = Json::object();
    return files_.write(configuration, extended);
}

void ConfigService::addConfigCallback(const char* configuration, const char* section,
                                      vorn::IConfigCallback* callback) {
    Listener listener{configuration, section, callback};
    const std::lock_guard lock(listSection_);
    if (!llvm::is_contained(listeners_, listener)) {
        listeners_.push_back(std::move(listener));
    }
}

void ConfigService::removeConfigCallback(const char* configuration, const char* section,
                                         vorn::IConfigCallback* callback) {
    const Listener listener{configuration, section, callback};
    const std::lock_guard lock(listSection_);
    std::erase(listeners_, listener);
}

vorn::IConfigAccessor* ConfigService::openWriteSection(const char* configuration,
                                                       const char* section, uint32_t /*reserved*/) {
    const std::lock_guard lock(fileMutex_);
    return open(files_.read(configuration).content, configuration, section).release();
}

vorn::IConfigReader* ConfigService::openReadSection(const char* configuration, const char* section,
                                                    uint32_t reserved) {
    return openWriteSection(configuration, section, reserved);
}

void ConfigService::closeSection(vorn::IConfigReader* section) {
    delete section;
}

Status ConfigService::defineSelectorRule(const char* path, const char* value,
                                         const char* /*reserved*/, const char* option) {
    const std::lock_guard lock(listSection_);
    std::erase_if(rules_,
                  [&](const auto& rule) { return rule.path == path && rule.value == value; });
    rules_.push_back({path, value, option});
    return 0;
}

void ConfigService::onUnregistration(vorn::IRegistry* registry) {
    {
        const std::lock_guard lock(listSection_);
        listeners_.clear();
    }
    ServiceBase::onUnregistration(registry);
}

void ConfigService::storeOrThrow(const std::string& link, const std::optional<Json>& section) {
    if (!section) {
        throw std::runtime_error(
            "cannot store a password that the library has not declared as protected");
    }
    if (createConfiguration(link.c_str(), kRecorderType) < 0 ||
        replaceSection(link, kRecorderSection, *section) < 0) {
        throw std::runtime_error("cannot store the configuration in " + path(link).string());
    }
}

Status ConfigService::replaceSection(const std::string& configuration, const std::string& section,
                                     const Json& content) {
    {
        const std::lock_guard lock(fileMutex_);
        const auto [status, stored] = files_.read(configuration);
        if (status < 0) {
            return status;
        }
        Json changed = *stored;
        changed[section] = content;
        if (const Status written = files_.write(configuration, changed); written < 0) {
            return written;
        }
    }
    scheduler_.betweenCycles([&] { notify(configuration, section); });
    return 0;
}

void ConfigService::notify(const std::string& configuration, const std::string& section) {
    std::vector<Listener> listeners;
    {
        const std::lock_guard lock(listSection_);
        listeners = listeners_;
    }
    for (const Listener& listener : listeners) {
        // A callback may remove one that comes after it.
        if (listener.configuration != configuration || listener.section != section ||
            !listens(listener)) {
            continue;
        }
        if (const auto reader =
                open(files_.latest(configuration).content, configuration, section)) {
            listener.callback->onData(configuration.c_str(), section.c_str(), *reader);
        }
    }
}

bool ConfigService::listens(const Listener& listener) const {
    const std::lock_guard lock(listSection_);
    return llvm::is_contained(listeners_, listener);
}

}  // namespace host
