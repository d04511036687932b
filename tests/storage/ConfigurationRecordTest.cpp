#include <cstdio>
#include <cstring>
#include <functional>

#include "_Shared/configuration/ConfigReaderWriter.h"
#include "host/services/ConfigService.h"
#include "storage/configuration/RecorderConfiguration.h"
#include "tests/storage/StorageTest.h"
#include "tests/support/Configurations.h"

namespace test {
namespace {

namespace Code = vorn::Code;
using vorn::VnData::IRecorderConfiguration;
using vorn::VnData::RecorderConfiguration;

constexpr const char* kLink = "Line";
constexpr const char* kSection = "DataRecorder";

// A recorder that tells whether it records, and counts how often it is told to start afresh.
class Recorder final : public vorn::ServiceBase<vorn::VnData::IDataRecorder> {
public:
    Recorder() : ServiceBase(kName) {}

    bool isRecording() override { return recording; }
    void reset(bool keep) override { resets += keep ? 0 : 1; }

    Status logByTime() override { return 0; }
    Status logByTrigger() override { return 0; }
    Status logByValue() override { return 0; }
    Status saveValues(vorn::IAsyncResult* /*result*/, bool /*isExport*/) override { return 0; }
    Status start() override { return 0; }
    void stop() override {}
    bool isRecordingDone() override { return false; }
    void registerPv(vorn::IAsyncResult* /*result*/, const char* /*name*/, const char* /*unit*/,
                    const char* /*description*/, float /*scaling*/) override {}
    Status registerPv(const char* /*name*/, const char* /*unit*/, const char* /*description*/,
                      float /*scaling*/) override {
        return 0;
    }
    Status unregisterPv(const char* /*name*/) override { return 0; }
    const std::vector<const vorn::VnData::IPvRegisterable*>& listRegisteredPvs() const override {
        return pvs_;
    }
    vorn::VnData::IDataViewer* dataViewer() override { return nullptr; }
    void setLimits(const double& /*lower*/, const double& /*upper*/,
                   const char* /*name*/) override {}
    vorn::VnData::DataRecorderLimits::Status limitStatus(const char* /*name*/) override {
        return {};
    }
    void setConfigService(vorn::IConfigService* /*service*/) override {}
    void setDisplayService(vorn::IDisplayService* /*service*/) override {}
    void setRecordHeader(const char* /*line1*/, const char* /*line2*/) override {}
    bool savePending() override { return false; }
    bool convertPending() override { return false; }
    void unregisterPendingPv() override {}
    void setFileDevice(const char* /*name*/) override {}
    uint32_t getFileNumber() override { return 0; }
    uint32_t getFileSize() override { return 0; }
    std::string getFileName() override { return {}; }
    Status setTimePeriod(uint32_t /*milliseconds*/) override { return 0; }
    uint32_t getTimePeriod() override { return 0; }
    uint32_t getCntOfPV() override { return 0; }
    uint32_t getBufferSize() override { return 0; }
    uint32_t getCurrentBufferEntries() override { return 0; }
    uint32_t getTotalBufferEntries() override { return 0; }
    bool checkLimits() override { return false; }
    vorn::VnData::DataRecorderLimits::Status applyLimits(vorn::VnData::ColumnRef& /*column*/,
                                                         const double& /*lower*/,
                                                         const double& /*upper*/,
                                                         const char* /*name*/,
                                                         bool /*setsLimits*/) override {
        return {};
    }
    void copyFileName(char* buffer, uint32_t /*size*/) override { *buffer = '\0'; }

