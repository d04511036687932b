/*
 * Checks which stored secrets SecurePassword accepts and how it reports a password that it cannot
 * read. A refused value comes back as std::nullopt, never in a shortened or repaired form.
 */
#include "storage/configuration/Secrets.h"
#include "tests/storage/StorageTest.h"

namespace test {
namespace {

using vorn::SecurePassword;

using SecretsTest = StorageTest;

TEST_F(SecretsTest, ASettingThatIsMissingOrMalformedIsNone) {
    const struct {
        LibrarySetting setting;
        std::string value;
        bool usable;
    } cases[] = {
        {LibrarySetting::KeyPhrase, std::string(127, '~'), true},
        {LibrarySetting::KeyPhrase, "", false},
        {LibrarySetting::KeyPhrase, std::string(126, 'k'), false},
        {LibrarySetting::KeyPhrase, std::string(126, 'k') + '\x7F', false},
        {LibrarySetting::DefaultOwnerPassword, std::string(27, 'Q'), true},
        {LibrarySetting::DefaultOwnerPassword, std::string(26, 'Q') + '7', false},
        {LibrarySetting::DefaultOwnerPassword, std::string(28, 'Q'), false},
    };
    for (const auto& it : cases) {
        SCOPED_TRACE(it.value);
        // Put back at the end of the pass, so that a malformed value does not outlast its case.
        const std::string kept = secrets().get(it.setting);
        secrets().set(it.setting, it.value);
        const auto found = it.setting == LibrarySetting::KeyPhrase
                               ? SecurePassword::keyPhrase()
                               : SecurePassword::defaultOwnerPassword();
        EXPECT_EQ(found, it.usable ? std::optional(it.value) : std::nullopt);
        secrets().set(it.setting, kept);
    }
}

TEST_F(SecretsTest, APasswordThatCannotBeHadIsReportedWithItsPath) {
    constexpr const char* kPath = "DataRecorder/Format/OwnerPassword";
    EXPECT_EQ(SecurePassword::read("Line", kPath), std::nullopt);
    services().withdraw(vorn::ISecureConfigService::kName);
    // The first read finds the service but no such password, the second finds no service. Each
    // must give one report, hence two below.
    EXPECT_EQ(SecurePassword::read("Line", kPath), std::nullopt);

    const auto reports = events().events(vorn::Code::kPasswordUnreadable);
    ASSERT_EQ(reports.size(), 2U);
    for (const auto& report : reports) {
        EXPECT_THAT(report.text(), testing::HasSubstr(kPath));
    }
}

}  // namespace
}  // namespace test
