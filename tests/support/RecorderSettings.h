/*
 * Stands in for the recorder's configuration with plain public fields: a test assigns a field, and
 * the code under test gets the new value from the matching getter. Many getters return references
 * to the fields, so the object must outlive whoever keeps one, and a later assignment shows
 * through it. A few answers are constants without a field.
 */
#pragma once

#include "storage/configuration/IRecorderConfiguration.h"

namespace test {

// A recorder's configuration record whose every setting a test may change at will.
struct RecorderSettings final : vorn::VnData::IRecorderConfiguration {
    // Reports success and leaves the fields as they are, so whatever a test has set survives a
    // read.
    vorn::Status read(const char* /*configName*/, vorn::IConfigReader& /*reader*/) override {
        return 0;
    }
    void setConfigService(vorn::IConfigService* /*service*/) override {}

    const uint32_t& maxFileSize() const override { return fileSize; }
    const uint32_t& maxFiles() const override { return files; }
    uint32_t decimalDigits() const override { return digits; }
    // A constant, as are the answers of bufferSize, autoSave, saveInitialValues and
    // checkPasswordValidity.
    int32_t getSaveInterval() const override { return 10; }
    uint32_t bufferSize() const override { return 100; }
    bool powerFailSafe() const override { return failSafe; }
    const std::string& filePattern() const override { return pattern; }
    const std::string& exportedFilePattern() const override { return exportedPattern; }
    const std::string& pdfFilePattern() const override { return pdfPattern; }
    const std::string& exportedPdfFilePattern() const override { return exportedPdfPattern; }
    const std::string& timeStampPattern() const override { return timeStamp; }
    const std::string& columnSeparator() const override { return separator; }
    std::string decimalMark() const override { return mark; }
    bool autoSave() const override { return true; }
    bool overwriteOldestFile() const override { return ring; }
    bool saveInitialValues() const override { return false; }
    bool checkPasswordValidity() const override { return true; }
    void readPasswords() override {}
    const int32_t& fileFormat() const override { return fileType; }
    const int32_t& font() const override { return fontType; }
    // The interface wants a reference, so this needs a string that lives as long as the object.
    const std::string& language() const override { return empty; }
    const int32_t& pageFormat() const override { return format; }
    const int32_t& pageDirection() const override { return direction; }
    const int32_t& pageMargin() const override { return margin; }
    const std::string& ownerPassword() const override { return owner; }
    const std::string& userPassword() const override { return user; }
    const bool& allowPrint() const override { return print; }
    const bool& allowCopy() const override { return copy; }
    const bool& allowEdit() const override { return edit; }
    const int32_t& headerType() const override { return header; }
    const std::string& headerTitle() const override { return title; }
    const std::string& headerIcon() const override { return icon; }
    const std::vector<vorn::VnData::HeaderRow>& rows() const override { return headerRows; }
    int32_t unitDefinition() const override { return unitDefinitionType; }
    uint32_t unitDisplay() const override { return unitDisplayType; }
    // The result only points into measurementSystem. Assigning to that string may leave an earlier
    // result dangling.
    llvm::StringRef measSystem() const override { return measurementSystem; }

    // Sets the file pattern and the three that follow from it.
    void setPattern(const std::string& csv) {
        // "Batch.csv" gives "ExportedBatch.csv", "Batch.pdf" and "ExportedBatch.pdf". The cut is
        // at the first ".csv"; without one, find returns npos, substr keeps the whole name and
        // ".pdf" is appended. The last line builds on pdfPattern and must come after it.
        pattern = csv;
        exportedPattern = "Exported" + csv;
        pdfPattern = csv.substr(0, csv.find(".csv")) + ".pdf";
        exportedPdfPattern = "Exported" + pdfPattern;
    }

    uint32_t digits = 2;
    std::string mark = ",";
    std::string timeStamp;
    int32_t unitDefinitionType = 0;
    uint32_t unitDisplayType = 0;
    std::string measurementSystem;
    uint32_t fileSize = 1;
    uint32_t files = 10;
    bool failSafe = true;
    bool ring = false;
    // These four defaults are what setPattern("Log.csv") would give. A test that assigns just one
    // of them leaves the others on the old name.
    std::string pattern = "Log.csv";
    std::string exportedPattern = "ExportedLog.csv";
    std::string pdfPattern = "Log.pdf";
    std::string exportedPdfPattern = "ExportedLog.pdf";
    std::string separator = ";";
    int32_t fileType = vnDATA_FILE_TYPE_CSV;
    int32_t fontType = vnDATA_FONT_HELVETICA;
    int32_t format = vnDATA_PAGE_FORMAT_A4;
    int32_t direction = vnDATA_PAGE_DIRECTION_PORTRAIT;
    int32_t margin = vnDATA_PAGE_MARGIN_NORMAL;
    std::string owner = "OwnerOfTheRecords";
    std::string user;
    bool print = true;
    bool copy = false;
    bool edit = false;
    int32_t header = vnDATA_HEADER_STANDARD;
    std::string title = "Press 4 batch record";
    std::string icon;
    std::vector<vorn::VnData::HeaderRow> headerRows;
    // Being const, it rules out assignment of one RecorderSettings to another; copy construction
    // still works.
    const std::string empty;
};

}  // namespace test
