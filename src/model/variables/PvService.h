#pragma once

#include "platform/Variables.h"

namespace vorn::VnData {

// Looks one PV up by its name, which must outlive the object.
class PvService {
public:
    explicit PvService(const char* name) : name_(name) {}

    // Also determines the length and the dimension. On failure the type is Undetermined.
    Status getType(IecTypeEnum& type) {
        Status status = 0;
        if (type_ == IecTypeEnum::Undetermined) {
            status = fromOsStatus(PV_ninfo(name_, &type_, &length_, &dimension_));
        }
        if (status < 0) {
            type_ = IecTypeEnum::Undetermined;
        }
        type = type_;
        return status;
    }

    // On failure the address is 0.
    Status getAddress(uintptr_t& address) {
        const Status status = findAddress_();
        address = address_;
        return status;
    }

    IecTypeEnum getType() const { return type_; }
    uint32_t getLength() const { return length_; }
    uint16_t getDimension() const { return dimension_; }

private:
    Status findAddress_() {
        uint32_t length = 0;
        const Status status = fromOsStatus(PV_xgetadr(name_, &address_, &length));
        if (status < 0) {
            address_ = 0;
        }
        return status;
    }

    const char* name_;
    uintptr_t address_ = 0;
    IecTypeEnum type_ = IecTypeEnum::Undetermined;
    uint16_t dimension_ = 0;
    uint32_t length_ = 0;
};

}  // namespace vorn::VnData