    bool recording = false;
    int resets = 0;

private:
    const std::vector<const vorn::VnData::IPvRegisterable*> pvs_;
};

template <size_t N>
void copyText(char (&to)[N], llvm::StringRef from) {
    snprintf(to, N, "%.*s", static_cast<int>(from.size()), from.data());
}

// The record as the configuration block's type would hold it.
VnDataRecorderConfigType shown(const IRecorderConfiguration& record) {
    VnDataRecorderConfigType config{};
    config.MaxNumberOfFiles = static_cast<UINT>(record.maxFiles());
    config.MaxFileSize = record.maxFileSize();
    config.DecimalDigits = static_cast<UINT>(record.decimalDigits());
    config.SaveInterval = record.getSaveInterval() * 1000;
    config.BufferSize = static_cast<UINT>(record.bufferSize());
    config.PowerFailSafe = record.powerFailSafe();
    copyText(config.FileNamePattern, record.filePattern());
    copyText(config.TimeStampPattern, record.timeStampPattern());
    copyText(config.ColumnSeparator, record.columnSeparator());
    copyText(config.DecimalMark, record.decimalMark());
    config.AutoSave = record.autoSave();
    config.OverwriteOldestFile = record.overwriteOldestFile();
    config.SaveInitialValues = record.saveInitialValues();

    VnDataFormatType& format = config.Format;
    format.FileType = static_cast<VnDataFileTypeEnum>(record.fileFormat());
    format.Font = static_cast<VnDataFontTypeEnum>(record.font());
    copyText(format.Language, record.language());
    format.PageFormat = static_cast<VnDataPageFormatEnum>(record.pageFormat());
    format.PageDirection = static_cast<VnDataPageDirectionEnum>(record.pageDirection());
    format.PageMargin = static_cast<VnDataPageMarginEnum>(record.pageMargin());
    copyText(format.OwnerPassword, record.ownerPassword());
    copyText(format.UserPassword, record.userPassword());
    format.AllowPrint = record.allowPrint();
    format.AllowCopy = record.allowCopy();
    format.AllowEdit = record.allowEdit();
    format.Header.Type = static_cast<VnDataConfigHeaderTypeEnum>(record.headerType());
    copyText(format.Header.Title, record.headerTitle());
    copyText(format.Header.Icon, record.headerIcon());
    for (size_t i = 0; i < std::min(record.rows().size(), std::size(format.Header.Row)); ++i) {
        copyText(format.Header.Row[i].Text, record.rows()[i].text);
        format.Header.Row[i].HorizontalRule = record.rows()[i].horizontalRule;
    }

    config.UnitDefinition.Type = static_cast<VnDataUnitDefinitionTypeEnum>(record.unitDefinition());
    config.UnitDefinition.UnitDisplay =
        static_cast<VnDataUnitDisplayTypeEnum>(record.unitDisplay());
    copyText(config.UnitDefinition.MeasurementSystem, record.measSystem());
    return config;
}

std::string patternsOf(const IRecorderConfiguration& record) {
    return record.filePattern() + " | " + record.exportedFilePattern() + " | " +
           record.pdfFilePattern() + " | " + record.exportedPdfFilePattern();
}

// "-" after a row with a rule.
std::string rowsOf(const IRecorderConfiguration& record) {
    std::string text;
    for (const auto& row : record.rows()) {
        text += (text.empty() ? "" : " | ") + row.text + (row.horizontalRule ? "-" : "");
    }
    return text;
}

// The configuration record of the recorder "DataRecorder" on the link "Line", in the controller's
// own configuration store.
class ConfigurationRecordTest : public StorageTest {
protected:
    host::ConfigService& store() { return services().configuration(); }

    // As the recorder reads it when it is registered.
    void read() {
        const vorn::ConfigReader reader(kLink, kSection);
        ASSERT_NE(reader.section(), nullptr);
        EXPECT_EQ(record->read(kLink, *reader.section()), 0);
    }

    void readJson(const std::string& section) {
        store().storeJson(kLink, section);
        read();
    }

    static VnDataRecorderConfigType pdfConfiguration() {
        VnDataRecorderConfigType config = VnDataRecorderConfigInitial();
        config.Format.FileType = vnDATA_FILE_TYPE_PDF;
        strcpy(config.Format.OwnerPassword, kOwnerPassword);
        strcpy(config.Format.UserPassword, kUserPassword);
        return config;
    }

