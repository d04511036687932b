/*
 * Finds {::name} placeholders in a text and replaces them with printed values from a snapshot.
 * splitPlaceholders() is the one scanner: formatText() prints what it visits, while forEachName()
 * only passes the names on, which is how the lookup learns what to read.
 */
#include "storage/pdf/PvFormat.h"

#include <llvm/ADT/StringExtras.h>

#include <algorithm>

#include "model/values/IecTypes.h"

namespace vorn::VnData {
namespace {

constexpr llvm::StringLiteral kOpening = "{::";
constexpr const char* kNoValue = "?Nul";

bool isNameCharacter(char c) {
    return llvm::isAlnum(c) || llvm::StringRef(":.[]_").contains(c);
}

// Visits the text before each placeholder and its name, and answers what follows the last.
llvm::StringRef splitPlaceholders(
    llvm::StringRef text, llvm::function_ref<void(llvm::StringRef, llvm::StringRef)> visit) {
    while (true) {
        const size_t opening = text.find(kOpening);
        // Without an opening the search starts at npos and finds nothing, so the one check below
        // covers both marks.
        const size_t closing = text.find('}', opening);
        if (closing == llvm::StringRef::npos) {
            return text;
        }
        const llvm::StringRef name = text.slice(opening + kOpening.size(), closing);
        // An empty name passes, so {::} is a placeholder too and prints as ?Nul.
        if (!std::ranges::all_of(name, isNameCharacter)) {
            return text;
        }
        visit(text.take_front(opening), name);
        text = text.drop_front(closing + 1);
    }
}

}  // namespace

void PvFormat::formatText(llvm::StringRef text, std::string& out, UnitConverter& converter) const {
    // The text must not lie in out, which is emptied before the text is read.
    out.clear();
    out += splitPlaceholders(text, [&](llvm::StringRef before, llvm::StringRef name) {
        out += before;
        out += valueText_(name, converter);
    });
}

void PvFormat::forEachName(llvm::StringRef text, llvm::function_ref<void(llvm::StringRef)> visit) {
    splitPlaceholders(text, [&](llvm::StringRef /*before*/, llvm::StringRef name) { visit(name); });
}

std::string PvFormat::valueText_(llvm::StringRef name, UnitConverter& converter) const {
    const HeaderValues::Entry* entry = values_ == nullptr ? nullptr : values_->find(name);
    if (entry == nullptr) {
        return kNoValue;
    }
    std::string text;
    // The pointer is lent for this one print and taken back below, since the name belongs to the
    // snapshot.
    converter.unitId = entry->name.c_str();
    entry->pv->type().print(entry->value, format_, text, converter);
    converter.unitId = nullptr;
    return text == IecInvalid::kText ? kNoValue : text;
}

}  // namespace vorn::VnData
