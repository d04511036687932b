#include "model/values/FloatTrimmer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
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

// Where a finished text goes: in place of a number's text, or behind the text of a row.
struct Replace {
    NumberText& text;
    void operator()(const char* first, const char* last) const { text.assign(first, last); }
};
struct Append {
    std::string& text;
    void operator()(const char* first, const char* last) const {
        text.append(first, static_cast<size_t>(last - first));
    }
};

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
template <class Put>
void layOut(const Decimal& value, llvm::StringRef mark, Put put) {
    char buffer[kLongestText + Decimal::kMostDigits];
    char* end = buffer;
    const auto copy = [&end](const char* first, int32_t count) {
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
            copy(digits + 1, count - 1);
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
        copy(digits, whole);
        zeros(value.point - count);
        if (count > whole && !mark.empty()) {
            *end++ = mark.front();
            zeros(-value.point);
            copy(digits + whole, count - whole);
        }
    }
    put(buffer, end);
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
    static constexpr double kScale[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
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

// As many as unitsAwayFromHalf() scales by.
constexpr uint64_t kPowersOfTen[] = {
    1,           10,           100,           1000,           10000,
    100000,      1000000,      10000000,      100000000,      1000000000,
    10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000};

// "00" to "99", so that digits are written two at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the last `count` digits of `rest`, zeros too, in front of `first`, and takes them off
// `rest`. Answers where the text begins now.
template <class Unsigned>
char* putLastDigits(Unsigned& rest, uint32_t count, char* first) {
    for (; count >= 2; count -= 2, rest /= 100) {
        first -= 2;
        std::memcpy(first, &kDigitPairs[2 * (rest % 100)], 2);
    }
    if (count == 1) {
        *--first = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    return first;
}

// Writes the digits of `rest` without leading zeros, none for 0, in front of `first`.
template <class Unsigned>
char* putNumber(Unsigned rest, char* first) {
    for (; rest >= 100; rest /= 100) {
        first -= 2;
        std::memcpy(first, &kDigitPairs[2 * (rest % 100)], 2);
    }
    if (rest >= 10) {
        first -= 2;
        std::memcpy(first, &kDigitPairs[2 * rest], 2);
    } else if (rest > 0) {
        *--first = static_cast<char>('0' + rest);
    }
    return first;
}

// The text of `rest` units of the last decimal, all steps at once: the fraction without its
// trailing zeros, and without a mark none of it.
template <class Unsigned, class Put>
void printUnitsAs(Unsigned rest, bool isNegative, uint32_t digits, llvm::StringRef mark, Put put) {
    char buffer[kLongestText];
    char* const end = std::end(buffer);
    uint32_t shown = 0;
    if (mark.empty()) {
        rest = static_cast<Unsigned>(rest / kPowersOfTen[digits]);
    } else {
        for (shown = digits; shown > 0 && rest % 10 == 0; --shown) {
            rest /= 10;
        }
    }
    char* first = putLastDigits(rest, shown, end);
    if (first != end) {
        *--first = mark.front();
    }
    first = putNumber(rest, first);
    if (isNegative) {
        *--first = '-';
    }
    put(first, end);
}

// Most counts fit in 32 bits, which a 32-bit controller divides without calling for help.
template <class Put>
void printUnits(int64_t units, uint32_t digits, llvm::StringRef mark, Put put) {
    const auto rest = static_cast<uint64_t>(std::abs(units));
    if (rest <= std::numeric_limits<uint32_t>::max()) {
        printUnitsAs(static_cast<uint32_t>(rest), units < 0, digits, mark, put);
    } else {
        printUnitsAs(rest, units < 0, digits, mark, put);
    }
}

// The text of step 1 alone: rounded, but not cut.
template <class Float, class Put>
void print(Float x, uint32_t digits, Put put) {
    if (x == 0 || !std::isfinite(x)) {
        char buffer[kLongestText];
        put(buffer, std::to_chars(buffer, std::end(buffer), static_cast<double>(x)).ptr);
        return;
    }
    layOut(decimalOf(x, digits), kPoint, put);
}

// All steps at once.
template <class Float, class Put>
void printCell(Float x, llvm::StringRef mark, uint32_t digits, Put put) {
    if (const auto units = unitsAwayFromHalf(x, digits)) {
        printUnits(*units, digits, mark, put);
        return;
    }
    if (x == 0 || !std::isfinite(x)) {
        print(x, digits, put);
        return;
    }
    Decimal value = decimalOf(x, digits);
    if (!isRounded(x) && isPlain(value.point - 1)) {
        value.cut(value.point + static_cast<int32_t>(std::min<uint32_t>(digits, kLongestText)));
    }
    layOut(value, mark, put);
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
    layOut(decimalOf(x, static_cast<uint32_t>(std::max(digits, 0))), kPoint, Replace{text});
    double rounded = x;
    std::from_chars(text.begin(), text.end(), rounded);
    return rounded;
}

void FloatTrimmer::double2str(double x, NumberText& text, llvm::StringRef mark, uint32_t digits) {
    printCell(x, mark, digits, Replace{text});
}

void FloatTrimmer::real2str(float x, NumberText& text, llvm::StringRef mark, uint32_t digits) {
    printCell(x, mark, digits, Replace{text});
}

void FloatTrimmer::appendDouble(double x, std::string& out, llvm::StringRef mark, uint32_t digits) {
    printCell(x, mark, digits, Append{out});
}

void FloatTrimmer::appendReal(float x, std::string& out, llvm::StringRef mark, uint32_t digits) {
    printCell(x, mark, digits, Append{out});
}

void FloatTrimmer::double2str_(double x, NumberText& text, uint32_t digits) {
    print(x, digits, Replace{text});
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
