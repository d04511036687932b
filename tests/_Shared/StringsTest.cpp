/*
 * Tests the text helpers: bounded copies, cuts between characters, numbers, patterns, formatted
 * appends and assertions. Most need no controller and compare a result with a literal. The
 * assertions do need one, because their outcome depends on whether the call comes from within a
 * cycle, and broken ones are read from the logbook.
 */
#include "_Shared/strings/Strings.h"

#include <llvm/ADT/SmallString.h>

#include "_Shared/strings/Assert.h"
#include "tests/_Shared/FrameworkTest.h"

namespace vorn {
namespace {

TEST(StringsTest, CopiesAreCutTerminatedAndCanBeChained) {
    char buffer[] = "#######";
    // With no room nothing is written, not even a terminator.
    EXPECT_EQ(copyCString(buffer, "abc", 0), buffer);
    EXPECT_STREQ(buffer, "#######");

    char* end = copyCString(buffer, "abcdef", 4);
    // The result points to the terminator, so the next copy continues there, with 8 - 3 = 5 bytes
    // left.
    EXPECT_EQ(end, buffer + 3);
    copyCString(end, "x", 5);
    EXPECT_STREQ(buffer, "abcx");
}

// "m³ä€" in UTF-8 and "m³" in Latin-1.
TEST(StringsTest, ACutKeepsWholeCharacters) {
    // Limits count bytes. The first text has five, and a limit of 4 would split its last
    // character, so three are kept. A byte that belongs to no UTF-8 sequence counts as a character
    // of its own, as in the Latin-1 cases.
    const struct {
        const char* text;
        size_t limit;
        const char* kept;
    } cases[] = {
        {"m\xC2\xB3\xC3\xA4", 4, "m\xC2\xB3"},
        {"m\xC2\xB3\xC3\xA4", 2, "m"},
        {"m\xC2\xB3\xC3\xA4", 5, "m\xC2\xB3\xC3\xA4"},
        {"\xE2\x82\xAC", 2, ""},
        {"\xE2\x82\xAC", 1, ""},
        {"\xF0\x9F\x94\xA5", 3, ""},
        {"m\xB3x", 1, "m"},
        {"m\xB3x", 2, "m\xB3"},
        {"\xB3\xB3\xB3\xB3\xB3", 2, "\xB3\xB3"},
        {"\xC3x", 1, "\xC3"},
        {"abc", 0, ""},
    };
    for (const auto& [text, limit, kept] : cases) {
        EXPECT_EQ(fittingText(text, limit), kept) << text << " at " << limit;
    }
    char cell[4];
    copyCString(cell, "m\xC2\xB3\xC3\xA4", sizeof cell);
    EXPECT_STREQ(cell, "m\xC2\xB3");
    // Here the rest of the text is unknown, so a sequence that has begun but is not complete is
    // dropped from the end. A lone B3 begins none and stays.
    for (const auto& [read, kept] : {std::pair{"m\xC2\xB3", "m\xC2\xB3"},
                                     {"m\xC2", "m"},
                                     {"\xE2\x82", ""},
                                     {"m\xB3", "m\xB3"},
                                     {"", ""}}) {
        EXPECT_EQ(wholeCharacters(read), kept) << read;
    }
}

TEST(StringsTest, NumbersAreAppendedInTheirBase) {
    std::string text;
    appendUnsignedNumber(text, 0, 10);
    appendUnsignedNumber(text, 255, 16);
    appendUnsignedNumber(text, UINT32_MAX, 2);
    EXPECT_EQ(text, "0ff" + std::string(32, '1'));

    llvm::SmallString<256> small;
    appendNumber(small, 42, 10);
    // The smallest value has no positive counterpart in 32 bits, so simply negating it would
    // overflow.
    appendNumber(small, INT32_MIN, 10);
    EXPECT_STREQ(small.c_str(), "42-2147483648");
}

TEST(StringsTest, APatternMatchesWholeTextsOnly) {
    // In abab the first ab after the star is not the end of the text, so the star has to take more
    // and try again.
    const struct {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"", "", true},         {"", "**", true},
        {"", "?", false},       {"a", "", false},
        {"ab", "a", false},     {"a", "ab", false},
        {"ABC", "a*", false},   {"Log_2024.csv", "Log_????.csv", true},
        {"aab", "*ab", true},   {"Log_24.csv", "Log_????.csv", false},
        {"abab", "*ab", true},  {"a.b.csv", "*.*.c?v*", true},
        {"abac", "a*b", false}, {"*x", "*y", false},
    };
    for (const auto& [text, pattern, matches] : cases) {
        EXPECT_EQ(comparePattern(text, pattern, true), matches) << text << " against " << pattern;
    }
    // Passing false ignores case, while the table above expects ABC not to match a*.
    EXPECT_TRUE(comparePattern("ABC\xE4", "a*\xE4", false));
    // Only the parts before the separator are compared; the differing 1 and 2 do not count.
    EXPECT_TRUE(compareString("abc;1", "a?c;2", true, ';'));
}

TEST(StringsTest, AFormattedTextIsAppendedWholeOrNotAtAll) {
    std::string text = stringCreateF("%d:", 7);
    // 1024 characters are too many and leave the text unchanged, while 1023 still fit: with the x
    // already there that makes 1024.
    stringAppendF(text, "%1024s", "");
    EXPECT_EQ(text, "7:");

    llvm::SmallString<8> small("x");
    stringAppendF(small, "%1023s", "");
    EXPECT_EQ(small.size(), 1024U);
}

using AssertTest = test::FrameworkTest;

TEST_F(AssertTest, OnlyABrokenExpectationIsLogged) {
    Assert::fail(nullptr, "recorder", 1);
    // Called outside a cycle, this would fail with a file name, as the next test shows; the null
    // name keeps it quiet.
    Assert::failIfNotCyclicContext(nullptr, 2);
    Assert::failIfNotIdleContext("recorder", 3);
    Assert::log("x > 0", "recorder", 42);
    // Within the cycle the cyclic check holds and the idle one is broken, so together with the log
    // call above there are two warnings.
    controller.cycle([] {
        Assert::failIfNotCyclicContext("recorder", 4);
        Assert::logIfNotIdleContext("file", 5);
    });
    EXPECT_THAT(
        logbooks.warnings(),
        testing::ElementsAre(
            testing::FieldsAre(9109, 42U, "recorder:42:x > 0"),
            testing::FieldsAre(
                9109, 5U, "file:5:Expected call from idle context but was from cyclic context")));
}

TEST_F(AssertTest, AFailureStopsTheController) {
    EXPECT_DEATH(Assert::failIfNotCyclicContext("file", 6), "file:6:Expected call from cyclic");
}

}  // namespace
}  // namespace vorn