    Recorder recorder;
    std::optional<RecorderConfiguration> record{std::in_place, info, recorder};
};

TEST_F(ConfigurationRecordTest, ANewConfigurationGivesTheInitialValuesOfTheBlockType) {
    ASSERT_EQ(store().createConfiguration(kLink, "vndatarecorder"), 0);
    read();
    EXPECT_TRUE(sameValues(shown(*record), VnDataRecorderConfigInitial()));
    EXPECT_EQ(patternsOf(*record),
              "Datalog_%Y_%m_%d_%H_%M_%S.csv | ExportedDatalog_%Y_%m_%d_%H_%M_%S.csv | "
              "Datalog_%Y_%m_%d_%H_%M_%S.pdf | ExportedDatalog_%Y_%m_%d_%H_%M_%S.pdf");
    EXPECT_TRUE(record->checkPasswordValidity());
}

TEST_F(ConfigurationRecordTest, EveryKeyReachesItsSettingAndAMissingOneLeavesItAsItWas) {
    readJson("{}");
    EXPECT_EQ(shown(*record).MaxNumberOfFiles, 0U);
    EXPECT_TRUE(record->autoSave());
    EXPECT_EQ(patternsOf(*record), " | Exported | .pdf | Exported.pdf");

    VnDataRecorderConfigType stored = unusualConfiguration();
    stored.SaveInterval = 10999;
    store().store(kLink, stored);
    read();
    VnDataRecorderConfigType expected = stored;
    expected.SaveInterval = 10000;  // whole seconds
    strcpy(expected.UnitDefinition.MeasurementSystem, "imperial");
    EXPECT_TRUE(sameValues(shown(*record), expected));
    EXPECT_TRUE(record->checkPasswordValidity());

    // Header rows and passwords are read afresh every time, and a store without a password holds
    // an empty one.
    readJson("{}");
    std::ranges::fill(expected.Format.Header.Row, VnDataConfigHeaderRowType{});
    copyText(expected.Format.OwnerPassword, secrets().get(LibrarySetting::DefaultOwnerPassword));
    expected.Format.UserPassword[0] = '\0';
    EXPECT_TRUE(sameValues(shown(*record), expected));
}

TEST_F(ConfigurationRecordTest, ValuesAreKeptCorrectedOrDerivedAsTheirSettingsNeed) {
    using Show = std::string (*)(const IRecorderConfiguration&);
    const Show unitDisplay = [](const auto& it) { return std::to_string(it.unitDisplay()); };
    const Show saveInterval = [](const auto& it) { return std::to_string(it.getSaveInterval()); };
    const Show bufferSize = [](const auto& it) { return std::to_string(it.bufferSize()); };
    const Show system = [](const auto& it) { return it.measSystem().str(); };
    const Show patterns = patternsOf;
    const Show rows = rowsOf;
    const std::string a100(100, 'a');
    const std::string b101(101, 'b');
    const std::string c98(98, 'c');

    // One record reads them all in turn, so each case also replaces what the one before left.
    const struct {
        std::string section;
        Show show;
        std::string expected;
        size_t largeBufferReports = 0;
    } cases[] = {
        {R"({"UnitDefinition": {"UnitDisplay": 7}})", unitDisplay, "2"},
        {R"({"UnitDefinition": {"UnitDisplay": 1}})", unitDisplay, "1"},
        {R"({"SaveInterval": 10500})", saveInterval, "10"},
        {R"({"SaveInterval": 999})", saveInterval, "0"},
        {R"({"BufferSize": 1001})", bufferSize, "1001", 1},
        {R"({"SaveInterval": 0})", bufferSize, "1001", 1},  // at every reading
        {R"({"BufferSize": 1000})", bufferSize, "1000"},
        {R"({"UnitDefinition": {"MeasurementSystem": "Metric"}})", system, "metric"},
        {R"({"UnitDefinition": {"MeasurementSystem": "Imperial"}})", system, "imperial"},
        {R"({"UnitDefinition": {"MeasurementSystem": "ImperialUS"}})", system, "imperial-us"},
        {R"({"UnitDefinition": {"MeasurementSystem": "imperialUS"}})", system, "imperialUS"},
        {R"({"FileNamePattern": "Log_%H"})", patterns,
         "Log_%H | ExportedLog_%H | Log_%H.pdf | ExportedLog_%H.pdf"},
        {R"({"FileNamePattern": "a.csv.csv"})", patterns,
         "a.csv.csv | Exporteda.csv.csv | a.pdf | Exporteda.pdf"},
        {R"({"FileNamePattern": "Log.csv_%H"})", patterns,
         "Log.csv_%H | ExportedLog.csv_%H | Log.pdf | ExportedLog.pdf"},
        {R"({"Format": {"Header": {"Row": [{"Text": "A", "HorizontalRule": true},
                                           {"Text": "B"}, {"Text": "C"}]}}})",
         rows, "A- | B | C"},
        {R"({"Format": {"Header": {"Row": [{"Text": "A"}, {"Text": ""}, {"Text": "C"}]}}})", rows,
         "A"},
        {R"({"Format": {"Header": {"Row": [{"Text": ")" + a100 + R"("}, {"Text": ")" + b101 +
             R"(", "HorizontalRule": true}, {"Text": ")" + c98 + "\u00e4x" + R"("}]}}})",
         rows, a100 + " | " + std::string(99, 'b') + "- | " + c98},
        {R"({"Format": {"Header": {"Row": [{"HorizontalRule": true}, {"Text": "B"}]}}})", rows, ""},
        {R"({"Format": {"Header": {"Row": [{"Text": "A"}]}}})", rows, "A"},
        {R"({"Format": {"Header": {}}})", rows, ""},
    };
    for (const auto& it : cases) {
        SCOPED_TRACE(it.section);
        const size_t reports = events().count(Code::kLargeBuffer);
        readJson(it.section);
        EXPECT_EQ(it.show(*record), it.expected);
        EXPECT_EQ(events().count(Code::kLargeBuffer) - reports, it.largeBufferReports);
    }
    EXPECT_EQ(events().events(Code::kLargeBuffer).back().source, kLink);
}

