#include "tests/host/SystemTest.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using enum LibrarySetting;
using testing::MatchesRegex;

using SettingsTest = SystemTest;

std::string read(LibrarySetting setting) {
    char buffer[200];
    return {buffer, ReadLibrarySetting(setting, buffer, sizeof buffer)};
}

TEST_F(SettingsTest, SecretsAreMadeAtTheFirstStartAndKeptPrivate) {
    const std::string phrase = read(KeyPhrase);
    EXPECT_THAT(phrase, MatchesRegex("[!-~]{127}"));
    EXPECT_THAT(read(SecurePropertiesKey), MatchesRegex("[!-~]{32}"));
    EXPECT_THAT(read(DefaultOwnerPassword), MatchesRegex("[A-Za-z]{27}"));
    EXPECT_EQ(fs::status(system->settings().path()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    restart();
    EXPECT_EQ(read(KeyPhrase), phrase);
    options.directory /= "another";
    restart();
    EXPECT_NE(read(KeyPhrase), phrase);
}

TEST_F(SettingsTest, AnOverrideLastsForOneRunAndIsCutToTheBuffer) {
    system->settings().set(KeyPhrase, "phrase");
    char buffer[] = "....";
    EXPECT_EQ(ReadLibrarySetting(KeyPhrase, buffer, 3), 6U);
    EXPECT_STREQ(buffer, "phr.");
    system->settings().remove(KeyPhrase);
    EXPECT_EQ(read(KeyPhrase), "");
    restart();
    EXPECT_EQ(read(KeyPhrase).size(), settingLength(KeyPhrase));
}

TEST_F(SettingsTest, ADamagedFileIsReportedAndLeftAlone) {
    const fs::path file = system->settings().path();
    for (const char* damage : {"", "{\"KeyPhrase\": \"cut", "[1]", "{\"KeyPhrase\": 5}"}) {
        writeFile(file, damage);
        restart();
        EXPECT_EQ(read(KeyPhrase), "");
        EXPECT_EQ(readFile(file), damage);
    }
    EXPECT_THAT(readFile(system->journal().path()), testing::HasSubstr(file.string()));
}

}  // namespace
}  // namespace test
