/*
 * Checks the value types of a column from reading a variable in memory to its text, its number,
 * its comparison and its limit rating. A fixture declares one variable of each type to the
 * controller, and PvNumeric finds the type by the variable's name in create, after which getValue
 * reads from an address and the other calls work on the Value it returned. Plain tests below the
 * fixture call single types, text pieces and scaling directly with chosen bits.
 */
#include <cmath>
#include <limits>
#include <memory>

#include "model/values/IecTypes.h"
#include "model/values/PvNumeric.h"
#include "tests/support/HostTest.h"

namespace vorn::VnData {
namespace {

using host::PvType;
using Type = IecTypeEnum;

// Leaves numbers and unit text alone, so that the cells show what the value types make of them.
class AsRecorded final : public IUnitConverter {
public:
    double getDisplayValue(double value) override { return value; }
    Status getUnitText(std::string& /*text*/) override { return Code::kNoUnitText; }
};

// One variable of each type, as a control program declares them.
struct Plc {
    BOOL flag = 1;
    SINT sint = -5;
    INT integer = -1234;
    DINT dint = 100001;
    USINT usint = 201;
    UINT uint = 60000;
    // Above the largest DINT, so reading it as a signed number would give a negative one. The
    // byte, word and dword below have their top bit set for the same effect.
    UDINT udint = 4000000001;
    REAL real = 1.25F;
    LREAL lreal = 3.14159;
    char text[21] = "Hello";
    // In milliseconds: 3600000 + 120000 + 3000 + 4 is 1h2m3s4ms.
    TIME time = 3723004;
    DATE date = 1709769600;
    // In seconds, 18243 after the date above, which is 05:04:03.
    DATE_AND_TIME dateAndTime = 1709787843;
    // Milliseconds since midnight: 45296 seconds are 12:34:56, and 789 remain.
    TIME_OF_DAY timeOfDay = 45296789;
    BYTE byte = 171;
    WORD word = 48879;
    DWORD dword = 3735928559;
    DINT mode = 3;  // an enumeration
    LINT lint = 1;
    ULINT ulint = 1;
    LWORD lword = 1;
    char16_t wide[6] = {};
    REAL pair[2] = {};
};

class ValueTypesTest : public test::HostTest {
protected:
    struct Declaration {
        const char* name;
        void* address;
        PvType type;
    };

    ValueTypesTest() {
        const PvType pair = PvType::structure(
            sizeof plc.pair, {{"a", 0, Type::Real}, {"b", sizeof(REAL), Type::Real}});
        // The table keeps addresses into plc, so the variables have to stay where they are as long
        // as the controller knows them.
        declarations = {
            {"flag", &plc.flag, Type::Bool},
            {"sint", &plc.sint, Type::Sint},
            {"integer", &plc.integer, Type::Int},
            {"dint", &plc.dint, Type::Dint},
            {"usint", &plc.usint, Type::Usint},
            {"uint", &plc.uint, Type::Uint},
            {"udint", &plc.udint, Type::Udint},
            {"real", &plc.real, Type::Real},
            {"lreal", &plc.lreal, Type::Lreal},
            {"text", plc.text, PvType::string(20)},
            {"time", &plc.time, Type::Time},
            {"date", &plc.date, Type::Date},
            {"dateAndTime", &plc.dateAndTime, Type::DateAndTime},
            {"timeOfDay", &plc.timeOfDay, Type::TimeOfDay},
            {"byte", &plc.byte, Type::Byte},
            {"word", &plc.word, Type::Word},
            {"dword", &plc.dword, Type::Dword},
            {"mode", &plc.mode, PvType::enumeration()},
            {"lint", &plc.lint, Type::Lint},
            {"ulint", &plc.ulint, Type::Ulint},
            {"lword", &plc.lword, Type::Lword},
            {"wide", plc.wide, PvType::wideString(5)},
            {"pair", plc.pair, pair},
        };
        for (const Declaration& declaration : declarations) {
            controller.declare(declaration.name, declaration.address, declaration.type);
        }
    }

    // An unknown name gives address 0. The test of refused types uses this for "nowhere", where
    // getValue must not read from the address.
    uintptr_t addressOf(llvm::StringRef name) const {
        for (const Declaration& declaration : declarations) {
            if (name == declaration.name) {
                return reinterpret_cast<uintptr_t>(declaration.address);
            }
        }
        return 0;
    }

