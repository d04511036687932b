#pragma once

#include <mutex>
#include <vector>

#include "host/os/CriticalSection.h"
#include "host/services/ConfigCipher.h"
#include "host/services/ConfigFiles.h"
#include "host/services/ConfigSection.h"
#include "platform/ServiceBase.h"

namespace host {

class Scheduler;
class System;

// The configuration store. Its files are the truth: every change is on disk before its call
// returns, and a file that a person has edited counts from the next time a section is opened. Only
// adding and removing a callback is fit for the cyclic task.
class ConfigService final : public vorn::ServiceBase<vorn::IConfigService> {
public:
    struct SelectorRule {
        std::string path;
        std::string value;
        std::string option;
    };

    ConfigService(System& system, Scheduler& scheduler);

    // Sets a link's configuration as a Save does, creating it if need be. Call it between cycles.
    // Passwords need the library started. Throws std::runtime_error.
    void store(const std::string& link, const VnDataRecorderConfigType& values);

    // The same with the recorder's section given as JSON text, such as {"MaxFileSize": 5}.
    void storeJson(const std::string& link, const std::string& section);

    std::filesystem::path path(const std::string& link) const { return files_.path(link); }
    std::vector<SelectorRule> selectorRules() const;

    // For the services around the store.
    ConfigCipher& cipher() { return cipher_; }
    ConfigFiles::Reading latest(const std::string& configuration) {
        return files_.latest(configuration);
    }
    vorn::Status storeSection(const std::string& configuration, const std::string& section,
                              const VnDataRecorderConfigType& values);

    vorn::Status createConfiguration(const char* configuration, const char* type) override;
    vorn::Status deleteConfiguration(const char* configuration) override;
    vorn::Status saveConfiguration(const char* configuration) override;
    vorn::Status createSection(const char* configuration, const char* section) override;
    void addConfigCallback(const char* configuration, const char* section,
                           vorn::IConfigCallback* callback) override;
    void removeConfigCallback(const char* configuration, const char* section,
                              vorn::IConfigCallback* callback) override;
    vorn::IConfigAccessor* openWriteSection(const char* configuration, const char* section,
                                            uint32_t reserved) override;
    vorn::IConfigReader* openReadSection(const char* configuration, const char* section,
                                         uint32_t reserved) override;
    void closeSection(vorn::IConfigReader* section) override;
    vorn::Status defineSelectorRule(const char* path, const char* value, const char* reserved,
                                    const char* option) override;

    // A store that is taken away forgets its callbacks, as their owners can no longer remove them.
    void onUnregistration(vorn::IRegistry* registry) override;

private:
    struct Listener {
        std::string configuration;
        std::string section;
        vorn::IConfigCallback* callback;

        bool operator==(const Listener&) const = default;
    };

    void storeOrThrow(const std::string& link, const std::optional<Json>& section);
    vorn::Status replaceSection(const std::string& configuration, const std::string& section,
                                const Json& content);
    void notify(const std::string& configuration, const std::string& section);
    bool listens(const Listener& listener) const;

    Scheduler& scheduler_;
    ConfigCipher cipher_;

    std::mutex fileMutex_;  // from reading a file to writing it back
    ConfigFiles files_;

    mutable CriticalSection listSection_;
    std::vector<Listener> listeners_;
    std::vector<SelectorRule> rules_;
};

}  // namespace host
