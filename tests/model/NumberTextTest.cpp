/*
 * Checks the text that numbers get in a cell by two paths: straight through FloatTrimmer for an
 * LREAL, and through a column's value type, where scaling is applied first. Tables of literal
 * texts pin the rounding rules, and seeded sweeps compare further numbers with
 * test::referenceText. The sweeps draw from generators that aim at the hard places, such as halves
 * of the last decimal kept, their nearest neighbours and the ends of the float range. A digest
 * over many texts then holds the output to the same bytes in every build, and a last test calls
 * the single steps of the formatter.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>

#include "model/values/IecTypes.h"
#include "tests/model/DecimalReference.h"

namespace vorn::VnData {
namespace {

using Internal::FloatTrimmer;
using Internal::NumberText;

// Passes the number through and gives no unit text, so that a cell's text depends on the value
// type alone.
class AsRecorded final : public IUnitConverter {
public:
    double getDisplayValue(double value) override { return value; }
    Status getUnitText(std::string& /*text*/) override { return Code::kNoUnitText; }
};

// Takes the double past the value types and their scaling, so a difference found here lies in the
// formatter itself.
std::string lrealText(double x, const std::string& mark, uint32_t digits) {
    NumberText text;
    FloatTrimmer::double2str(x, text, mark, digits);
    return std::string(text.str());
}

// Through the column's value type, which reads the settings at each call.
template <class Type, class Raw>
std::string cellText(Raw raw, const std::string& mark, uint32_t digits, float scaling = 1) {
    // The type refers to the limits, the mark and the digits and reads them later, so all three
    // have to outlive it.
    const DataRecorderLimits limits;
    Type type(digits, mark, limits);
    type.setScalingBehavior(std::make_unique<ScaledValue>(scaling));
    AsRecorded converter;
    // stringOutput appends to the text it is given. The bar stands for what a line already holds,
    // and substr(1) takes it off again; were the text replaced instead, the cell would lose its
    // first character and the comparison would fail.
    std::string out = "|";
    type.stringOutput(Value::of(raw), out, converter);
    return out.substr(1);
}

TEST(NumberTextTest, NumbersReadAsTheirDecimalsRoundedOrCut) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double x;
        const char* mark;
        uint32_t digits;
        const char* text;
    } cases[] = {
        {2.5, ",", 2, "2,5"},
        {99.999, ",", 2, "100"},
        {-12.345, ",", 2, "-12,34"},  // the double lies just above -12.345
        {0.129, ",", 2, "0,12"},      // below 1: cut
        {0.5, ",", 2, "0,5"},
        {0.00001, ",", 2, "1e-05"},
        {3000000000.456, ",", 2, "3000000000,45"},  // above 2^31: cut
        {1e20, ",", 2, "1e+20"},
        {-0.0, ",", 2, "-0"},
        {12.7, ",", 0, "13"},
        {0.7, ",", 0, "0"},
        {-2.5, ",", 0, "-2"},  // a half goes up
        {2.5, ",", 0, "3"},
        {1.5, ".", 2, "1.5"},
        {12.75, "", 2, "12"},
        {67.35, ",", 2, "67,35"},     // not 67,34: the rounded number is printed as its decimal
        {0.69, ",", 2, "0,69"},       // not 0,68: cut from the shortest digits
        {1.5e20, ",", 2, "1,5e+20"},  // zeros go from the fraction, never from the exponent
        {2.5e-10, ",", 2, "2,5e-10"},
        {1.5e20, "", 2, "1e+20"},
        {2.5e-10, "", 2, "2e-10"},
        {1e-5, "", 3, "1e-05"},
        {1.25, ",", 400, "1,25"},
        {123456789.123, ",", 14, "123456789,123"},
        {31.171875, ",", 5, "31,17188"},  // exact halves go up, whatever the digit count
        {-31.171875, ",", 5, "-31,17187"},
        {120312.234375, ",", 5, "120312,23438"},
        {1.9482421875, ",", 9, "1,948242188"},
        {1.0000152587890625, ",", 15, "1,000015258789063"},
        {2.675, ",", 2,
         "2,68"},  // its double lies below the half, the decimal that it reads is one
        {1.0000000000000002, ",", 16, "1"},  // sixteen significant digits at most
    };
    for (const auto& [x, mark, digits, text] : cases) {
        EXPECT_EQ(lrealText(x, mark, digits), text) << x << " " << mark << " " << digits;
    }
    // The expected text of a NaN comes from the reference, not from a literal, since its spelling
    // is left to the C library.
    EXPECT_EQ(lrealText(nan, ",", 2), test::referenceText(nan, ",", 2));
    EXPECT_EQ(lrealText(-std::numeric_limits<double>::infinity(), ",", 2), "-inf");
}