TEST_F(ConfigurationRecordTest, PdfPasswordsComeFromTheSecureStoreAndAnEmptyOwnerOneIsTheDefault) {
    VnDataRecorderConfigType config = pdfConfiguration();
    store().store(kLink, config);
    read();
    EXPECT_EQ(record->ownerPassword(), kOwnerPassword);
    EXPECT_EQ(record->userPassword(), kUserPassword);

    config.Format.OwnerPassword[0] = '\0';
    config.Format.UserPassword[0] = '\0';
    store().store(kLink, config);
    read();
    EXPECT_EQ(record->ownerPassword(), secrets().get(LibrarySetting::DefaultOwnerPassword));
    EXPECT_EQ(record->userPassword(), "");
    EXPECT_TRUE(record->checkPasswordValidity());

    // Only PDF recording needs them.
    config = VnDataRecorderConfigInitial();
    strcpy(config.Format.OwnerPassword, kOwnerPassword);
    store().store(kLink, config);
    read();
    EXPECT_EQ(record->ownerPassword(), secrets().get(LibrarySetting::DefaultOwnerPassword));
    EXPECT_EQ(events().count(Code::kPasswordUnreadable), 0U);
}

TEST_F(ConfigurationRecordTest, AnUnreadableSecretIsShownUntilItCanBeReadAgain) {
    const auto keepSetting = [this](LibrarySetting setting, const std::string& value) {
        const std::string kept = secrets().get(setting);
        return std::pair<std::function<void()>, std::function<void()>>{
            [=, this] { secrets().set(setting, value); },
            [=, this] { secrets().set(setting, kept); }};
    };
    const auto tamperedStore = [this] {
        const std::string good = readFile(store().path(kLink));
        const std::string label = "\"Encrypted\": \"";
        std::string bad = good;
        bad[bad.find(label) + label.size()] ^= 1;  // of the owner password, which comes first
        return std::pair<std::function<void()>, std::function<void()>>{
            [=, this] { writeFile(store().path(kLink), bad); },
            [=, this] { writeFile(store().path(kLink), good); }};
    };
    const auto storeAway = std::pair<std::function<void()>, std::function<void()>>{
        [this] { services().withdraw(vorn::ISecureConfigService::kName); },
        [this] { services().offer(vorn::ISecureConfigService::kName); }};

    store().store(kLink, pdfConfiguration());
    read();
    ASSERT_TRUE(record->checkPasswordValidity());
    const struct {
        const char* fault;
        std::pair<std::function<void()>, std::function<void()>> breakAndMend;
        std::vector<std::string> pathsReported;
    } cases[] = {
        {"secure store away", storeAway, {"/OwnerPassword", "/UserPassword"}},
        {"owner password tampered with", tamperedStore(), {"/OwnerPassword"}},
        {"key phrase missing", keepSetting(LibrarySetting::KeyPhrase, ""), {}},
        {"default owner password malformed",
         keepSetting(LibrarySetting::DefaultOwnerPassword, "Short"),
         {}},
    };
    for (const auto& it : cases) {
        SCOPED_TRACE(it.fault);
        events().clear();
        it.breakAndMend.first();
        read();
        EXPECT_FALSE(record->checkPasswordValidity());
        EXPECT_EQ(record->ownerPassword(), kOwnerPassword);
        EXPECT_EQ(record->userPassword(), kUserPassword);
        const auto reports = events().events(Code::kPasswordUnreadable);
        ASSERT_EQ(reports.size(), it.pathsReported.size());
        for (size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].source, kLink);
            EXPECT_THAT(reports[i].text(), testing::HasSubstr(it.pathsReported[i]));
        }

        it.breakAndMend.second();
        read();
        EXPECT_TRUE(record->checkPasswordValidity());
    }
}

