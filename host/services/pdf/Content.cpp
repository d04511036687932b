#include "host/services/pdf/Content.h"

#include <llvm/Support/ConvertUTF.h>

namespace host::pdf {

void Passage::write(std::u32string_view text, TextStyle style) {
    char32_t previous = 0;
    for (const char32_t character : text) {
        if (character == '\r' || (character == '\n' && previous != '\r')) {
            newLine();
        } else if (character != '\n') {
            if (!lineOpen_ || !std::holds_alternative<Paragraph>(elements_.back())) {
                elements_.emplace_back(Paragraph{{}, style});
                lineOpen_ = true;
            }
            std::get<Paragraph>(elements_.back()).text += character;
        }
        previous = character;
    }
}

void Passage::add(Element element) {
    elements_.push_back(std::move(element));
    lineOpen_ = true;
}

void Passage::newLine() {
    if (!lineOpen_) {
        elements_.emplace_back(Paragraph{{}, TextStyle::Body});
    }
    lineOpen_ = false;
}

std::u32string decode(std::string_view text) {
    std::u32string characters;
    const auto* next = reinterpret_cast<const llvm::UTF8*>(text.data());
    const auto* end = next + text.size();
    while (next != end) {
        const auto* after = next;
        llvm::UTF32 character = 0;
        if (llvm::convertUTF8Sequence(&after, end, &character, llvm::strictConversion) !=
            llvm::conversionOK) {
            character = *next;
            after = next + 1;
        }
        characters += static_cast<char32_t>(character);
        next = after;
    }
    return characters;
}

}  // namespace host::pdf
