#pragma once

#include <llvm/ADT/StringMap.h>

#include <array>
#include <memory>
#include <string>

#include "host/os/CriticalSection.h"
#include "platform/DisplayService.h"
#include "platform/ServiceBase.h"

namespace host {

// A value is shown as value * factor + offset.
struct DisplayUnit {
    double factor = 1;
    double offset = 0;
    std::string shortText;
    std::string fullText;
};

// The display units that a program has given its PVs. Their texts serve every language. For any
// thread.
class Display final : public vorn::ServiceBase<vorn::IDisplayService> {
public:
    Display() : ServiceBase(kName) {}

    // `system` is metric, imperial or imperial US; throws std::out_of_range for any other.
    void setUnit(llvm::StringRef pvName, uint32_t system, DisplayUnit unit);

    vorn::Status convertValue(double value, llvm::StringRef unitId, uint32_t measurementSystem,
                              uint32_t reserved, vorn::ConvertedValue* answer) override;
    vorn::Status requestUnitText(llvm::StringRef unitId, uint32_t measurementSystem,
                                 llvm::StringRef language, vorn::UnitDisplayMode mode,
                                 vorn::ITextObserver* observer) override;
    int32_t findMeasurementSystem(llvm::StringRef name) override;

private:
    // In the order of their numbers.
    static constexpr std::array kSystemNames{"metric", "imperial", "imperial-us"};

    // Shared, so that a unit is read outside the lock.
    using SharedUnit = std::shared_ptr<const DisplayUnit>;

    SharedUnit find(llvm::StringRef pvName, uint32_t system) const;

    mutable CriticalSection section_;
    llvm::StringMap<std::array<SharedUnit, kSystemNames.size()>> units_;
};

}  // namespace host
