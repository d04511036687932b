#include "_Shared/startup/ConfigInit.h"

#include "_Shared/services/Com.h"
#include "platform/ConfigService.h"
#include "platform/Settings.h"

namespace vorn::VnData {

namespace {

// A key whose values 0 and 1 stand for two options.
struct Selector {
    const char* path;
    const char* options[2];
};

constexpr Selector kSelectors[] = {
    {"vndatarecorder/DataRecorder/Format/FileType", {"CSV", "PDF"}},
    {"vndatarecorder/DataRecorder/Format/Header/Type", {"Standard", "UserDefined"}},
    {"vndatarecorder/DataRecorder/UnitDefinition/Type",
     {"RegistrationBased", "MeasurementSystemBased"}},
};

constexpr const char* kSecureProperties[] = {
    "DataRecorder/Format/OwnerPassword",
    "DataRecorder/Format/UserPassword",
};

}  // namespace

void ConfigInit::defineSelectorRules(IComService* com) {
    const auto service = serviceOf<IConfigService>(com);
    if (!service) {
        return;
    }
    for (const Selector& selector : kSelectors) {
        service->defineSelectorRule(selector.path, "0", "", selector.options[0]);
        service->defineSelectorRule(selector.path, "1", "", selector.options[1]);
    }
}

void ConfigInit::defineSecureProperties(IComService* com) {
    constexpr LibrarySetting kKey = LibrarySetting::SecurePropertiesKey;
    char key[settingLength(kKey)];
    const auto service = serviceOf<ISecureConfigService>(com);
    if (!service || ReadLibrarySetting(kKey, key, sizeof key) != sizeof key) {
        return;
    }
    for (const char* path : kSecureProperties) {
        service->defineProperty("vndatarecorder", path, key, sizeof key, 0, 0);
    }
}

}  // namespace vorn::VnData
