#pragma once

#include <string>

#include "_Shared/services/WeakServiceRef.h"
#include "platform/DisplayService.h"

namespace vorn::VnData {

class IUnitConverter {
public:
    virtual ~IUnitConverter() = default;

    // `value` itself where there is no conversion.
    virtual double getDisplayValue(double value) = 0;

    // Code::kNoUnitText when none could be asked for. `text` stays unless there is a new one.
    virtual Status getUnitText(std::string& text) = 0;
};

struct UnitSettings {
    uint32_t measurementSystem = MeasurementSystem::kMetric;
    bool enabled = false;
    UnitDisplayMode displayMode = UnitDisplayMode::Abbreviated;
};

// Values and unit texts as the display service gives them. Its owner sets the members and uses it
// from one context.
struct UnitConverter final : IUnitConverter, UnitSettings {
    double getDisplayValue(double value) override;
    Status getUnitText(std::string& text) override;

    void use(const UnitSettings& settings) { static_cast<UnitSettings&>(*this) = settings; }

    WeakServiceRef<IDisplayService> displayService;
    const char* unitId = nullptr;  // the name of the PV in question, set before each use
};

class UnitTextObserver final : public ITextObserver {
public:
    explicit UnitTextObserver(std::string& target) : target_(target) {}
    void onText(llvm::StringRef text) override { target_.assign(text.begin(), text.end()); }

private:
    std::string& target_;
};

void convertUnits(double* values, uint32_t count, UnitConverter& converter);

// Splits a setting such as "de|imperial" or "en|2"; without a bar the system is kNone. When the
// system cannot be read the answer is false and `system` stays.
bool getLanguageAndMeasSystem(llvm::StringRef setting, llvm::StringRef& language, uint32_t& system);

}  // namespace vorn::VnData