// The factor is applied before the text is made, so an integer column can get decimals: DINT 5 by
// 0.5 reads "2,5". The extremes of the integer types show that no digit or sign is lost on the way
// through a double.
TEST(NumberTextTest, EachNumericTypePrintsItsNumberScaled) {
    EXPECT_EQ((cellText<IecReal, REAL>(123.456F, ",", 2)), "123,46");
    EXPECT_EQ((cellText<IecReal, REAL>(0.69F, ",", 2)), "0,69");  // not 0.6899999976...
    // 0.25 by 2 gives 0.5, whose second decimal is a zero and goes.
    EXPECT_EQ((cellText<IecReal, REAL>(0.25F, ",", 2, 2)), "0,5");
    // A REAL reads as its own digits at every magnitude and digit count.
    EXPECT_EQ((cellText<IecReal, REAL>(0.9F, ",", 9)), "0,9");
    EXPECT_EQ((cellText<IecReal, REAL>(1.1F, ",", 9)), "1,1");
    EXPECT_EQ((cellText<IecReal, REAL>(1.1F, ",", 15)), "1,1");
    EXPECT_EQ((cellText<IecReal, REAL>(123.4F, ",", 9)), "123,4");
    // The nearest float is 123456792. Eight digits, 1.2345679e8, are enough to read back as that
    // float, so the last place is filled with a zero.
    EXPECT_EQ((cellText<IecReal, REAL>(123456789.0F, ",", 2)), "123456790");
    EXPECT_EQ((cellText<IecReal, REAL>(3e9F, ",", 2)), "3000000000");
    EXPECT_EQ((cellText<IecReal, REAL>(31.171875F, ",", 5)), "31,17188");
    // Its own digits are fewer than those of the binary fraction that it holds.
    EXPECT_EQ((cellText<IecReal, REAL>(120312.234375F, ",", 5)), "120312,234");
    // The float holds 1.9482421875 exactly, yet 1.9482422 already reads back as the same float, so
    // nine digits asked for give seven.
    EXPECT_EQ((cellText<IecReal, REAL>(1.9482421875F, ",", 9)), "1,9482422");
    EXPECT_EQ((cellText<IecDint, DINT>(123, ",", 2)), "123");
    EXPECT_EQ((cellText<IecDint, DINT>(5, ",", 2, 0.5F)), "2,5");
    EXPECT_EQ((cellText<IecDint, DINT>(INT32_MIN, ",", 2)), "-2147483648");
    EXPECT_EQ((cellText<IecUdint, UDINT>(UINT32_MAX, ",", 2)), "4294967295");
    EXPECT_EQ((cellText<IecSint, SINT>(-128, ",", 0)), "-128");
    EXPECT_EQ((cellText<IecInt, INT>(-300, ",", 1, 0.1F)), "-30");
    EXPECT_EQ((cellText<IecUsint, USINT>(200, ",", 0)), "200");
    EXPECT_EQ((cellText<IecUint, UINT>(65535, ",", 0)), "65535");
    // The float nearest to 0.001 lies slightly above it, so the product is a little more than
    // 65.535; rounding to three decimals hides the excess.
    EXPECT_EQ((cellText<IecWord, WORD>(65535, ",", 3, 0.001F)), "65,535");
    EXPECT_EQ((cellText<IecDword, DWORD>(7, ".", 3, 0.25F)), "1.75");
    EXPECT_EQ((cellText<IecLreal, LREAL>(-1e300, ",", 2)), "-1e+300");

    const uint32_t digits = 2;
    const std::string mark = ",";
    // An IecByte is built here from the digits and the mark alone, without the limits that
    // cellText passes to its types.
    IecByte byte(digits, mark);
    AsRecorded converter;
    std::string out;
    byte.stringOutput(Value::of(BYTE{255}), out, converter);
    EXPECT_EQ(out, "255");
}

