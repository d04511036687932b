#pragma once

#include <llvm/ADT/STLFunctionalExtras.h>

#include <string>

#include "model/UnitConverter.h"
#include "storage/pdf/HeaderValues.h"

namespace vorn::VnData {

// Puts values of PVs into a text, in place of {::name}, from those that the cyclic task read.
class PvFormat {
public:
    PvFormat(std::string decimalMark, uint32_t decimalDigits, const HeaderValues* values)
        : format_{decimalDigits, std::move(decimalMark), {}}, values_(values) {}

    // From the first placeholder that is no name on, the text stays as it is.
    void formatText(llvm::StringRef text, std::string& out, UnitConverter& converter) const;

    // The names of the placeholders that formatText() fills, in their order.
    static void forEachName(llvm::StringRef text, llvm::function_ref<void(llvm::StringRef)> visit);

private:
    std::string valueText_(llvm::StringRef name, UnitConverter& converter) const;

    ValueFormat format_;
    const HeaderValues* values_;  // null when there are none
};

}  // namespace vorn::VnData
