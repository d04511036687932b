// Copying, formatting and matching of texts. All of it is reentrant.
#pragma once

#include <llvm/ADT/SmallVector.h>
#include <llvm/ADT/StringRef.h>

#include <charconv>
#include <cstdarg>
#include <cstdint>
#include <iterator>
#include <string>

namespace vorn {

// The longest beginning of `text` that has at most `limit` bytes and divides no UTF-8 character.
// Every cut of a text at a count of bytes goes through here. A byte that is not part of a UTF-8
// character counts as a character of its own, so that Latin-1 texts are cut as before.
llvm::StringRef fittingText(llvm::StringRef text, size_t limit);

// The same for a text that was read only up to a limit and may go on beyond: a character that its
// last bytes begin and do not complete is left out.
llvm::StringRef wholeCharacters(llvm::StringRef text);

// Copies what fits into `size` bytes, in whole characters, and terminates it. Answers the address
// of the terminator, so that calls can be chained. A size of 0 writes nothing.
char* copyCString(char* destination, const char* source, size_t size);

// Appends the digits to a string or a small string; `base` is 2 to 16.
template <class Text>
void appendUnsignedNumber(Text& destination, uint32_t value, int base = 10) {
    char digits[32];
    destination.append(digits, std::to_chars(digits, std::end(digits), value, base).ptr);
}

template <class Text>
void appendNumber(Text& destination, int32_t value, int base = 10) {
    auto magnitude = static_cast<uint32_t>(value);
    if (value < 0) {
        destination.push_back('-');
        magnitude = 0 - magnitude;
    }
    appendUnsignedNumber(destination, magnitude, base);
}

// Whether the whole text matches the pattern, in which '*' is any run and '?' any one character.
bool comparePattern(llvm::StringRef text, llvm::StringRef pattern, bool caseSensitive);

// The same for two texts that end at `terminator`.
bool compareString(const char* text, const char* pattern, bool caseSensitive, char terminator);

// Formatting as by printf. A result of more than 1023 characters is left out altogether.
[[gnu::format(printf, 2, 3)]] void stringAppendF(std::string& destination, const char* format, ...);
[[gnu::format(printf, 2, 3)]] void stringAppendF(llvm::SmallVectorImpl<char>& destination,
                                                 const char* format, ...);
[[gnu::format(printf, 1, 2)]] std::string stringCreateF(const char* format, ...);

void stringAppendV(std::string& destination, const char* format, va_list arguments);
void stringAppendV(llvm::SmallVectorImpl<char>& destination, const char* format, va_list arguments);
std::string stringCreateV(const char* format, va_list arguments);

}  // namespace vorn