// A decimal of a few digits, which binary fractions only come near.
double decimalNumber(std::mt19937_64& random) {
    // One to seventeen significant digits; seventeen are as many as it takes to tell any two
    // doubles apart.
    const int count = std::uniform_int_distribution(1, 17)(random);
    // The first digit is not a zero, so that the count is one of significant digits.
    std::string digits(1, static_cast<char>('1' + random() % 9));
    while (static_cast<int>(digits.size()) < count) {
        digits += static_cast<char>('0' + random() % 10);
    }
    // The exponent applies to the digits as a whole number: "25" with -1 is 2.5. strtod then gives
    // the double nearest to that decimal.
    const int exponent = std::uniform_int_distribution(-22, 22)(random);
    return std::strtod((digits + "e" + std::to_string(exponent)).c_str(), nullptr);
}

// Draws a magnitude from one of four sources with equal chance. The result is not negative; the
// caller picks the sign.
double anyNumber(std::mt19937_64& random) {
    switch (random() % 4) {
        case 0:
            return decimalNumber(random);
        case 1: {  // a half of the last decimal kept, give or take the last bit
            // The unit is 1, 0.1 and so on down to 0.00001. With 0.01 and a draw of 12345 the half
            // is 123.455, and nextafter moves it by one last bit towards zero or away from it.
            const double unit = std::pow(10.0, -static_cast<double>(random() % 6));
            const double x = (static_cast<double>(random() % 100000) + 0.5) * unit;
            return std::nextafter(x, random() % 2 == 0 ? 0.0 : 1e300);
        }
        case 2:
            // The exponent is spread evenly, not the number, so every power of ten from 1e-12 to
            // 1e20 gets its share.
            return std::pow(10.0, std::uniform_real_distribution(-12.0, 20.0)(random));
        default: {
            double x = 0;
            // Random bits reach subnormals and the largest doubles alike. Patterns that are
            // infinite or NaN are drawn again, as the sweep is for finite numbers.
            do {
                const uint64_t bits = random();
                std::memcpy(&x, &bits, sizeof x);
            } while (!std::isfinite(x));
            return std::fabs(x);
        }
    }
}

// Four times in five a usual count from 0 to 6. Otherwise one from the list, which lies around the
// sixteen significant digits that a text can have and far beyond them.
uint32_t anyDigits(std::mt19937_64& random) {
    constexpr uint32_t kRare[] = {14, 15, 16, 17, 20, 30, 400};
    return random() % 5 == 0 ? kRare[random() % std::size(kRare)] : random() % 7;
}

TEST(NumberTextTest, AgreesWithTheDecimalReferenceOverASeededSweep) {
    const std::string marks[] = {",", ".", "", ";"};
    // The fixed seed makes a failure come back on the next run with the same build.
    std::mt19937_64 random(20240611);
    int failures = 0;
    // The sweep ends at twenty failures, so that one broken rule does not fill the log with
    // thousands of lines.
    for (int i = 0; i < 20000 && failures < 20; ++i) {
        const double magnitude = anyNumber(random);
        const double x = random() % 2 == 0 ? magnitude : -magnitude;
        const std::string& mark = marks[random() % std::size(marks)];
        const uint32_t digits = anyDigits(random);
        const std::string expected = test::referenceText(x, mark, digits);
        const std::string actual = lrealText(x, mark, digits);
        if (actual != expected) {
            ++failures;
            // The hexadecimal form gives the exact bits of the number, which the short decimal
            // beside it may not.
            ADD_FAILURE() << std::hexfloat << x << std::defaultfloat << " (" << x << ") mark '"
                          << mark << "' digits " << digits << ": " << actual << " instead of "
                          << expected;
        }
    }
}

