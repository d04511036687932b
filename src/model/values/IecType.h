#pragma once

#include <memory>
#include <string>

#include "model/UnitConverter.h"
#include "model/values/Probe.h"
#include "model/values/Scaling.h"

namespace vorn::VnData {

// What a column knows about the IEC type of its PV. It does not change once it is set up, so both
// contexts may use it at once.
class IecType {
public:
    using Value = VnData::Value;

    virtual ~IecType() = default;
    virtual Value getValue(uintptr_t address) const = 0;

    // Appends the value's text, by the settings that the type refers to; for the cyclic task, which
    // may change them.
    virtual void stringOutput(Value value, std::string& out, IUnitConverter& converter) const = 0;

    // The scaled number; 0 for a type that has none.
    virtual double toDouble(Value value) const = 0;

    // Rates the number before it is scaled.
    virtual DataRecorderLimits::Status limitStatus(Value /*value*/) const {
        return DataRecorderLimits::Status::NoLimits;
    }

    virtual bool areEqual(const Value& a, const Value& b) const = 0;

    // stringOutput() by the caller's own settings.
    virtual void print(Value value, const ValueFormat& /*format*/, std::string& out,
                       IUnitConverter& converter) const {
        stringOutput(value, out, converter);
    }

    // Lets the probe read, compare and scale as this type does.
    virtual void equip(Probe& probe) const = 0;

    void setScalingBehavior(std::unique_ptr<IScalingBehavior> scaling) {
        scaling_ = std::move(scaling);
    }

    // Keeps the last piece of a STRING from reading beyond the variable.
    void setPieceLength(uint8_t length) { pieceLength_ = length; }

protected:
    double scaled(double raw) const { return scaling_->getScaledValue(raw); }
    uint8_t pieceLength() const { return pieceLength_; }

private:
    std::unique_ptr<IScalingBehavior> scaling_ = std::make_unique<NotScaledValue>();
    uint8_t pieceLength_ = kStringPiece;
};

}  // namespace vorn::VnData
