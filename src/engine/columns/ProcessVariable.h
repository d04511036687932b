#pragma once

#include "engine/columns/IProcessVariable.h"
#include "model/InfoProvider.h"
#include "model/values/PvNumeric.h"

namespace vorn::VnData {

// Probes for the columns of one registration, side by side. Small sets, such as the single probe of
// each of the many registrations that limits blocks make, come from the component pool in the order
// in which they were made, so that a cycle that reads one after another meets them at a steady
// stride rather than strewn among the copies of the column list that each registration leaves on
// the heap. A large set lies together anyway and comes from the heap.
std::shared_ptr<Probe[]> makeProbes(size_t count);

// One probe, made as above.
inline std::shared_ptr<Probe> makeProbe() {
    std::shared_ptr<Probe[]> probes = makeProbes(1);
    return {probes, probes.get()};
}

// Its value type refers to its members, so it stays where it is.
class ProcessVariable final : public IProcessVariable {
public:
    // Columns that are sampled one after the other sample fastest when their probes lie together,
    // so a registration may hand each of its columns one from a common block.
    explicit ProcessVariable(InfoProvider& info, std::shared_ptr<Probe> probe = makeProbe())
        : probe_(std::move(probe)), statistics_(probe_->statistics), info_(info) {}
    ProcessVariable(const ProcessVariable&) = delete;
    ProcessVariable& operator=(const ProcessVariable&) = delete;

    Status create(const PvRegisterable& record, const std::string& decimalMark,
                  const uint32_t& decimalDigits) override;
    void createTimestamp(const PvRegisterable& record) override;
    void createDummy(const PvRegisterable& record) override;

    const std::string& getName() const override { return record_.getName(); }
    llvm::StringRef getBaseName() const override { return record_.getBaseName(); }
    const std::string& getDescription() const override { return record_.getDescription(); }
    const std::string& getUnit() const override { return record_.getUnit(); }
    const float& getScaling() const override { return record_.getScaling(); }
    int32_t getIndex() const override { return record_.getIndex(); }
    uintptr_t getAddress() const override { return record_.getAddress(); }
    const IPvRegisterable* pRegistered() const override { return &record_; }

    uint16_t getDimension() const override { return numeric_.dimension(); }
    uint32_t getLength() const override { return numeric_.length(); }
    IecTypeEnum getType() const override { return numeric_.typeCode(); }
    uint32_t maxStringLength() const override { return maxStringLength_; }

    void setAddress(uintptr_t address);
    uintptr_t inrementAddress(uint16_t index) override;

    // Moves on to a later piece of a STRING.
    void inrementStringAddress(uint32_t step);

    Value getNumericValue() override;
    Probe& probe() override { return *probe_; }
    bool hasChanged() const override { return !numeric_.areEqual(probe_->last, probe_->previous); }
    double numericToDouble(Value value) const override { return numeric_.toDouble(value); }

    void setTimeStampPattern(std::string pattern) override { pattern_ = std::move(pattern); }

    void appendToString(Value value, std::string& out, IUnitConverter& converter) const override {
        numeric_.appendScaledString(value, out, converter);
    }

    void print(Value value, const ValueFormat& format, std::string& out,
               IUnitConverter& converter) const override {
        numeric_.type().print(value, format, out, converter);
    }

    void setLimits(const double& lower, const double& upper) override {
        probe_->limits = {lower, upper};
    }

    DataRecorderLimits::Status limitStatus() const override { return probe_->limitStatus(); }

    DataRecorderLimits::Status limitStatus(Value value) const override {
        return probe_->limits.areSet() ? numeric_.limitStatus(value)
                                       : DataRecorderLimits::Status::NoLimits;
    }

    void updateStatistics(const double& sample) override { probe_->statistics.update(sample); }
    void resetStatistics() override { probe_->statistics.reset(); }
    const IStatistics& statistics() const override { return statistics_; }

private:
    uint32_t elementLength_() const;
    void fitPiece_();

    std::shared_ptr<Probe> probe_;
    StatisticsView statistics_;
    PvNumeric numeric_;
    PvRegisterable record_;
    std::string pattern_;
    uint32_t maxStringLength_ = 0;
    uint32_t stringOffset_ = 0;
    InfoProvider& info_;
};

}  // namespace vorn::VnData
