#include "storage/pdf/PvFormat.h"

#include <llvm/ADT/StringExtras.h>

#include <algorithm>

#include "model/values/IecTypes.h"
#include "model/values/PvNumeric.h"
#include "model/variables/PvService.h"

namespace vorn::VnData {
namespace {

constexpr llvm::StringLiteral kOpening = "{::";
constexpr const char* kNoValue = "?Nul";

bool isNameCharacter(char c) {
    return llvm::isAlnum(c) || llvm::StringRef(":.[]_").contains(c);
}

}  // namespace

void PvFormat::formatText(llvm::StringRef text, std::string& out, UnitConverter& converter) const {
    out.clear();
    while (true) {
        const size_t opening = text.find(kOpening);
        const size_t closing = text.find('}', opening);
        if (closing == llvm::StringRef::npos) {
            break;
        }
        const llvm::StringRef name = text.slice(opening + kOpening.size(), closing);
        if (!std::ranges::all_of(name, isNameCharacter)) {
            break;
        }
        out += text.take_front(opening);
        out += valueText_(name.str(), converter);
        text = text.drop_front(closing + 1);
    }
    out += text;
}

std::string PvFormat::valueText_(const std::string& name, UnitConverter& converter) const {
    const DataRecorderLimits noLimits;
    PvNumeric pv;
    uintptr_t address = 0;
    if (pv.create(name.c_str(), 1, decimalMark_, decimalDigits_, noLimits) < 0 ||
        pv.typeCode() == IecTypeEnum::String || pv.dimension() > 1 ||
        PvService(name.c_str()).getAddress(address) < 0) {
        return kNoValue;
    }
    std::string text;
    converter.unitId = name.c_str();
    pv.appendScaledString(pv.getValue(address), text, converter);
    converter.unitId = nullptr;
    return text == IecInvalid::kText ? kNoValue : text;
}

}  // namespace vorn::VnData
