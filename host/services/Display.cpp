#include "host/services/Display.h"

#include <mutex>

namespace host {

using llvm::StringRef;
using vorn::Status;

void Display::setUnit(StringRef pvName, uint32_t system, DisplayUnit unit) {
    SharedUnit shared = std::make_shared<const DisplayUnit>(std::move(unit));
    const std::scoped_lock guard(section_);
    units_[pvName].at(system).swap(shared);
}

Status Display::convertValue(double value, StringRef unitId, uint32_t measurementSystem,
                             uint32_t /*reserved*/, vorn::ConvertedValue* answer) {
    if (answer == nullptr) {
        return vorn::Code::kNullPointer;
    }
    const SharedUnit unit = find(unitId, measurementSystem);
    answer->valid = unit != nullptr;
    answer->value = unit ? value * unit->factor + unit->offset : value;
    return unit ? 0 : vorn::Code::kInvalidValue;
}

Status Display::requestUnitText(StringRef unitId, uint32_t measurementSystem,
                                StringRef /*language*/, vorn::UnitDisplayMode mode,
                                vorn::ITextObserver* observer) {
    if (observer == nullptr) {
        return vorn::Code::kNullPointer;
    }
    const SharedUnit unit = find(unitId, measurementSystem);
    if (!unit || mode == vorn::UnitDisplayMode::None) {
        return vorn::Code::kNoUnitText;
    }
    observer->onText(mode == vorn::UnitDisplayMode::Full ? unit->fullText : unit->shortText);
    return 0;
}

int32_t Display::findMeasurementSystem(StringRef name) {
    for (size_t system = 0; system < kSystemNames.size(); ++system) {
        if (name == kSystemNames[system]) {
            return static_cast<int32_t>(system);
        }
    }
    return -1;
}

Display::SharedUnit Display::find(StringRef pvName, uint32_t system) const {
    const std::scoped_lock guard(section_);
    const auto found = units_.find(pvName);
    return found != units_.end() && system < kSystemNames.size() ? found->second[system] : nullptr;
}

}  // namespace host
