#pragma once

#include <llvm/ADT/StringRef.h>

#include "model/UnitConverter.h"
#include "model/values/Probe.h"
#include "model/variables/PvRegisterable.h"

namespace vorn::VnData {

// One column: a leaf of a registered PV, a piece of a STRING, or the time stamp. Its names and its
// type are fixed once it is created. Its last value, limits, statistics and time-stamp pattern
// belong to the cyclic task.
class IProcessVariable {
public:
    virtual ~IProcessVariable() = default;

    // vnDATA_ERR_REGISTERING_PV, with an event, for a PV that is unknown or cannot be recorded. The
    // column goes on referring to the mark and the digits.
    virtual Status create(const PvRegisterable& record, const std::string& decimalMark,
                          const uint32_t& decimalDigits) = 0;
    virtual void createTimestamp(const PvRegisterable& record) = 0;

    // Names only: such a column must not be sampled or printed.
    virtual void createDummy(const PvRegisterable& record) = 0;

    virtual const std::string& getName() const = 0;
    virtual llvm::StringRef getBaseName() const = 0;
    virtual double numericToDouble(Value value) const = 0;
    virtual void appendToString(Value value, std::string& out, IUnitConverter& converter) const = 0;
    virtual const std::string& getDescription() const = 0;
    virtual const std::string& getUnit() const = 0;
    virtual const float& getScaling() const = 0;
    virtual int32_t getIndex() const = 0;
    virtual uintptr_t getAddress() const = 0;

    // Answers the address `index` elements on, and moves there if that is inside the array.
    virtual uintptr_t inrementAddress(uint16_t index) = 0;

    // Reads the PV, and notes whether it has changed.
    virtual Value getNumericValue() = 0;

    virtual void setTimeStampPattern(std::string pattern) = 0;
    virtual uint16_t getDimension() const = 0;
    virtual uint32_t getLength() const = 0;
    virtual uint32_t maxStringLength() const = 0;
    virtual IecTypeEnum getType() const = 0;
    virtual const IPvRegisterable* pRegistered() const = 0;
    virtual DataRecorderLimits::Status limitStatus() const = 0;  // of the last value
    virtual DataRecorderLimits::Status limitStatus(Value value) const = 0;
    virtual void setLimits(const double& lower, const double& upper) = 0;
    virtual void updateStatistics(const double& sample) = 0;
    virtual void resetStatistics() = 0;
    virtual const IStatistics& statistics() const = 0;
    virtual bool hasChanged() const = 0;

    // appendToString() by the caller's own settings, for the background.
    virtual void print(Value value, const ValueFormat& format, std::string& out,
                       IUnitConverter& converter) const = 0;

    // getNumericValue() and updateStatistics() in one step, for sampling.
    virtual Probe& probe() = 0;
};

}  // namespace vorn::VnData
