#include "model/values/FloatTrimmer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace vorn::VnData::Internal {
namespace {

constexpr llvm::StringLiteral kPoint = ".";
constexpr size_t kNone = llvm::StringRef::npos;
constexpr size_t kLongestText = 27;
constexpr int32_t kSignificantDigits = 16;

// Whether "%.16g" writes a number whose first digit is at this power of ten without an exponent.
bool isPlain(int32_t exponent) {
    constexpr int32_t kSmallestPlain = -4;
    return exponent >= kSmallestPlain && exponent < kSignificantDigits;
}

bool isRounded(double x) {
    constexpr double kLimit = 2147483648.0;
    return std::abs(x) >= 1 && std::abs(x) < kLimit;
}

// A decimal number: 0.d1d2d3... times ten to the power of `point`, no digit a trailing zero.
struct Decimal {
    static constexpr int32_t kMostDigits = 17;  // a double's shortest digits have no more

    char digits[kMostDigits];
    int32_t count = 0;
    int32_t point = 0;
    bool isNegative = false;

    // From the text of std::to_chars in scientific form, "-d.ddde+XX".
    static Decimal read(const char* first, const char* last) {
        Decimal value;
        value.isNegative = *first == '-';
        first += value.isNegative ? 1 : 0;
        const char* exponent = std::find(first, last, 'e');
        for (const char* c = first; c != exponent; ++c) {
            if (*c != '.') {
                value.digits[value.count++] = *c;
            }
        }
        int32_t power = 0;
        std::from_chars(exponent + (exponent[1] == '+' ? 2 : 1), last, power);
        value.point = power + 1;
        value.stripZeros();
        return value;
    }

    // Keeps no more than the first `kept` digits.
    void cut(int32_t kept) {
        count = std::clamp(kept, 0, count);
        stripZeros();
    }

    void stripZeros() {
        while (count > 0 && digits[count - 1] == '0') {
            --count;
        }
    }

