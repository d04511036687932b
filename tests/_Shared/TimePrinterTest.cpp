#include "_Shared/time/TimePrinter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vorn {
namespace {

constexpr DATE_AND_TIME kMorning = 1709787843;  // 2024-03-07 05:04:03
constexpr DATE_AND_TIME kHour = 3600;

std::string printed(TimePrinter printer, const char* pattern, uint32_t size = 100) {
    std::vector<char> buffer(size, '#');
    const uint32_t length = printer.print(pattern, buffer.data(), size);
    EXPECT_EQ(length, std::strlen(buffer.data()));
    return buffer.data();
}

TEST(TimePrinterTest, EveryFormOfATimePrintsTheSameLetters) {
    const std::pair<const char*, const char*> cases[] = {
        {"%Y-%m-%dT%H:%M:%S", "2024-03-07T05:04:03"},
        {"%C %y %e %k %I %L", "20 24 7 5 05 007"},
        {"%D %F %R %T", "03/07/24 2024-03-07 05:04 05:04:03"},
        {"%c", "2024-03-07 05:04:03.007"},
        {"%s %z %u%T", "1709787843 +00:00 05:04:03"},
        {"100%% %Q %\xE4 abc%", "100% Q \xE4 abc"},
        {"", ""},
    };
    for (const TimePrinter& printer :
         {TimePrinter(kMorning, 7, 0), TimePrinter(kMorning + 1, -993, 0),
          TimePrinter(DTStructure{2024, 3, 7, 4, 5, 4, 3, 7, 0}),
          TimePrinter(KZ::Core::CRealtime{2024, 3, 7, 4, 5, 4, 3, 7})}) {
        for (const auto& [pattern, text] : cases) {
            EXPECT_EQ(printed(printer, pattern), text);
        }
    }
}

TEST(TimePrinterTest, TheTwelveHourClockHasNoZero) {
    EXPECT_EQ(printed(TimePrinter(0), "%I %k"), "12 0");
    EXPECT_EQ(printed(TimePrinter(12 * kHour), "%I %k"), "12 12");
    EXPECT_EQ(printed(TimePrinter(13 * kHour), "%I %k"), "01 13");
}

TEST(TimePrinterTest, UtcLastsToTheEndOfItsPattern) {
    TimePrinter printer(kMorning, 0, -330);
    char text[60];
    printer.print("%d %R %s%u %d %R %s %z", text, sizeof text);
    EXPECT_STREQ(text, "06 23:34 1709768043 07 05:04 1709787843 -05:30");
    printer.print("%R", text, sizeof text);
    EXPECT_STREQ(text, "23:34");
}

TEST(TimePrinterTest, TheTextIsCutToItsBuffer) {
    TimePrinter printer(kMorning, 7, 0);
    EXPECT_EQ(printed(printer, "%Y%m", 6), "20240");
    EXPECT_EQ(printed(printer, "%Y", 1), "");
    EXPECT_EQ(printed(printer, "%L", 3), "");
    EXPECT_EQ(printed(printer, "%L", 4), "007");
    EXPECT_EQ(printed(printer, "%s", 6), "1709");
    EXPECT_EQ(printed(printer, "%H \u00e4\u00e4%M", 6), "05 \u00e4");
    EXPECT_EQ(printed(printer, "%H%\u00e4%M", 5), "05\u00e4");
    EXPECT_EQ(printed(printer, "%H%\u00e4%M", 4), "05");

    char untouched = '#';
    EXPECT_EQ(printer.print("%Y", &untouched, 0), 0U);
    EXPECT_EQ(untouched, '#');
}

TEST(TimePrinterTest, WildcardsReplaceOnlyWhatVaries) {
    char text[50];
    TimePrinter(0).printWildcards("Log1%%_%F_%T%z.csv", text, sizeof text);
    EXPECT_STREQ(text, R"(Log1%_????-??-??_??:??:?????:??.csv)");
}

TEST(TimePrinterTest, ADamagedTimeGivesDigitsOfTheUsualWidth) {
    DTStructure damaged;
    std::memset(&damaged, 0xFF, sizeof damaged);
    const std::string text = printed(TimePrinter(damaged), "%Y%m%d%e%H%k%I%M%S%L%u%Y");
    EXPECT_EQ(text.size(), 27U);
    EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos);
}

}  // namespace
}  // namespace vorn