TEST(NumberTextTest, ARealAgreesWithTheReferenceAtItsOwnPrecision) {
    const std::string marks[] = {",", ".", ""};
    std::mt19937_64 random(977);
    int failures = 0;
    for (int i = 0; i < 10000 && failures < 20; ++i) {
        const auto real = static_cast<float>(decimalNumber(random));
        const float x = random() % 2 == 0 ? real : -real;
        // Seventeen digits with an exponent of 22 come close to 1e39, past the largest float of
        // about 3.4e38, so some draws are not finite as a REAL.
        if (!std::isfinite(x) || x == 0) {
            continue;
        }
        const std::string& mark = marks[random() % std::size(marks)];
        const uint32_t digits = anyDigits(random);
        // The reference gets the float widened to a double, which changes nothing in its value;
        // the last argument makes it read the number at the precision of a float.
        const std::string expected = test::referenceText(x, mark, digits, true);
        const std::string actual = cellText<IecReal, REAL>(x, mark, digits);
        if (actual != expected) {
            ++failures;
            ADD_FAILURE() << x << " mark '" << mark << "' digits " << digits << ": " << actual
                          << " instead of " << expected;
        }
    }
}

// Exact halves of the last decimal kept, with one to ten digits before the point, as far as sixteen
// significant digits reach: an odd count of 2^-(digits + 1) has digits + 1 decimals, the last a 5.
std::vector<double> halvesAt(uint32_t digits, std::mt19937_64& random) {
    constexpr uint32_t kSignificantDigits = 16;
    constexpr uint64_t kRounded = uint64_t{1} << 31;
    std::vector<double> halves;
    uint64_t first = 1;
    // Count is the number of digits before the point. With 12 digits after it the loop ends at 4,
    // with 15 after a single turn.
    for (uint32_t count = 1; count <= 10 && count + digits <= kSignificantDigits; ++count) {
        for (int i = 0; i < 6; ++i) {
            // The whole part has exactly count digits: 1 to 9, then 10 to 99. At ten digits the
            // upper end is 2^31 instead of 10^10, because larger numbers are cut and a half would
            // say nothing there.
            const uint64_t whole = first + random() % (std::min(first * 10, kRounded) - first);
            // An odd number below 2^(digits + 1). For two digits it is 1, 3, 5 or 7 eighths, thus
            // .125, .375, .625 or .875. Whole part and fraction together need far fewer than 53
            // bits, so the sum is exact.
            const uint64_t odd = 2 * (random() % (uint64_t{1} << digits)) + 1;
            halves.push_back(static_cast<double>(whole) +
                             std::ldexp(static_cast<double>(odd), -static_cast<int>(digits) - 1));
        }
        first *= 10;
    }
    return halves;
}

// Decimal halves of the last decimal kept, which a binary fraction only comes near: "2.675".
std::vector<std::string> decimalHalvesAt(uint32_t digits, std::mt19937_64& random) {
    std::vector<std::string> halves;
    // The added 5 makes count + digits + 1 significant digits, hence the strict comparison:
    // sixteen remain the most. For 15 digits no count fits and the list is empty.
    for (uint32_t count = 1; count <= 10 && count + digits < 16; ++count) {
        for (int i = 0; i < 6; ++i) {
            std::string text(1, static_cast<char>('1' + random() % 9));
            for (uint32_t place = 1; place < count + digits; ++place) {
                text += static_cast<char>('0' + random() % 10);
            }
            // The point goes in after count digits: "267" with a count of 1 becomes "2.67", then
            // "2.675". Without decimals it lands at the end, as in "7.5".
            text.insert(count, ".");
            halves.push_back(text + "5");
        }
    }
    return halves;
}

