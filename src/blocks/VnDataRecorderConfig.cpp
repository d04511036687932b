/*
 * Runs the VnDataRecorderConfig block through the shared configuration code, with an adapter that
 * names its section and web handler.
 */
#include "_Shared/configuration/ComponentConfigBase.h"
#include "_Shared/configuration/ConfigurationDriver.h"
#include "blocks/Faceplates.h"

namespace vorn {

class VnDataRecorderConfigAdapter final : public ComponentConfigBase<struct VnDataRecorderConfig> {
public:
    const char* sectionName() const override { return "DataRecorder"; }
    WebHandler webHandler() override { return webServiceFBVnDataRecorderConfig; }
};

}  // namespace vorn

void VnDataRecorderConfig(struct VnDataRecorderConfig* instance) {
    // The function hides the type of the same name, so the type needs the word struct here.
    vorn::runComponentConfiguration<struct VnDataRecorderConfig, vorn::VnDataRecorderConfigAdapter>(
        instance);
}
