/*
 * Turns the type code, length and dimension of a PV into the one object that reads, compares,
 * scales and prints its values. create() asks PvService first, because the choice rests on those
 * answers; createTimestamp() needs no PV. One of the two must run before any accessor that goes
 * through type_, which is null until then. The number types refer to the caller's mark and digits,
 * so a later change shows in the next text they print.
 */
#include "model/values/PvNumeric.h"

#include "model/values/IecTypes.h"
#include "model/variables/PvService.h"

namespace vorn::VnData {
namespace {

// Null for a code that has no value type.
std::unique_ptr<IecType> makeType(IecTypeEnum code, float scaling, const std::string& mark,
                                  const uint32_t& digits, const DataRecorderLimits& limits) {
    // The factor is copied, and 0 acts as 1. With 0.5 a raw 43 reads as 21.5, while limitStatus()
    // still rates the 43.
    const auto scaled = [scaling](std::unique_ptr<IecType> type) {
        type->setScalingBehavior(std::make_unique<ScaledValue>(scaling));
        return type;
    };
    using enum IecTypeEnum;
    using std::make_unique;

    // clang-format off
    switch (code) {
        case Sint:        return scaled(make_unique<IecSint>(digits, mark, limits));
        case Int:         return scaled(make_unique<IecInt>(digits, mark, limits));
        case Dint:        return scaled(make_unique<IecDint>(digits, mark, limits));
        case Usint:       return scaled(make_unique<IecUsint>(digits, mark, limits));
        case Uint:        return scaled(make_unique<IecUint>(digits, mark, limits));
        case Udint:       return scaled(make_unique<IecUdint>(digits, mark, limits));
        case Real:        return scaled(make_unique<IecReal>(digits, mark, limits));
        case Lreal:       return scaled(make_unique<IecLreal>(digits, mark, limits));
        // Takes no limits, so its status stays NoLimits.
        case Byte:        return scaled(make_unique<IecByte>(digits, mark));
        case Word:        return scaled(make_unique<IecWord>(digits, mark, limits));
        case Dword:       return scaled(make_unique<IecDword>(digits, mark, limits));
        case Bool:        return make_unique<IecBool>();
        case String:      return make_unique<IecString>();
        case Time:        return make_unique<IecTime>();
        case Date:        return make_unique<IecDate>();
        case DateAndTime: return make_unique<IecDateAndTime>();
        case TimeOfDay:   return make_unique<IecTimeOfDay>();
        default:          return nullptr;
    }
    // clang-format on
}

}  // namespace

Status PvNumeric::create(const char* name, float scaling, const std::string& decimalMark,
                         const uint32_t& decimalDigits, const DataRecorderLimits& limits) {
    PvService pv(name);
    pv.getType(typeCode_);
    dimension_ = pv.getDimension();
    length_ = pv.getLength();

    // Four bytes and a single element are read as a signed number, unscaled: 3 prints as 3
    // whatever the factor. An array or another length of this code gets null from makeType().
    const bool isEnumeration =
        typeCode_ == IecTypeEnum::Other && length_ == sizeof(DINT) && dimension_ == 1;
    type_ = isEnumeration ? std::make_unique<IecDint>(decimalDigits, decimalMark, limits)
                          : makeType(typeCode_, scaling, decimalMark, decimalDigits, limits);
    // The accessors call through type_ unchecked, so a failed create() must still leave an object
    // there.
    if (!type_) {
        type_ = std::make_unique<IecInvalid>();
        return Code::kUnsupportedType;
    }
    return 0;
}

// Leaves dimension, length and type code as they were.
Status PvNumeric::createTimestamp(const std::string& pattern) {
    type_ = std::make_unique<IecTimestamp>(pattern);
    return 0;
}

}  // namespace vorn::VnData
