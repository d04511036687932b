#pragma once

#include <string>

#include "model/variables/ParameterVisitor.h"

namespace vorn::VnData {

class IPvRegisterable {
public:
    virtual ~IPvRegisterable() = default;
    virtual const std::string& getUnit() const = 0;
    virtual const std::string& getDescription() const = 0;
    virtual const float& getScaling() const = 0;
    virtual const std::string& getName() const = 0;
};

// What a PV, or one leaf of it, is registered with.
class PvRegisterable final : public IPvRegisterable {
public:
    static constexpr const char* kTimestampDescription = "Timestamp";

    // vnDATA_ERR_PV_NAME_NULL without a name. A null unit or description becomes a blank.
    Status create(const char* name, const char* unit, const char* description, float scaling);

    // For a leaf: with its index in an array, and the name under which it was registered.
    Status create(const char* name, const char* unit, const char* description, float scaling,
                  int32_t index, const char* baseName);

    void createTimestamp();

    const std::string& getUnit() const override { return unit_; }
    const std::string& getDescription() const override { return description_; }
    const float& getScaling() const override { return scaling_; }
    const std::string& getName() const override { return name_; }

    // Empty unless the leaf is one of a structure or an array.
    const std::string& getBaseName() const { return baseName_; }
    int32_t getIndex() const { return index_; }
    uintptr_t getAddress() const { return address_; }
    void setAddress(uintptr_t address) { address_ = address; }

private:
    uintptr_t address_ = 0;
    std::string unit_;
    std::string description_;
    float scaling_ = 1;
    std::string name_;
    int32_t index_ = VnRecipe::kNoIndex;
    std::string baseName_;
};

}  // namespace vorn::VnData