TEST_F(ConfigurationRecordTest, ANoticeOfItsSectionBringsNewValuesAndStartsAnIdleRecorderAfresh) {
    store().store(kLink, VnDataRecorderConfigInitial());
    read();
    const uint32_t& maxFileSize = record->maxFileSize();
    const std::string& pdfPattern = record->pdfFilePattern();
    record->setConfigService(&store());

    store().storeJson(kLink, R"({"MaxFileSize": 5, "FileNamePattern": "Batch.csv"})");
    EXPECT_EQ(maxFileSize, 5U);
    EXPECT_EQ(pdfPattern, "Batch.pdf");
    EXPECT_EQ(recorder.resets, 1);

    recorder.recording = true;
    store().store(kLink, pdfConfiguration());
    EXPECT_EQ(maxFileSize, VnDataRecorderConfigInitial().MaxFileSize);
    EXPECT_EQ(record->ownerPassword(), kOwnerPassword);
    EXPECT_EQ(recorder.resets, 1);

    store().storeJson("Other", R"({"MaxFileSize": 7})");
    EXPECT_EQ(maxFileSize, VnDataRecorderConfigInitial().MaxFileSize);

    // A record that is gone hears of no change, also when its store was away meanwhile.
    recorder.recording = false;
    record.reset();
    store().storeJson(kLink, R"({"MaxFileSize": 8})");
    record.emplace(info, recorder);
    record->setConfigService(&store());
    services().withdraw(vorn::IConfigService::kName);
    record.reset();
    services().offer(vorn::IConfigService::kName);
    store().storeJson(kLink, R"({"MaxFileSize": 9})");
    EXPECT_EQ(recorder.resets, 1);
}

TEST_F(ConfigurationRecordTest, ChangedLimitsAndPatternsReachTheWritersAtOnce) {
    const struct {
        VnDataFileTypeEnum fileType;
        std::string file;
    } cases[] = {
        {vnDATA_FILE_TYPE_CSV, "Batch.csv"},
        {vnDATA_FILE_TYPE_PDF, "Batch.pdf"},
    };
    for (const auto& it : cases) {
        SCOPED_TRACE(it.file);
        clearDevice();
        VnDataRecorderConfigType config = VnDataRecorderConfigInitial();
        config.Format.FileType = it.fileType;
        config.MaxFileSize = 500;
        strcpy(config.FileNamePattern, "Log.csv");
        store().store(kLink, config);
        read();
        record->setConfigService(&store());
        KZ::Core::Mutex mutex;
        std::atomic<uint32_t> changes = 0;
        FileConcept side(*record, info, &header, device, mutex, changes);
        side.saveWriter().reset(false);

        config.MaxFileSize = 1;
        strcpy(config.FileNamePattern, "Batch.csv");
        store().store(kLink, config);
        const std::string data = rows(0, 40);
        ASSERT_GT(data.size(), 1024U);
        side.saveWriter().prepare(data, headerBlock, descriptions);
        ASSERT_EQ(side.saveWriter().write(), 0);
        ASSERT_EQ(side.convert(false, false), 0);

        EXPECT_EQ(filesOnDisk(), Names{it.file});
        EXPECT_TRUE(side.saveWriter().isFull()) << "one file of 1 kB is all there may be";
    }
}

}  // namespace
}  // namespace test
