/*
 * Compares the library's structures and initial values as a C program gets them with what C++
 * sees. The layout macro is expanded once in C and once here, so a size or offset on which the two
 * compilers disagree shows up as a differing element. The initial values come back from functions
 * compiled as C.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <span>

#include "tests/_Shared/ProgramLayout.h"
#include "tests/support/Configurations.h"

namespace {

using testing::FieldsAre;

TEST(ProgramInCTest, SeesTheStructuresAsTheLibraryDoes) {
    constexpr size_t kLayoutInCpp[] = PROGRAM_LAYOUT;
    // The span needs the separate length, as the array is declared without a bound. The matcher
    // compares the number of elements as well.
    EXPECT_THAT(std::span(kLayoutInC, kLayoutInCLength), testing::ElementsAreArray(kLayoutInCpp));
}

TEST(ProgramInCTest, StartsFromTheStatedInitialValues) {
    const VnDataRecorderConfigType config = configurationInC();
    EXPECT_TRUE(test::sameValues(config, VnDataRecorderConfigInitial()));
    // The comparison above has the same initial values on both sides and would not notice if they
    // changed together; the literals from here on pin them down.
    EXPECT_EQ(config.MaxNumberOfFiles, 1U);
    EXPECT_EQ(config.MaxFileSize, 1000U);
    EXPECT_EQ(config.DecimalDigits, 2U);
    EXPECT_EQ(config.SaveInterval, 10'000);
    EXPECT_EQ(config.BufferSize, 100U);
    EXPECT_STREQ(config.FileNamePattern, "Datalog_%Y_%m_%d_%H_%M_%S.csv");
    EXPECT_STREQ(config.TimeStampPattern, "%Y %m %d %H:%M:%S:%L");
    EXPECT_STREQ(config.DecimalMark, ",");
    EXPECT_EQ(std::strlen(config.ColumnSeparator), 1U);
    EXPECT_TRUE(config.PowerFailSafe && config.AutoSave);
    EXPECT_FALSE(config.OverwriteOldestFile || config.SaveInitialValues);
    EXPECT_THAT(config.Format, FieldsAre(vnDATA_FILE_TYPE_CSV, vnDATA_FONT_COURIER, testing::_,
                                         vnDATA_PAGE_FORMAT_A4, vnDATA_PAGE_DIRECTION_PORTRAIT,
                                         vnDATA_PAGE_MARGIN_NORMAL, testing::_, testing::_, false,
                                         false, false, testing::_));
    // The wildcards above leave some members open, and the header type among them is checked here
    // by itself.
    EXPECT_EQ(config.Format.Header.Type, vnDATA_HEADER_STANDARD);
    EXPECT_EQ(config.UnitDefinition.Type, vnDATA_UNIT_DEF_TYPE_REGISTR);
    EXPECT_EQ(config.UnitDefinition.UnitDisplay, vnDATA_UNIT_DISPLAY_ABBREV);

    EXPECT_THAT(tableSetupInC(), FieldsAre(20, 1, 10, 1));
    EXPECT_THAT(statisticsSetupInC(), FieldsAre(10, 1));
    const VnDataTableUIConnectType screen = tableScreenInC();
    EXPECT_TRUE(screen.AutoRefresh);
    EXPECT_FALSE(screen.Refresh);
    EXPECT_STREQ(screen.Language, "");
}

}  // namespace
