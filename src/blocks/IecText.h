#pragma once

#include <llvm/ADT/StringRef.h>

#include <cstring>

#include "_Shared/strings/Strings.h"

namespace vorn::VnData {

// As many characters of DeviceName as the recorder reads.
inline constexpr size_t kLongestDeviceName = 50;

// Up to `limit` bytes of a STRING that may be unconnected or lack its terminator, in whole
// characters. Nothing beyond them is read, so a text that fills them may go on.
inline llvm::StringRef textOf(const char* string, size_t limit) {
    if (string == nullptr) {
        return "";
    }
    const llvm::StringRef read(string, strnlen(string, limit));
    return read.size() < limit ? read : wholeCharacters(read);
}

template <size_t size>
llvm::StringRef textOf(const char (&string)[size]) {
    return textOf(string, size - 1);
}

template <size_t size>
void setText(char (&string)[size], const std::string& text) {
    copyCString(string, text.c_str(), size);
}

}  // namespace vorn::VnData