    // Keeps the first `kept` digits, at least one; a half goes towards positive infinity.
    void round(int32_t kept) {
        if (kept >= count) {
            return;
        }
        const char next = digits[kept];
        const bool isAboveHalf = next > '5' || (next == '5' && count > kept + 1);
        const bool isUp = isAboveHalf || (next == '5' && !isNegative);
        count = kept;
        if (isUp) {
            while (count > 0 && digits[count - 1] == '9') {
                --count;
            }
            if (count == 0) {
                digits[count++] = '0';
                ++point;
            }
            ++digits[count - 1];
        }
        stripZeros();
    }
};

// The fewest digits that read back as `x`, which is finite and not zero.
template <class Float>
Decimal shortestOf(Float x) {
    char text[kLongestText];
    const auto shortest = std::to_chars(text, std::end(text), x, std::chars_format::scientific);
    return Decimal::read(text, shortest.ptr);
}

// As "%.16g" lays out the digits, with `mark` for the point; an empty mark leaves out the fraction.
void layOut(const Decimal& value, llvm::StringRef mark, NumberText& text) {
    char buffer[kLongestText + Decimal::kMostDigits];
    char* end = buffer;
    const auto put = [&end](const char* first, int32_t count) {
        end = count > 0 ? std::copy(first, first + count, end) : end;
    };
    const auto zeros = [&end](int32_t count) {
        end = count > 0 ? std::fill_n(end, count, '0') : end;
    };
    const char* const digits = value.digits;
    const int32_t count = value.count;
    const int32_t exponent = value.point - 1;

    if (value.isNegative) {
        *end++ = '-';
    }
    if (count == 0) {
        *end++ = '0';
    } else if (!isPlain(exponent)) {
        *end++ = digits[0];
        if (count > 1 && !mark.empty()) {
            *end++ = mark.front();
            put(digits + 1, count - 1);
        }
        // At least two digits of the exponent.
        *end++ = 'e';
        *end++ = exponent < 0 ? '-' : '+';
        if (std::abs(exponent) < 10) {
            *end++ = '0';
        }
        end = std::to_chars(end, std::end(buffer), std::abs(exponent)).ptr;
    } else {
        const int32_t whole = std::clamp(value.point, 0, count);
        if (whole == 0) {
            *end++ = '0';
        }
        put(digits, whole);
        zeros(value.point - count);
        if (count > whole && !mark.empty()) {
            *end++ = mark.front();
            zeros(-value.point);
            put(digits + whole, count - whole);
        }
    }
    text.assign(buffer, end);
}

// The number that `x` stands for, with at most sixteen significant digits. Where it is rounded, it
// is rounded once, at the coarser of the last decimal kept and the last significant digit; where
// it is cut, the digits beyond the sixteenth are rounded away as "%.16g" does.
template <class Float>
Decimal decimalOf(Float x, uint32_t digits) {
    Decimal value = shortestOf(x);
    if (isRounded(x)) {
        constexpr uint32_t kMostDecimals = kSignificantDigits;
        const int32_t kept = value.point + static_cast<int32_t>(std::min(digits, kMostDecimals));
        value.round(std::min(kept, kSignificantDigits));
    } else if (value.count > kSignificantDigits) {
        char text[kLongestText];
        const auto sixteen = std::to_chars(text, std::end(text), x, std::chars_format::scientific,
                                           kSignificantDigits - 1);
        value = Decimal::read(text, sixteen.ptr);
    }
    return value;
}

// Away from the halves, rounding in doubles decides as the decimal would: the decimal lies within
// half a unit of the number's last place, and the product within half of its own. Where the number
// lies nearer to a half than that, only its decimal can tell, so there is nothing.
template <class Float>
std::optional<int64_t> unitsAwayFromHalf(Float x, uint32_t digits) {
    constexpr double kScale[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
    constexpr double kFifteenDigits = 1e15;
    constexpr double kMargin =
        std::numeric_limits<Float>::epsilon() / 2 + std::numeric_limits<double>::epsilon();
    if (!isRounded(x) || digits >= std::size(kScale)) {
        return std::nullopt;
    }
    const double units = x * kScale[digits];
    if (!(std::abs(units) < kFifteenDigits)) {
        return std::nullopt;
    }
    const double below = std::floor(units);
    const double fraction = units - below;
    if (std::abs(fraction - 0.5) <= kMargin * std::abs(units)) {
        return std::nullopt;
    }
    return static_cast<int64_t>(below) + (fraction > 0.5 ? 1 : 0);
}

// The text of a count of units of the last decimal, all steps at once, from the last digit to the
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

// The text of step 1 alone: rounded, but not cut.
template <class Float>
void print(Float x, NumberText& text, uint32_t digits) {
    if (x == 0 || !std::isfinite(x)) {
        char buffer[kLongestText];
        text.assign(buffer, std::to_chars(buffer, std::end(buffer), static_cast<double>(x)).ptr);
        return;
    }
    layOut(decimalOf(x, digits), kPoint, text);
}

// All steps at once.
template <class Float>
void printCell(Float x, NumberText& text, llvm::StringRef mark, uint32_t digits) {
    if (const auto units = unitsAwayFromHalf(x, digits)) {
        printUnits(*units, digits, mark, text);
        return;
    }
    if (x == 0 || !std::isfinite(x)) {
        print(x, text, digits);
        return;
    }
    Decimal value = decimalOf(x, digits);
    if (!isRounded(x) && isPlain(value.point - 1)) {
        value.cut(value.point + static_cast<int32_t>(std::min<uint32_t>(digits, kLongestText)));
    }
    layOut(value, mark, text);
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
    if (!isRounded(x)) {
        return x;
    }
    NumberText text;
    layOut(decimalOf(x, static_cast<uint32_t>(std::max(digits, 0))), kPoint, text);
    double rounded = x;
    std::from_chars(text.begin(), text.end(), rounded);
    return rounded;
}

void FloatTrimmer::double2str(double x, NumberText& text, llvm::StringRef mark, uint32_t digits) {
    printCell(x, text, mark, digits);
}

void FloatTrimmer::real2str(float x, NumberText& text, llvm::StringRef mark, uint32_t digits) {
    printCell(x, text, mark, digits);
}

void FloatTrimmer::double2str_(double x, NumberText& text, uint32_t digits) {
    print(x, text, digits);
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
