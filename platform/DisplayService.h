// Display units. The library names a unit by the PV that has it.
#pragma once

#include <cstddef>

#include "platform/TextService.h"

namespace vorn {

namespace MeasurementSystem {
inline constexpr uint32_t kMetric = 0;
inline constexpr uint32_t kImperial = 1;
inline constexpr uint32_t kImperialUs = 2;
inline constexpr uint32_t kNone = 0xFFFFFFFF;
}  // namespace MeasurementSystem

enum class UnitDisplayMode : uint32_t { Abbreviated = 0, Full = 1, None = 2 };

struct ConvertedValue {
    double value = 0;
    uint32_t reserved[3] = {};
    bool valid = false;
};
static_assert(offsetof(ConvertedValue, valid) == 20);

// Controller, optional, offered through the link's registry: called from both contexts at once; no
// call blocks or allocates. Without it values stay in the units they were sampled in, and unit
// texts stay as registered.
class IDisplayService : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0x11016B9A};
    static constexpr const char* kName = "vorn.Com.Display";

    virtual Status convertValue(double value, llvm::StringRef unitId, uint32_t measurementSystem,
                                uint32_t reserved, ConvertedValue* answer) = 0;
    virtual Status requestUnitText(llvm::StringRef unitId, uint32_t measurementSystem,
                                   llvm::StringRef language, UnitDisplayMode mode,
                                   ITextObserver* observer) = 0;

    // The number of "metric", "imperial" or "imperial-us"; -1 for any other name.
    virtual int32_t findMeasurementSystem(llvm::StringRef name) = 0;
};

}  // namespace vorn
