#include "storage/files/FileNames.h"

#include <llvm/ADT/StringExtras.h>

#include <algorithm>
#include <optional>

#include "_Shared/strings/Strings.h"
#include "_Shared/time/TimePrinter.h"

namespace vorn::VnData {
namespace {

constexpr uint32_t kWildcardsSize = 50;
constexpr uint32_t kNameSize = 100;

// Some fields have no leading zero. These times have every mix of one and two digits in the day and
// the hour: 1 and 10 January 2024, at 1 and at 10 o'clock.
constexpr DATE_AND_TIME kTimesOfAllWidths[] = {1704070800, 1704103200, 1704848400, 1704880800};

std::string wildcardsAt(DATE_AND_TIME time, const std::string& pattern, uint32_t size) {
    // A pattern's own * or ? would claim other people's files.
    if (pattern.find_first_of("*?") != std::string::npos) {
        return {};
    }
    std::string text(size, '\0');
    text.resize(TimePrinter(time).printWildcards(pattern.c_str(), text.data(), size));
    return text;
}

// The name without its number; nothing when it has none.
std::optional<std::string> withoutNumber(llvm::StringRef name) {
    const llvm::StringRef extension = name.take_back(kExtensionLength);
    llvm::StringRef stem = name.drop_back(extension.size()).rtrim("0123456789");
    if (!stem.consume_back("_")) {
        return std::nullopt;
    }
    return stem.str() + extension.str();
}

}  // namespace

std::string numberedName(llvm::StringRef name, uint32_t number) {
    const llvm::StringRef extension = name.take_back(kExtensionLength);
    return name.drop_back(extension.size()).str() + '_' + std::to_string(number) + extension.str();
}

bool compareFileNamePattern(llvm::StringRef name, llvm::StringRef pattern) {
    return !pattern.contains('%') && withoutNumber(name) == pattern.str();
}

NameMatcher::NameMatcher(const std::string& pattern)
    : pattern_(pattern), wildcards_(wildcardsAt(0, pattern, kWildcardsSize)) {
    for (const DATE_AND_TIME time : kTimesOfAllWidths) {
        wildcardsOfAllWidths_.push_back(wildcardsAt(time, pattern, kNameSize));
    }
}

bool NameMatcher::matches(llvm::StringRef name) const {
    return comparePattern(name, wildcards_, true) || compareFileNamePattern(name, pattern_);
}

bool NameMatcher::couldHaveMade(llvm::StringRef name) const {
    const auto plain = withoutNumber(name);
    return std::ranges::any_of(wildcardsOfAllWidths_, [&](const std::string& wildcards) {
        return comparePattern(name, wildcards, true) ||
               (plain && comparePattern(*plain, wildcards, true));
    });
}

}  // namespace vorn::VnData