    std::string textOf(const PvNumeric& numeric, const char* name) {
        std::string out;
        numeric.appendScaledString(numeric.getValue(addressOf(name)), out, converter);
        return out;
    }

    Plc plc;
    std::vector<Declaration> declarations;
    // The digits, the mark and the limits belong to the fixture because a PvNumeric refers to them
    // after create has returned.
    uint32_t digits = 2;
    std::string mark = ",";
    DataRecorderLimits limits;
    AsRecorded converter;
};

// Each raw value is halved, so odd integers get a decimal: -5 reads "-2,5". Texts and times ignore
// the factor and count as 0 when a number is asked for.
TEST_F(ValueTypesTest, EveryIecTypeGivesItsCellTextAndNumber) {
    const struct {
        const char* name;
        const char* text;
        double number;
    } cases[] = {
        {"flag", "TRUE", 1},
        {"sint", "-2,5", -2.5},
        {"integer", "-617", -617},
        {"dint", "50000,5", 50000.5},
        {"usint", "100,5", 100.5},
        {"uint", "30000", 30000},
        {"udint", "2000000000,5", 2000000000.5},
        {"real", "0,62", 0.625},  // below 1: cut
        {"lreal", "1,57", 1.570795},
        {"text", "Hello", 0},
        {"time", "T#1h2m3s4ms", 0},
        {"date", "D#2024-03-07", 0},
        {"dateAndTime", "DT#2024-03-07-05:04:03", 0},
        {"timeOfDay", "TOD#12:34:56.789", 0},
        {"byte", "85,5", 85.5},
        {"word", "24439,5", 24439.5},
        {"dword", "1867964279,5", 1867964279.5},
        {"mode", "3", 3},  // an enumeration is not scaled
    };
    for (const auto& [name, text, number] : cases) {
        PvNumeric numeric;
        ASSERT_EQ(numeric.create(name, 0.5F, mark, digits, limits), 0) << name;
        EXPECT_EQ(textOf(numeric, name), text) << name;
        EXPECT_DOUBLE_EQ(numeric.toDouble(numeric.getValue(addressOf(name))), number) << name;
    }

    PvNumeric mode;
    mode.create("mode", 1, mark, digits, limits);
    // An enumeration is read like a DINT but reports a type code of its own.
    EXPECT_EQ(mode.typeCode(), Type::Other);
    EXPECT_EQ(mode.length(), sizeof(DINT));
}

TEST_F(ValueTypesTest, TheSettingsAreReadAtEachCell) {
    PvNumeric numeric;
    numeric.create("lreal", 1, mark, digits, limits);
    EXPECT_EQ(textOf(numeric, "lreal"), "3,14");
    // The same PvNumeric prints with the new digits and mark without another create.
    digits = 4;
    mark = ".";
    EXPECT_EQ(textOf(numeric, "lreal"), "3.1416");
}

TEST_F(ValueTypesTest, WhatCannotBeRecordedIsRefusedAndPrintsNaN) {
    for (const char* name : {"lint", "ulint", "lword", "wide", "pair", "nowhere"}) {
        PvNumeric numeric;
        EXPECT_EQ(numeric.create(name, 1, mark, digits, limits), Code::kUnsupportedType) << name;
        // The address is that of a real variable holding 1, so an empty Value shows that a refused
        // type reads nothing even where it could.
        const Value value = numeric.getValue(addressOf("lint"));
        EXPECT_EQ(value, Value{}) << name;
        EXPECT_EQ(textOf(numeric, name), "NaN") << name;
        // Not even the same Value compares equal for a refused type.
        EXPECT_FALSE(numeric.areEqual(value, value)) << name;
        EXPECT_EQ(numeric.toDouble(value), 0) << name;
        EXPECT_EQ(numeric.limitStatus(value), DataRecorderLimits::Status::NoLimits) << name;
    }
}

TEST_F(ValueTypesTest, AStringPieceIsElevenBytesAndEndsWithAZero) {
    // Nineteen bytes are the eighteen characters with the zero among them, plus the closing zero.
    std::memcpy(plc.text, "abc\0defghijklmnopq", 19);
    PvNumeric numeric;
    numeric.create("text", 1, mark, digits, limits);
    const Value value = numeric.getValue(addressOf("text"));
    // The length is given to both strings, since otherwise they would end at the inner zero. The
    // read takes the full eleven bytes, and the text is cut at the zero later on.
    EXPECT_EQ(std::string(value.text(), 11), std::string("abc\0defghij", 11));
    EXPECT_EQ(value.text()[11], '\0');
    EXPECT_EQ(textOf(numeric, "text"), "abc");

    Value other = value;
    // Bytes behind the first zero do not count when two texts are compared.
    other.words[2] = 0;  // beyond the end of the text
    EXPECT_TRUE(numeric.areEqual(value, other));
}

// Each piece from a buffer of exactly its length, where the address sanitizer sees any read beyond.
TEST(TextPieceTest, APieceOfAnyLengthReadsItsOwnBytesAndNoMore) {
    for (uint8_t length = 1; length <= kStringPiece; ++length) {
        const auto bytes = std::make_unique<char[]>(length);
        for (uint8_t i = 0; i < length; ++i) {
            bytes[i] = static_cast<char>('a' + i);
        }
        // A fresh Value with the piece copied in: the bytes behind a short piece must be left as a
        // fresh Value has them.
        Value expected;
        std::memcpy(expected.words, bytes.get(), length);
        EXPECT_EQ(Encoding::Text::read(reinterpret_cast<uintptr_t>(bytes.get()), length), expected)
            << static_cast<int>(length);
    }
}

// Bytes above 0x80 and a last byte that is not zero are where a test on whole words could err.
TEST(TextPieceTest, APieceEndsWithinItsElevenBytesWhereItHoldsAZero) {
    for (const uint8_t filler : {0x01, 0x41, 0x7f, 0x80, 0x81, 0xff}) {
        // The last turn writes no zero at all. A zero at position 11 or later lies outside the
        // piece, so endsInPiece has to say no there as well.
        for (size_t end = 0; end <= sizeof(Value); ++end) {
            Value value;
            std::memset(value.words, filler, sizeof value.words);
            if (end < sizeof(Value)) {
                reinterpret_cast<uint8_t*>(value.words)[end] = 0;
            }
            EXPECT_EQ(value.endsInPiece(), value.textLength() < kStringPiece)
                << static_cast<int>(filler) << " " << end;
        }
    }
}

TEST_F(ValueTypesTest, TheTimeStampIsTheLocalTimeByItsPattern) {
    const std::string pattern = "%Y-%m-%d %H:%M:%S";
    PvNumeric numeric;
    numeric.createTimestamp(pattern);
    // The time stamp comes from the host's clock and not from a variable, so the address does not
    // matter.
    const Value now = numeric.getValue(0);
    std::string text;
    numeric.appendScaledString(now, text, converter);
    EXPECT_EQ(text, "2024-03-07 05:04:03");

    DTStructure later = now.as<DTStructure>();
    later.hour = 23;
    EXPECT_TRUE(numeric.areEqual(now, Value::of(later)));  // the same day
    later.day = 8;
    EXPECT_FALSE(numeric.areEqual(now, Value::of(later)));
}

TEST(ValueEqualityTest, EachTypeComparesItsOwnBytes) {
    const float one = 1.5F;
    const double two = 2.5;
    // Neighbouring floats of one sign have neighbouring bit patterns, so adding n to the pattern
    // gives the nth float further from zero.
    const auto realUlps = [&](int32_t ulps) {
        return Value::of(std::bit_cast<float>(std::bit_cast<int32_t>(one) + ulps));
    };
    const auto lrealUlps = [&](int64_t ulps) {
        return Value::of(std::bit_cast<double>(std::bit_cast<int64_t>(two) + ulps));
    };
    const uint32_t digits = 2;
    const std::string mark = ",";
    const DataRecorderLimits limits;
    const IecReal real(digits, mark, limits);
    const IecLreal lreal(digits, mark, limits);
    const IecInt integer(digits, mark, limits);
    const IecString text;
    const Value nan = Value::of(std::numeric_limits<float>::quiet_NaN());
    Value intWithNoise = Value::of(INT{7});
    // An INT fills part of the first word. What lies behind it must not influence the comparison.
    intWithNoise.words[1] = 99;

    // Up to four steps in the last place count as equal in either direction, and the fifth makes a
    // difference.
    EXPECT_TRUE(real.areEqual(Value::of(one), realUlps(4)));
    EXPECT_TRUE(real.areEqual(realUlps(-4), Value::of(one)));
    EXPECT_FALSE(real.areEqual(Value::of(one), realUlps(5)));
    EXPECT_FALSE(real.areEqual(nan, nan));
    // The patterns of the two zeros are 2^31 apart, so a plain distance between patterns would
    // call them different.
    EXPECT_TRUE(real.areEqual(Value::of(0.0F), Value::of(-0.0F)));
    EXPECT_TRUE(lreal.areEqual(Value::of(two), lrealUlps(-4)));
    EXPECT_FALSE(lreal.areEqual(Value::of(two), lrealUlps(5)));
    EXPECT_TRUE(integer.areEqual(Value::of(INT{7}), intWithNoise));
    EXPECT_FALSE(integer.areEqual(Value::of(INT{7}), Value::of(INT{-7})));
    EXPECT_FALSE(text.areEqual(Value::of("abc"), Value::of("abd")));
}

// Two zeros mean that no limits are set, and a lower limit above the upper one is invalid. Values
// on a limit are within, so 5 to 5 admits 5. A NaN as a limit is not violated by any value here.
TEST(LimitsTest, LimitsRateTheValueBeforeItIsScaled) {
    using enum DataRecorderLimits::Status;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const uint32_t digits = 2;
    const std::string mark = ",";
    DataRecorderLimits limits;
    IecDint dint(digits, mark, limits);
    dint.setScalingBehavior(std::make_unique<ScaledValue>(0.1F));
    const struct {
        double lower;
        double upper;
        DINT value;
        DataRecorderLimits::Status status;
    } cases[] = {
        {0, 0, 1000, NoLimits},     {0, 50, 100, UpperViolated},  // 10 once scaled
        {5, 5, 5, Within},          {10, 5, 7, Invalid},
        {-3, 3, -4, LowerViolated}, {-3, 3, 3, Within},
        {nan, 3, 2, Within},        {1.5e-323, 0, -1, NoLimits},  // both as good as zero
    };
    for (const auto& [lower, upper, value, status] : cases) {
        limits = {lower, upper};  // the type refers to the column's limits
        EXPECT_EQ(dint.limitStatus(Value::of(value)), status)
            << lower << " " << upper << " " << value;
    }

    IecReal real(digits, mark, limits);
    // The REAL was built before this assignment and still rates by the new limits.
    limits = {0, 10};
    // A NaN is neither below nor above a limit, so it rates as within.
    EXPECT_EQ(real.limitStatus(Value::of(std::numeric_limits<float>::quiet_NaN())), Within);
    EXPECT_EQ(real.limitStatus(Value::of(10.5F)), UpperViolated);
    IecByte byte(digits, mark);
    // Built without limits, the byte rates 200 as NoLimits although the local limits are 0 to 10.
    EXPECT_EQ(byte.limitStatus(Value::of(BYTE{200})), NoLimits);
}

// A factor of zero of either sign means no scaling, so a column does not turn into zeros. A NaN is
// not zero and passes into the result.
TEST(ScalingTest, AFactorOfZeroLeavesValuesAsTheyAre) {
    EXPECT_EQ(ScaledValue(0.0F).getScaledValue(7), 7);
    EXPECT_EQ(ScaledValue(-0.0F).getScaledValue(7), 7);
    EXPECT_EQ(ScaledValue(2).getScaledValue(7), 14);
    EXPECT_EQ(ScaledValue().getScaledValue(7), 7);
    EXPECT_TRUE(std::isnan(ScaledValue(NAN).getScaledValue(7)));
    ScaledValue scaled(3);
    // Setting the factor later follows the same rule as the constructor.
    scaled.setScaling(0);
    EXPECT_EQ(scaled.getScaledValue(7), 7);
    EXPECT_EQ(NotScaledValue().getScaledValue(7), 7);
}

}  // namespace
}  // namespace vorn::VnData
