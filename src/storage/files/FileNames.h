// Which names belong to a file-name pattern. A name that is taken gets a number in front of its
// last four characters: Log.csv, Log_1.csv, Log_2.csv.
#pragma once

#include <llvm/ADT/StringRef.h>

#include <string>
#include <vector>

namespace vorn::VnData {

inline constexpr size_t kExtensionLength = 4;

std::string numberedName(llvm::StringRef name, uint32_t number);

// Whether `name` is a numbered name of a pattern without time fields.
bool compareFileNamePattern(llvm::StringRef name, llvm::StringRef pattern);

class NameMatcher {
public:
    explicit NameMatcher(const std::string& pattern);

    // The names that a series of files goes on with after a restart: those of the pattern itself
    // and, if it has no time fields, its numbered ones.
    bool matches(llvm::StringRef name) const;

    // Any name that the pattern can have led to, at any time and with any number.
    bool couldHaveMade(llvm::StringRef name) const;

private:
    std::string pattern_;
    std::string wildcards_;
    std::vector<std::string> wildcardsOfAllWidths_;
};

}  // namespace vorn::VnData
