#include "model/values/FloatTrimmer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "model/values/Value.h"

namespace vorn::VnData::Internal {
namespace {

constexpr llvm::StringLiteral kPoint = ".";
constexpr size_t kNone = llvm::StringRef::npos;
constexpr size_t kLongestText = 27;
constexpr int kSignificantDigits = 16;

// The last decimal place, by the count of decimals.
constexpr double kUnit[] = {1,    1e-1, 1e-2,  1e-3,  1e-4,  1e-5,  1e-6, 1e-7,
                            1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14};

bool isRounded(double x) {
    constexpr double kLimit = 2147483648.0;
    return std::abs(x) >= 1 && std::abs(x) < kLimit;
}

// `x` rounded, in units of its last decimal place. Nothing when `x` is not one that is rounded, or
// when that place lies where the significant digits end anyway.
std::optional<int64_t> roundedUnits(double x, uint32_t digits) {
    constexpr double kSixteenDigits = 1e15;
    if (!isRounded(x) || digits >= std::size(kUnit)) {
        return std::nullopt;
    }
    const double units = x / kUnit[digits] + 0.5;
    if (std::abs(units) >= kSixteenDigits) {
        return std::nullopt;
    }
    const auto whole = static_cast<int64_t>(units);
    return static_cast<double>(whole) > units ? whole - 1 : whole;
}

// Nearly every cell comes this way, so it takes all steps at once, from the last digit to the
// first.
void printUnits(int64_t units, uint32_t digits, llvm::StringRef mark, NumberText& text) {
    char buffer[kLongestText];
    char* const end = std::end(buffer);
    char* first = end;
    auto rest = static_cast<uint64_t>(std::abs(units));

    for (; digits > 0; --digits, rest /= 10) {
        if (!mark.empty() && (rest % 10 != 0 || first != end)) {
            *--first = static_cast<char>('0' + rest % 10);
        }
    }
    if (first != end) {
        *--first = mark.front();
    }
    for (; rest > 0; rest /= 10) {
        *--first = static_cast<char>('0' + rest % 10);
    }
    if (units < 0) {
        *--first = '-';
    }
    text.assign(first, end);
}

// As "%.16g", but with the shortest digits that read back as `x` where 16 are enough for that.
void printSignificantDigits(double x, NumberText& text) {
    constexpr double kSmallestPlain = 1e-4;
    constexpr double kFirstWithExponent = 1e16;
    char buffer[kLongestText];
    char* const limit = std::end(buffer);

    char* end = std::to_chars(buffer, limit, x, std::chars_format::scientific).ptr;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (std::count_if(buffer, std::find(buffer, end, 'e'), isDigit) > kSignificantDigits) {
        end = std::to_chars(buffer, limit, x, std::chars_format::general, kSignificantDigits).ptr;
    } else if (x == 0 || (std::abs(x) >= kSmallestPlain && std::abs(x) < kFirstWithExponent)) {
        end = std::to_chars(buffer, limit, x, std::chars_format::fixed).ptr;
    }
    text.assign(buffer, end);
}

// Where the fraction that follows the mark at `position` ends.
size_t endOfFraction(const NumberText& text, size_t position) {
    return std::min(text.find('e', position + 1), text.size());
}

size_t findMark(const NumberText& text, llvm::StringRef mark) {
    return mark.empty() ? kNone : text.find(mark.front());
}

}  // namespace

double FloatOperations::pround(double x, int32_t digits) {
    const double unit = std::pow(10.0, -static_cast<double>(digits));
    if (!isRounded(x) || nearlyEqual(unit, 0.0) || std::isinf(x / unit)) {
        return x;
    }
    return std::floor(x / unit + 0.5) * unit;
}

double FloatOperations::widen(float x) {
    double wide = x;
    if (!isRounded(x) && x != 0 && std::isfinite(x)) {
        char text[kLongestText];
        const auto shortest = std::to_chars(text, std::end(text), x, std::chars_format::scientific);
        std::from_chars(text, shortest.ptr, wide);
    }
    return wide;
}

void FloatTrimmer::double2str(double x, NumberText& text, llvm::StringRef mark, uint32_t digits) {
    if (const auto units = roundedUnits(x, digits)) {
        printUnits(*units, digits, mark, text);
        return;
    }
    // The mark comes last, since it may be any character, a digit too.
    double2str_(x, text, digits);
    trimTrailingDigits(text, kPoint, digits);
    tryTrimTrailingZero_(text, kPoint);
    tryFixDecimalPoint_(text, mark);
}

void FloatTrimmer::double2str_(double x, NumberText& text, uint32_t digits) {
    if (const auto units = roundedUnits(x, digits)) {
        printUnits(*units, digits, kPoint, text);
    } else {
        printSignificantDigits(x, text);
    }
}

void FloatTrimmer::trimTrailingDigits(NumberText& text, llvm::StringRef mark, uint32_t digits) {
    const size_t position = findMark(text, mark);
    if (position != kNone && endOfFraction(text, position) == text.size() &&
        text.size() - position - 1 > digits) {
        text.truncate(position + 1 + digits);
    }
}

void FloatTrimmer::tryTrimTrailingZero_(NumberText& text, llvm::StringRef mark) {
    const size_t position = findMark(text, mark);
    if (position == kNone) {
        return;
    }
    const size_t end = endOfFraction(text, position);
    size_t kept = end;
    while (kept > position + 1 && text[kept - 1] == '0') {
        --kept;
    }
    text.erase(text.begin() + (kept == position + 1 ? position : kept), text.begin() + end);
}

void FloatTrimmer::tryFixDecimalPoint_(NumberText& text, llvm::StringRef mark) {
    const size_t position = findMark(text, kPoint);
    if (position == kNone) {
        return;
    }
    if (mark.empty()) {
        text.erase(text.begin() + position, text.begin() + endOfFraction(text, position));
    } else {
        text[position] = mark.front();
    }
}

void FloatTrimmer::trimDecimalValues(NumberText& text, uint32_t digits, llvm::StringRef mark) {
    const size_t position = findMark(text, mark);
    if (position != kNone && text.size() - position - 1 >= digits) {
        text.truncate(digits == 0 ? position : position + 1 + digits);
    }
}

std::string FloatTrimmer::iToF_(uint32_t digits) {
    return std::to_string(std::min<uint32_t>(digits, kSignificantDigits - 1));
}

}  // namespace vorn::VnData::Internal
