/*
 * Checks the running statistics of a column, which see one sample at a time, against figures
 * worked out from all samples at once. The first test feeds raw values through a value type and
 * its probe, as a recording does, and compares the result with integer arithmetic that rounds at
 * its last step. Its samples lie far from zero and close together, where a careless deviation
 * loses its digits. The second test feeds Statistics directly and covers no samples, NaN,
 * infinities and reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "model/values/IecTypes.h"

namespace vorn::VnData {
namespace {

struct Figures {
    double mean = 0;
    double stdDev = 0;
};

// The mean and the population deviation of doubles, worked out in integers: every sample is a
// whole count of the finest unit among them, taken from the median, so that a large offset with a
// small spread gives small counts. Only the last step rounds.
testing::AssertionResult exactly(const std::vector<double>& samples, Figures& figures) {
    constexpr int kMantissa = 53;
    int unit = INT_MAX;
    for (const double x : samples) {
        int exponent = 0;
        // frexp gives a fraction from 0.5 to below 1, and 53 bits further up it is a whole number,
        // so nothing is lost in the cast.
        const auto mantissa = static_cast<int64_t>(std::ldexp(std::frexp(x, &exponent), kMantissa));
        if (mantissa != 0) {
            // The zeros at the low end show the sample's lowest set bit. For 12 the fraction is
            // 0.75 with exponent 4, the mantissa 3 * 2^51, and the unit 4 - 53 + 51 = 2: 12 is 3
            // times 2^2.
            const int finest = std::countr_zero(static_cast<uint64_t>(std::abs(mantissa)));
            unit = std::min(unit, exponent - kMantissa + finest);
        }
    }
    // No sample has a set bit, because all are zero or there are none. Returning here also keeps
    // an empty list away from the median below.
    if (unit == INT_MAX) {
        figures = {};
        return testing::AssertionSuccess();
    }
    const auto whole = [unit](double x) { return static_cast<int64_t>(std::ldexp(x, -unit)); };
    for (const double x : samples) {
        // This has to pass for all samples before whole is called, as casting a double beyond the
        // range of int64_t is undefined. Below 2^62 the difference of two counts fits as well.
        if (!(std::fabs(std::ldexp(x, -unit)) < 0x1p62)) {
            return testing::AssertionFailure() << x << " has too many units";
        }
    }
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    const double middle = sorted[sorted.size() / 2];

    int64_t sum = 0;
    int64_t squares = 0;
    for (const double x : samples) {
        const int64_t deviation = whole(x) - whole(middle);
        int64_t square = 0;
        // The operands run in order: the square is formed first, then the two totals are brought
        // up to date, and any overflow ends the calculation instead of giving a wrong reference.
        if (std::abs(deviation) > INT32_MAX ||
            __builtin_mul_overflow(deviation, deviation, &square) ||
            __builtin_add_overflow(sum, deviation, &sum) ||
            __builtin_add_overflow(squares, square, &squares)) {
            return testing::AssertionFailure() << x << " lies too far from " << middle;
        }
    }
    const auto n = static_cast<int64_t>(samples.size());
    int64_t spread = 0;  // n times the sum of squared deviations, in units squared
    // The square of the sum is at most n times the sum of squares, so once the first product fits,
    // sum * sum does too.
    if (__builtin_mul_overflow(n, squares, &spread) ||
        __builtin_sub_overflow(spread, sum * sum, &spread)) {
        return testing::AssertionFailure() << "the spread leaves 64 bits";
    }
    const auto count = static_cast<double>(n);
    figures.mean = middle + std::ldexp(static_cast<double>(sum) / count, unit);
    // For 1, 2, 3, 4 the unit is 0 and the middle 3. The deviations -2, -1, 0, 1 sum to -2 and
    // their squares to 6, so the spread is 4 * 6 - 4 = 20 and the variance 20 / 16 = 1.25. The
    // unit counts twice because the spread is in units squared.
    figures.stdDev = std::sqrt(std::ldexp(static_cast<double>(spread) / (count * count), 2 * unit));
    return testing::AssertionSuccess();
}

enum class Kind { Real, Lreal, Dint };

// What a column of the type counts for these raw values, sampled as in a recording.
template <class Type, class Raw>
Statistics counted(const std::vector<double>& raws, float factor, std::vector<double>& samples) {
    const uint32_t digits = 2;
    const std::string mark = ",";
    const DataRecorderLimits limits;
    Type type(digits, mark, limits);
    type.setScalingBehavior(std::make_unique<ScaledValue>(factor));
    Raw raw{};
    Probe probe;
    type.equip(probe);
    // The probe reads the variable through its address, so raw stays in place and the loop
    // overwrites it before each sample.
    probe.address = reinterpret_cast<uintptr_t>(&raw);
    for (const double number : raws) {
        raw = static_cast<Raw>(number);
        Value entry;
        sample<Counting::Every>(probe, entry);
        // The factor is widened first. With a REAL the product would otherwise be rounded to a
        // float, and the reference would work on other numbers than the column.
        samples.push_back(static_cast<double>(factor) * raw);
    }
    return probe.statistics;
}

// Turns a kind chosen in a table row into the template's types. A kind without a case of its own
// is counted as a DINT.
Statistics counted(Kind kind, const std::vector<double>& raws, float factor,
                   std::vector<double>& samples) {
    switch (kind) {
        case Kind::Real:
            return counted<IecReal, REAL>(raws, factor, samples);
        case Kind::Lreal:
            return counted<IecLreal, LREAL>(raws, factor, samples);
        default:
            return counted<IecDint, DINT>(raws, factor, samples);
    }
}

std::vector<double> offsetBy(double offset, const std::vector<double>& steps) {
    std::vector<double> values;
    for (const double step : steps) {
        values.push_back(offset + step);
    }
    return values;
}

// 0, 17, 34, 8, ... 42 in a shuffled order, many times over.
std::vector<double> wandering(int count, double step) {
    std::vector<double> steps;
    for (int i = 0; i < count; ++i) {
        // 17 and 43 have no common factor, so each run of 43 steps visits every number from 0 to
        // 42 once.
        steps.push_back(step * ((i * 17) % 43));
    }
    return steps;
}

// Near 1e9 the squares are about 1e18, where neighbouring doubles lie 128 apart, while the
// variance of steps from 0 to 42 is about 154. A mean of squares less the square of the mean would
// have almost no correct digit left.
TEST(StatisticsTest, TheDeviationHoldsWhereTheSquaresOfTheValuesCancel) {
    // 3e8 lies between 2^28 and 2^29, so its last place is worth 2^(28 - 52).
    const double ulpOf3e8 = 0x1p-24;
    const struct {
        const char* name;
        Kind kind;
        std::vector<double> raws;
        float factor;
    } cases[] = {
        {"LREAL near 1e9 moving by 0 to 42", Kind::Lreal, offsetBy(1e9, wandering(500, 1)), 1},
        {"LREAL 3e8 and 3e8 + 3e-7", Kind::Lreal, {3e8, 3e8 + 3e-7}, 1},
        {"LREAL a few units of its last place apart", Kind::Lreal,
         offsetBy(3e8, {0, ulpOf3e8, 3 * ulpOf3e8, ulpOf3e8, 0}), 1},
        {"LREAL near 1e15 in eighths", Kind::Lreal, offsetBy(1e15, wandering(100, 0.125)), 1},
        {"LREAL equal and far from zero", Kind::Lreal, std::vector<double>(7, 1e9 + 0.1), 1},
        {"LREAL scaled by 1000", Kind::Lreal, offsetBy(123456.789, wandering(50, 1e-6)), 1000},
        {"LREAL first far from all others", Kind::Lreal,
         [] {
             std::vector<double> values = offsetBy(1e6, wandering(5000, 0.25));
             values.insert(values.begin(), 0);
             return values;
         }(),
         1},
        {"REAL equal and scaled by 2.5", Kind::Real, std::vector<double>(3, 12.3F), 2.5F},
        {"REAL near 2^24 by whole steps", Kind::Real, offsetBy(16777216, wandering(60, 2)), 1},
        {"REAL near 86400 in its last places, scaled by 0.1", Kind::Real,
         offsetBy(86400, {0, 0.0078125, 0.015625, 0.0078125, 0.0234375, 0}), 0.1F},
        {"REAL equal", Kind::Real, std::vector<double>(4, 0.1F), 1},
        {"DINT near 2^31 scaled by 0.001", Kind::Dint, offsetBy(2147483000, wandering(80, 1)),
         0.001F},
    };
    for (const auto& [name, kind, raws, factor] : cases) {
        std::vector<double> samples;
        const Statistics statistics = counted(kind, raws, factor, samples);
        Figures exact;
        // Without a reference there is nothing to compare with, so a row that overflows the
        // integers ends the test.
        ASSERT_TRUE(exactly(samples, exact)) << name;
        EXPECT_DOUBLE_EQ(statistics.mean(), exact.mean) << name;
        // The tolerance is relative. For equal samples it is zero, and the deviation must then be
        // exactly zero.
        EXPECT_NEAR(statistics.stdDev(), exact.stdDev, 1e-12 * exact.stdDev) << name;
        EXPECT_EQ(statistics.minimum(), *std::min_element(samples.begin(), samples.end())) << name;
        EXPECT_EQ(statistics.maximum(), *std::max_element(samples.begin(), samples.end())) << name;
    }
}

// A NaN as the first sample stays as minimum and maximum, while a later one leaves both alone; the
// mean is NaN in either case. The deviation is 0 wherever a NaN or an infinity took part.
TEST(StatisticsTest, FiguresOfThePopulationOfSamples) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        std::vector<double> samples;
        double minimum, maximum, mean, range, stdDev;
    } cases[] = {
        {{}, 0, 0, 0, 0, 0},
        {{5}, 5, 5, 5, 0, 0},
        {{1, 2, 3, 4}, 1, 4, 2.5, 3, std::sqrt(7.5 - 6.25)},
        {{3, -1, 2}, -1, 3, 4.0 / 3, 4, std::sqrt(14.0 / 3 - 16.0 / 9)},
        {{-1, nan}, -1, -1, nan, 0, 0},
        {{nan, 2}, nan, nan, nan, nan, 0},
        {{0.1, 0.1, 0.1}, 0.1, 0.1, 0.1, 0, 0},  // no variance below zero
        {{inf, 1}, 1, inf, inf, inf, 0},
        {{1, inf}, 1, inf, inf, inf, 0},
        {{-inf, inf}, -inf, inf, nan, inf, 0},
    };
    for (const auto& [samples, minimum, maximum, mean, range, stdDev] : cases) {
        Statistics statistics;
        for (const double sample : samples) {
            statistics.update(sample);
        }
        const std::string name = testing::PrintToString(samples);
        // A NaN does not equal itself, so two of them are accepted as the same result here.
        const auto same = [](double a, double b) { return a == b || (a != a && b != b); };
        EXPECT_PRED2(same, statistics.minimum(), minimum) << name;
        EXPECT_PRED2(same, statistics.maximum(), maximum) << name;
        EXPECT_PRED2(same, statistics.mean(), mean) << name;
        EXPECT_PRED2(same, statistics.range(), range) << name;
        EXPECT_NEAR(statistics.stdDev(), stdDev, 1e-12) << name;

        // After a reset the figures read as they do before any sample.
        statistics.reset();
        EXPECT_EQ(statistics.maximum(), 0) << name;
        EXPECT_EQ(statistics.stdDev(), 0) << name;
    }
}

}  // namespace
}  // namespace vorn::VnData