// Every float of a sign, an exponent, subnormal to the largest, and a random mantissa.
std::vector<float> realsOfEveryMagnitude(std::mt19937_64& random, int perExponent) {
    // The exponent field runs from 0 to 254. The value 255 is left out because it encodes the
    // infinities and NaNs.
    constexpr uint32_t kExponents = 255;
    constexpr uint32_t kMantissa = (1U << 23) - 1;
    std::vector<float> reals;
    for (uint32_t exponent = 0; exponent < kExponents; ++exponent) {
        for (int i = 0; i < perExponent; ++i) {
            const auto sign = static_cast<uint32_t>(random() % 2) << 31;
            const auto mantissa = static_cast<uint32_t>(random()) & kMantissa;
            const auto real = std::bit_cast<float>(sign | exponent << 23 | mantissa);
            // Exponent 0 with an empty mantissa is a zero of either sign, and that one is skipped.
            if (real != 0) {
                reals.push_back(real);
            }
        }
    }
    return reals;
}

// Counts the texts that differ from the reference, and shows the first few.
class Differences {
public:
    void check(const std::string& actual, const std::string& expected, const std::string& what) {
        constexpr int kShown = 20;
        // The count goes up on a difference alone, as && stops before it when the texts agree.
        // Differences past the twentieth are counted without a message; the test has failed by
        // then anyway.
        if (actual != expected && ++count_ <= kShown) {
            ADD_FAILURE() << what << ": " << actual << " instead of " << expected;
        }
    }

private:
    int count_ = 0;
};

// Names the number in a message by its exact bits and by seventeen digits, so that neighbours one
// bit apart can be told from each other.
std::string described(double x, uint32_t digits) {
    std::ostringstream text;
    text << std::hexfloat << x << std::defaultfloat << " (" << std::setprecision(17) << x
         << ") digits " << digits;
    return text.str();
}

TEST(NumberTextTest, ExactHalvesGoUpAtEveryDigitCountAndTheirNeighboursGoTheirWay) {
    std::mt19937_64 random(31171875);
    Differences differences;
    for (uint32_t digits = 0; digits <= 15; ++digits) {
        for (const double half : halvesAt(digits, random)) {
            const double inf = std::numeric_limits<double>::infinity();
            // The neighbours nearer to zero must go down and those further away must go up in
            // magnitude, while the half itself goes up and the negative half goes towards zero.
            for (const double x : {half, -half, std::nextafter(half, 0.0),
                                   std::nextafter(half, inf), std::nextafter(-half, -inf)}) {
                differences.check(lrealText(x, ",", digits), test::referenceText(x, ",", digits),
                                  "LREAL " + described(x, digits));
                // A REAL can take part where the number fits a float unchanged. A half with more
                // than 24 significant bits does not, nor does a neighbour one double step away.
                if (static_cast<float>(x) == x) {
                    differences.check(cellText<IecReal, REAL>(static_cast<float>(x), ",", digits),
                                      test::referenceText(x, ",", digits, true),
                                      "REAL " + described(x, digits));
                }
            }
        }
        for (const std::string& half : decimalHalvesAt(digits, random)) {
            // The same text is read once as a double and once as a float, since the two miss the
            // decimal half by different amounts and possibly on different sides.
            const double lreal = std::strtod(half.c_str(), nullptr);
            const float real = std::strtof(half.c_str(), nullptr);
            for (const double x : {lreal, -lreal, std::nextafter(lreal, 0.0)}) {
                differences.check(lrealText(x, ",", digits), test::referenceText(x, ",", digits),
                                  "LREAL " + half + " " + described(x, digits));
            }
            for (const float x : {real, -real, std::nextafter(real, 0.0F)}) {
                differences.check(cellText<IecReal, REAL>(x, ",", digits),
                                  test::referenceText(x, ",", digits, true),
                                  "REAL " + half + " " + described(x, digits));
            }
        }
    }
}

