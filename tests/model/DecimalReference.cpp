#include "tests/model/DecimalReference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace test {
namespace {

// The value is the integer `digits` times ten to the power of (point - digits.size()): `point`
// digits stand before the decimal point. No digit but a lone 0 ends in a zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;
};

// Up and Down are away from zero and towards it; a half goes to the even digit or, with
// HalfUpwards, towards positive infinity.
enum class Rounding { Down, Up, HalfEven, HalfUpwards };

void stripZeros(Decimal& value) {
    while (value.digits.size() > 1 && value.digits.back() == '0') {
        value.digits.pop_back();
    }
}

// Every digit of the double: 767 significant digits are the most that one has.
Decimal exactly(double x) {
    char text[820];
    std::snprintf(text, sizeof text, "%.800e", std::fabs(x));
    Decimal value{std::signbit(x), std::string(1, text[0]), 0};
    const char* exponent = std::strchr(text, 'e');
    const char* fraction = text + 2;
    value.digits.append(fraction, exponent);
    value.point = std::atoi(exponent + 1) + 1;
    stripZeros(value);
    return value;
}

Decimal rounded(Decimal value, size_t count, Rounding rounding) {
    if (value.digits.size() <= count) {
        return value;
    }
    const std::string rest = value.digits.substr(count);
    value.digits.resize(count);
    bool up = rounding == Rounding::Up;
    const bool isHalf = rest == "5";
    const bool isAboveHalf = rest[0] > '5' || (rest[0] == '5' && !isHalf);
    if (rounding == Rounding::HalfEven) {
        up = isAboveHalf || (isHalf && (value.digits.back() - '0') % 2 == 1);
    } else if (rounding == Rounding::HalfUpwards) {
        up = isAboveHalf || (isHalf && !value.negative);
    }
    if (up) {
        size_t i = value.digits.size();
        while (i > 0 && value.digits[i - 1] == '9') {
            value.digits[--i] = '0';
        }
        if (i == 0) {
            value.digits.insert(value.digits.begin(), '1');
            ++value.point;
            value.digits.pop_back();
        } else {
            ++value.digits[i - 1];
        }
    }
    stripZeros(value);
    return value;
}

bool readsBack(const Decimal& value, double x, bool isFloat) {
    const std::string text =
        (value.negative ? "-0." : "0.") + value.digits + "e" + std::to_string(value.point);
    if (isFloat) {
        return std::strtof(text.c_str(), nullptr) == static_cast<float>(x);
    }
    return std::strtod(text.c_str(), nullptr) == x;
}

// The fewest digits that read back as `x`, and of two such the nearer.
Decimal shortest(double x, bool isFloat) {
    const Decimal exact = exactly(x);
    for (size_t count = 1;; ++count) {
        const Decimal down = rounded(exact, count, Rounding::Down);
        const Decimal up = rounded(exact, count, Rounding::Up);
        const bool downFits = readsBack(down, x, isFloat);
        const bool upFits = readsBack(up, x, isFloat);
        if (downFits && upFits) {
            return rounded(exact, count, Rounding::HalfEven);
        }
        if (downFits || upFits) {
            return downFits ? down : up;
        }
    }
}

std::string plainText(const Decimal& value) {
    std::string text = value.negative ? "-" : "";
    const int size = static_cast<int>(value.digits.size());
    if (value.point <= 0) {
        text += "0." + std::string(-value.point, '0') + value.digits;
    } else if (value.point >= size) {
        text += value.digits + std::string(value.point - size, '0');
    } else {
        text += value.digits.substr(0, value.point) + "." + value.digits.substr(value.point);
    }
    return text;
}

std::string exponentText(const Decimal& value) {
    std::string text = value.negative ? "-" : "";
    text += value.digits[0];
    if (value.digits.size() > 1) {
        text += "." + value.digits.substr(1);
    }
    const int exponent = value.point - 1;
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + tail;
}

// As "%g" lays out sixteen significant digits.
std::string laidOut(const Decimal& value) {
    const int exponent = value.point - 1;
    return exponent >= -4 && exponent < 16 ? plainText(value) : exponentText(value);
}

void cut(std::string& text, unsigned digits) {
    const size_t point = text.find('.');
    if (point != std::string::npos && text.find('e') == std::string::npos &&
        text.size() - point - 1 > digits) {
        text.resize(point + 1 + digits);
    }
}

size_t fractionEnd(const std::string& text) {
    return std::min(text.find('e'), text.size());
}

void trimZeros(std::string& text) {
    const size_t point = text.find('.');
    if (point == std::string::npos) {
        return;
    }
    size_t end = fractionEnd(text);
    while (end > point + 1 && text[end - 1] == '0') {
        text.erase(--end, 1);
    }
    if (end == point + 1) {
        text.erase(point, 1);
    }
}

void setMark(std::string& text, const std::string& mark) {
    const size_t point = text.find('.');
    if (point == std::string::npos) {
        return;
    }
    if (mark.empty()) {
        text.erase(point, fractionEnd(text) - point);
    } else {
        text[point] = mark[0];
    }
}

}  // namespace

std::string referenceText(double x, const std::string& mark, unsigned digits, bool isReal) {
    constexpr size_t kSignificantDigits = 16;
    if (!std::isfinite(x) || x == 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%.16g", x);
        return text;
    }
    // The decimal that the number stands for.
    Decimal value = shortest(x, isReal);
    std::string text;
    if (std::fabs(x) >= 1 && std::fabs(x) < 2147483648.0) {
        // Once, at the coarser of the place asked for and the last significant digit.
        const size_t places = std::min<size_t>(digits, kSignificantDigits);
        const size_t count = std::min<size_t>(value.point + places, kSignificantDigits);
        text = plainText(rounded(value, count, Rounding::HalfUpwards));
    } else {
        if (value.digits.size() > kSignificantDigits) {
            value = rounded(exactly(x), kSignificantDigits, Rounding::HalfEven);
        }
        text = laidOut(value);
        cut(text, digits);
    }
    trimZeros(text);
    setMark(text, mark);
    return text;
}

}  // namespace test
