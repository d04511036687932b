#pragma once

#include <string>

#include "model/UnitConverter.h"

namespace vorn::VnData {

// Puts the present values of PVs into a text, in place of {::name}.
class PvFormat {
public:
    PvFormat(std::string decimalMark, uint32_t decimalDigits)
        : decimalMark_(std::move(decimalMark)), decimalDigits_(decimalDigits) {}

    // From the first placeholder that is no name on, the text stays as it is.
    void formatText(llvm::StringRef text, std::string& out, UnitConverter& converter) const;

private:
    std::string valueText_(const std::string& name, UnitConverter& converter) const;

    std::string decimalMark_;
    uint32_t decimalDigits_;
};

}  // namespace vorn::VnData
