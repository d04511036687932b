#include "_Shared/strings/Strings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace vorn {

namespace {

constexpr int kFormatBufferSize = 1024;

bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// How many bytes a character takes that begins with this byte.
size_t sequenceLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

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

// Where a cut at `end` would have to go so as to divide no character, given that the byte at `end`
// continues one: before the beginning of that character, when it lies at most three bytes before
// and announces more bytes than lie before the cut.
size_t beforeDividedCharacter(llvm::StringRef text, size_t end) {
    for (size_t back = 1; back <= std::min<size_t>(3, end); ++back) {
        if (!isContinuation(text[end - back])) {
            return sequenceLength(text[end - back]) > back ? end - back : end;
        }
    }
    return end;
}

}  // namespace

llvm::StringRef fittingText(llvm::StringRef text, size_t limit) {
    if (text.size() <= limit) {
        return text;
    }
    return text.take_front(isContinuation(text[limit]) ? beforeDividedCharacter(text, limit)
                                                       : limit);
}

llvm::StringRef wholeCharacters(llvm::StringRef text) {
    return text.take_front(beforeDividedCharacter(text, text.size()));
}

// The source is read up to the byte after the room, to see whether the cut divides a character.
char* copyCString(char* destination, const char* source, size_t size) {
    if (size == 0) {
        return destination;
    }
    const llvm::StringRef copied = fittingText({source, strnlen(source, size)}, size - 1);
    std::memmove(destination, copied.data(), copied.size());
    destination[copied.size()] = '\0';
    return destination + copied.size();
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
