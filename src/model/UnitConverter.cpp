/*
 * Asks the display service for converted values and unit texts, and parses the setting that picks
 * language and measurement system. Both requests go by the current `unitId`, so convertUnits()
 * rewrites a whole array in place for one PV.
 */
#include "model/UnitConverter.h"

#include <algorithm>

namespace vorn::VnData {

double UnitConverter::getDisplayValue(double value) {
    if (!enabled || unitId == nullptr) {
        return value;
    }
    ConvertedValue answer;
    if (const auto service = displayService.lock()) {
        service->convertValue(value, unitId, measurementSystem, 0, &answer);
    }
    return answer.valid ? answer.value : value;
}

Status UnitConverter::getUnitText(std::string& text) {
    if (!enabled) {
        return Code::kNoUnitText;
    }
    // This mode empties the text, while the other early exits keep the previous unit.
    if (displayMode == UnitDisplayMode::None) {
        text.clear();
        return Code::kNoUnitText;
    }
    const auto service = displayService.lock();
    if (!service || unitId == nullptr) {
        return Code::kNoUnitText;
    }
    UnitTextObserver observer(text);
    return service->requestUnitText(unitId, measurementSystem, "en", displayMode, &observer);
}

void convertUnits(double* values, uint32_t count, UnitConverter& converter) {
    std::transform(values, values + count, values,
                   [&](double value) { return converter.getDisplayValue(value); });
}

bool getLanguageAndMeasSystem(llvm::StringRef setting, llvm::StringRef& language,
                              uint32_t& system) {
    llvm::StringRef name;
    std::tie(language, name) = setting.split('|');

    // Equal sizes mean no bar was found; "de|" is shorter by one and fails below as an empty
    // number.
    if (language.size() == setting.size()) {
        system = MeasurementSystem::kNone;
    } else if (name == "metric") {
        system = MeasurementSystem::kMetric;
    } else if (name == "imperial") {
        system = MeasurementSystem::kImperial;
    } else if (name == "imperial-us") {
        system = MeasurementSystem::kImperialUs;
    } else {
        // getAsInteger() answers true on failure, hence the negation; `language` is set even then.
        const bool unreadable = name.getAsInteger(10, system);
        return !unreadable;
    }
    return true;
}

}  // namespace vorn::VnData
