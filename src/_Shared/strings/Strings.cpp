#include "_Shared/strings/Strings.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace vorn {

namespace {

constexpr int kFormatBufferSize = 1024;

bool matches(char character, char patternCharacter, bool caseSensitive) {
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    return patternCharacter == '?' || patternCharacter == character ||
           (!caseSensitive && lower(patternCharacter) == lower(character));
}

llvm::StringRef upTo(const char* text, char terminator) {
    size_t length = 0;
    while (text[length] != terminator) {
        ++length;
    }
    return {text, length};
}

template <class Text>
void stringAppendVT(Text& destination, const char* format, va_list arguments) {
    char buffer[kFormatBufferSize];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    if (length >= 0 && length < kFormatBufferSize) {
        destination.append(buffer, buffer + length);
    }
}

}  // namespace

char* copyCString(char* destination, const char* source, size_t size) {
    if (size == 0) {
        return destination;
    }
    const size_t length = strnlen(source, size - 1);
    std::memmove(destination, source, length);
    destination[length] = '\0';
    return destination + length;
}

// On a mismatch it is enough to let the latest '*' take one character more.
bool comparePattern(llvm::StringRef text, llvm::StringRef pattern, bool caseSensitive) {
    bool starSeen = false;
    llvm::StringRef textAfterStar;
    llvm::StringRef patternAfterStar;
    while (!text.empty()) {
        if (pattern.consume_front("*")) {
            starSeen = true;
            textAfterStar = text;
            patternAfterStar = pattern;
        } else if (!pattern.empty() && matches(text.front(), pattern.front(), caseSensitive)) {
            text = text.drop_front();
            pattern = pattern.drop_front();
        } else if (starSeen) {
            textAfterStar = textAfterStar.drop_front();
            text = textAfterStar;
            pattern = patternAfterStar;
        } else {
            return false;
        }
    }
    return pattern.ltrim('*').empty();
}

bool compareString(const char* text, const char* pattern, bool caseSensitive, char terminator) {
    return comparePattern(upTo(text, terminator), upTo(pattern, terminator), caseSensitive);
}

void stringAppendV(std::string& destination, const char* format, va_list arguments) {
    stringAppendVT(destination, format, arguments);
}

void stringAppendV(llvm::SmallVectorImpl<char>& destination, const char* format,
                   va_list arguments) {
    stringAppendVT(destination, format, arguments);
}

std::string stringCreateV(const char* format, va_list arguments) {
    std::string text;
    stringAppendV(text, format, arguments);
    return text;
}

void stringAppendF(std::string& destination, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    stringAppendV(destination, format, arguments);
    va_end(arguments);
}

void stringAppendF(llvm::SmallVectorImpl<char>& destination, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    stringAppendV(destination, format, arguments);
    va_end(arguments);
}

std::string stringCreateF(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = stringCreateV(format, arguments);
    va_end(arguments);
    return text;
}

}  // namespace vorn