TEST(NumberTextTest, ARealReadsAsItsOwnDigitsAtEveryMagnitude) {
    const std::string marks[] = {",", ".", ""};
    std::mt19937_64 random(1100000024);
    Differences differences;
    for (const float x : realsOfEveryMagnitude(random, 40)) {
        const std::string& mark = marks[random() % std::size(marks)];
        // Zero to sixteen digits, which goes past what a float's own digits can fill.
        const auto digits = static_cast<uint32_t>(random() % 17);
        differences.check(cellText<IecReal, REAL>(x, mark, digits),
                          test::referenceText(x, mark, digits, true),
                          described(x, digits) + " mark '" + mark + "'");
    }
}

// The text is of the module's own making, from the bits of the number, so that every build writes
// the same bytes for it.
TEST(NumberTextTest, EveryBuildWritesTheSameText) {
    // Each byte is mixed in by an exclusive or and a multiplication that wraps at 64 bits, so the
    // digest depends on the order of the texts as well as on their bytes.
    uint64_t digest = 14695981039346656037U;
    const auto add = [&digest](const std::string& text) {
        // The line end keeps the borders between texts in the digest: "1" and "23" differ from
        // "12" and "3".
        for (const char c : text + "\n") {
            digest = (digest ^ static_cast<uint8_t>(c)) * 1099511628211U;
        }
    };
    // The helpers used here take plain remainders of the generator's output, which the standard
    // fixes. The standard distributions may differ between libraries, so a helper that uses one
    // would break the digest. Another draw or a changed order in halvesAt or realsOfEveryMagnitude
    // also changes it.
    std::mt19937_64 random(20261230);
    for (uint32_t digits = 0; digits <= 15; ++digits) {
        for (const double half : halvesAt(digits, random)) {
            add(lrealText(half, ",", digits));
            add(lrealText(-std::nextafter(half, 0.0), ",", digits));
            add(cellText<IecReal, REAL>(static_cast<float>(half), ",", digits));
        }
    }
    for (const float x : realsOfEveryMagnitude(random, 4)) {
        add(cellText<IecReal, REAL>(x, ",", static_cast<uint32_t>(random() % 16)));
        // The factor of 1e30 carries the numbers beyond the range of a float, up to about 3.4e68.
        add(lrealText(x * 1e30, ",", static_cast<uint32_t>(random() % 16)));
    }
    EXPECT_EQ(digest, 16083073466447034967U);
}

TEST(NumberTextTest, TheStepsOfTheFormatterKeepTheirOwnRules) {
    NumberText text("12.3400");
    // Keeps one decimal after the mark and cuts the rest without rounding. With zero decimals the
    // mark goes too.
    FloatTrimmer::trimDecimalValues(text, 1, ".");
    EXPECT_EQ(text.str(), "12.3");
    FloatTrimmer::trimDecimalValues(text, 0, ".");
    EXPECT_EQ(text.str(), "12");
    FloatTrimmer::trimDecimalValues(text, 0, ".");  // no mark left: nothing happens
    EXPECT_EQ(text.str(), "12");

    EXPECT_EQ(FloatTrimmer::iToF_(3), "3");
    // The digit count is held to at most 15, so 40 gives "15".
    EXPECT_EQ(FloatTrimmer::iToF_(40), "15");
    EXPECT_EQ(Internal::FloatOperations::pround(2.5, 0), 3);
    EXPECT_EQ(Internal::FloatOperations::pround(-2.5, 0), -2);
    EXPECT_EQ(Internal::FloatOperations::pround(0.129, 2), 0.129);  // below 1: not rounded
    // Ten to the power of 400 is beyond a double, and the number has to come back unchanged
    // instead of as an infinity or a NaN.
    EXPECT_EQ(Internal::FloatOperations::pround(1.25, 400), 1.25);
}

}  // namespace
}  // namespace vorn::VnData
