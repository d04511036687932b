/*
 * Turns the configured unit settings into those that a conversion works with; a measurement system
 * or display mode that cannot be mapped leaves what `units` held before.
 */
#include "storage/configuration/IRecorderConfiguration.h"

namespace vorn::VnData {

void configureUnits(UnitSettings& units, const IRecorderConfiguration& configuration,
                    const WeakServiceRef<IDisplayService>& display) {
    units.enabled = configuration.unitDefinition() > vnDATA_UNIT_DEF_TYPE_REGISTR;

    // Nothing is looked up while units are off or the service is gone. An unknown name gives -1,
    // which the cast would turn into 4294967295.
    if (const auto service = display.lock(); service && units.enabled) {
        const int32_t system = service->findMeasurementSystem(configuration.measSystem());
        if (system != -1) {
            units.measurementSystem = static_cast<uint32_t>(system);
        }
    }

    // By VnDataUnitDisplayTypeEnum.
    constexpr UnitDisplayMode kModes[] = {UnitDisplayMode::None, UnitDisplayMode::Abbreviated,
                                          UnitDisplayMode::Full};
    if (configuration.unitDisplay() < std::size(kModes)) {
        units.displayMode = kModes[configuration.unitDisplay()];
    }
}

}  // namespace vorn::VnData
