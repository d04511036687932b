/*
 * Keeps a recorder's settings in plain fields, which hold defaults until a read replaces them, so
 * that a getter has no need of the configuration store. Many getters answer references into the
 * record: whoever keeps one follows later reads without asking again, but may see the value change
 * between two uses. The record owns the callback through which a changed section leads to another
 * read, and the callback refers back to the record. The service, the info provider and the
 * recorder come from outside.
 */
#pragma once

#include <atomic>

#include "_Shared/components/Hot.h"
#include "model/IDataRecorder.h"
#include "model/InfoProvider.h"
#include "storage/configuration/IRecorderConfiguration.h"

namespace vorn::VnData {

// Reads the record again when its section changes, and has an idle recorder start afresh once its
// last recording is written.
class ConfigCallback final : public IConfigCallback {
public:
    // Runs while the record that it is given is still being constructed, so it may only bind the
    // references; a call on the record here would meet fields not yet initialised.
    ConfigCallback(IRecorderConfiguration& record, InfoProvider& info, IDataRecorder& recorder)
        : record_(record), info_(info), recorder_(recorder) {}

    void onData(const char* configuration, const char* section, IConfigReader& reader) override;

private:
    // None of the three is owned, and each must live as long as the callback.
    IRecorderConfiguration& record_;
    InfoProvider& info_;
    IDataRecorder& recorder_;
};

// The settings from the configuration store: the section named after the recorder, in the
// configuration named after its registry.
class RecorderConfiguration final : public IRecorderConfiguration {
public:
    // The recorder is not kept here but only handed to the callback. As the callback holds a
    // reference to this very object, the record must stay at its address.
    RecorderConfiguration(InfoProvider& info, IDataRecorder& recorder)
        : info_(info), callback_(*this, info, recorder) {}
    ~RecorderConfiguration() override;

    Status read(const char* configName, IConfigReader& reader) override;
    void setConfigService(IConfigService* service) override;

    // Each read that ends makes `changes` grow, so that a reader of the record need look at it
    // only then.
    void countReadsIn(std::atomic<uint32_t>& changes) { readCount_ = &changes; }

    // A reference rather than a value: SeriesRules keeps its limits as references, so one bound to
    // this field sees a new limit after the next read without being built anew.
    const uint32_t& maxFileSize() const override { return maxFileSize_; }
    const uint32_t& maxFiles() const override { return maxFiles_; }
    uint32_t decimalDigits() const override { return decimalDigits_; }
    // Whole seconds, with the rest cut off: 1500 ms gives 1, and 999 ms gives 0.
    int32_t getSaveInterval() const override { return saveIntervalMs_ / 1000; }
    uint32_t bufferSize() const override { return bufferSize_; }
    bool powerFailSafe() const override { return powerFailSafe_; }
    const std::string& filePattern() const override { return filePattern_; }
    const std::string& exportedFilePattern() const override { return exportedFilePattern_; }
    const std::string& pdfFilePattern() const override { return pdfFilePattern_; }
    const std::string& exportedPdfFilePattern() const override { return exportedPdfFilePattern_; }
    const std::string& timeStampPattern() const override { return timeStampPattern_; }
    const std::string& columnSeparator() const override { return columnSeparator_; }
    // A copy, unlike the other text settings, so a result already taken stays as it was when the
    // record is read again.
    std::string decimalMark() const override { return decimalMark_; }
    VNDATA_HOT bool autoSave() const override { return autoSave_; }
    bool overwriteOldestFile() const override { return overwriteOldestFile_; }
    bool saveInitialValues() const override { return saveInitialValues_; }
    bool checkPasswordValidity() const override { return secretsRead_; }
    // Depends on configName_, which is empty until a read has set it, so a read has to come first.
    void readPasswords() override { readPasswords_(configName_.c_str()); }
    const int32_t& fileFormat() const override { return fileType_; }
    const int32_t& font() const override { return font_; }
    const std::string& language() const override { return language_; }
    const int32_t& pageFormat() const override { return pageFormat_; }
    const int32_t& pageDirection() const override { return pageDirection_; }
    const int32_t& pageMargin() const override { return pageMargin_; }
    const std::string& ownerPassword() const override { return ownerPassword_; }
    const std::string& userPassword() const override { return userPassword_; }
    const bool& allowPrint() const override { return allowPrint_; }
    const bool& allowCopy() const override { return allowCopy_; }
    const bool& allowEdit() const override { return allowEdit_; }
    const int32_t& headerType() const override { return headerType_; }
    const std::string& headerTitle() const override { return headerTitle_; }
    const std::string& headerIcon() const override { return headerIcon_; }
    const std::vector<HeaderRow>& rows() const override { return rows_; }
    int32_t unitDefinition() const override { return unitDefinition_; }
    uint32_t unitDisplay() const override { return unitDisplay_; }
    // Points into measSystem_ without owning the characters; take a copy to keep the text beyond a
    // change of that field.
    llvm::StringRef measSystem() const override { return measSystem_; }

private:
    void derivePatterns_();
    void readFormat_(const char* configName, IConfigReader& reader);
    void readPasswords_(const char* configName);
    void readHeader_(IConfigReader& reader);
    void readUnitDefinition_(IConfigReader& reader);

    uint32_t maxFileSize_ = 0;
    uint32_t maxFiles_ = 0;
    uint32_t decimalDigits_ = 0;
    std::string filePattern_;
    std::string exportedFilePattern_;
    std::string pdfFilePattern_;
    std::string exportedPdfFilePattern_;
    std::string timeStampPattern_;
    std::string columnSeparator_;
    std::string decimalMark_;
    uint32_t bufferSize_ = 0;
    bool powerFailSafe_ = false;
    // Milliseconds here, while getSaveInterval() answers seconds.
    int32_t saveIntervalMs_ = 0;
    // The one recording switch that starts as true: a record not yet read reports automatic saving
    // as on, but overwriting and the saving of initial values as off.
    bool autoSave_ = true;
    bool overwriteOldestFile_ = false;
    bool saveInitialValues_ = false;

    int32_t fileType_ = vnDATA_FILE_TYPE_CSV;
    int32_t font_ = 0;
    std::string language_;
    int32_t pageFormat_ = 0;
    int32_t pageDirection_ = 0;
    int32_t pageMargin_ = 0;
    std::string configName_;  // of the last read
    // Not owned. It is null until countReadsIn() is called, so test it before counting; the
    // counter must outlive its use here.
    std::atomic<uint32_t>* readCount_ = nullptr;
    std::string ownerPassword_;
    std::string userPassword_;
    // Starts as true, so checkPasswordValidity() answers true before any password has been asked
    // for.
    bool secretsRead_ = true;
    bool allowPrint_ = false;
    bool allowCopy_ = false;
    bool allowEdit_ = false;
    int32_t headerType_ = vnDATA_HEADER_STANDARD;
    std::string headerTitle_;
    std::string headerIcon_;
    std::vector<HeaderRow> rows_;

    int32_t unitDefinition_ = vnDATA_UNIT_DEF_TYPE_REGISTR;
    uint32_t unitDisplay_ = vnDATA_UNIT_DISPLAY_NONE;
    std::string measSystem_;

    WeakServiceRef<IConfigService> configService_;
    InfoProvider& info_;
    // Declared last, so it is initialised after the fields that it reaches through its reference,
    // and destroyed before them.
    ConfigCallback callback_;
};

}  // namespace vorn::VnData
