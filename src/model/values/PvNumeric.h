#pragma once

#include "model/values/IecType.h"
#include "platform/Variables.h"

namespace vorn::VnData {

// Chooses the value type that fits a PV, and holds it. What is passed by reference must outlive it.
class PvNumeric {
public:
    // Code::kUnsupportedType for a PV that is unknown or cannot be recorded; it then prints "NaN".
    Status create(const char* name, float scaling, const std::string& decimalMark,
                  const uint32_t& decimalDigits, const DataRecorderLimits& limits);
    Status createTimestamp(const std::string& pattern);

    Value getValue(uintptr_t address) const { return type_->getValue(address); }
    double toDouble(Value value) const { return type_->toDouble(value); }
    DataRecorderLimits::Status limitStatus(Value value) const { return type_->limitStatus(value); }
    bool areEqual(const Value& a, const Value& b) const { return type_->areEqual(a, b); }

    void appendScaledString(Value value, std::string& out, IUnitConverter& converter) const {
        type_->stringOutput(value, out, converter);
    }

    IecType& type() const { return *type_; }
    uint16_t dimension() const { return dimension_; }
    uint32_t length() const { return length_; }
    IecTypeEnum typeCode() const { return typeCode_; }

private:
    std::unique_ptr<IecType> type_;
    uint16_t dimension_ = 0;
    uint32_t length_ = 0;
    IecTypeEnum typeCode_ = IecTypeEnum::Undetermined;
};

}  // namespace vorn::VnData
