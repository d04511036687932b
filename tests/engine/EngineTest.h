#pragma once

#include "engine/PvItemManager.h"
#include "tests/support/LibraryTest.h"

namespace test {

// The settings that columns are printed with; everything else keeps its initial value.
class PrintSettings final : public vorn::VnData::IRecorderConfiguration {
public:
    uint32_t digits = 2;
    std::string mark = ",";
    std::string separator = ";";
    std::string pattern = "%Y-%m-%d %H:%M:%S";
    int32_t unitDefinitionType = vnDATA_UNIT_DEF_TYPE_REGISTR;
    uint32_t unitDisplayType = vnDATA_UNIT_DISPLAY_ABBREV;
    std::string measurementSystem = "metric";

    vorn::Status read(const char* /*name*/, vorn::IConfigReader& /*reader*/) override { return 0; }
    void setConfigService(vorn::IConfigService* /*service*/) override {}
    const uint32_t& maxFileSize() const override { return zero_; }
    const uint32_t& maxFiles() const override { return zero_; }
    uint32_t decimalDigits() const override { return digits; }
    int32_t getSaveInterval() const override { return 0; }
    uint32_t bufferSize() const override { return 1; }
    bool powerFailSafe() const override { return false; }
    const std::string& filePattern() const override { return empty_; }
    const std::string& exportedFilePattern() const override { return empty_; }
    const std::string& pdfFilePattern() const override { return empty_; }
    const std::string& exportedPdfFilePattern() const override { return empty_; }
    const std::string& timeStampPattern() const override { return pattern; }
    const std::string& columnSeparator() const override { return separator; }
    std::string decimalMark() const override { return mark; }
    bool autoSave() const override { return false; }
    bool overwriteOldestFile() const override { return false; }
    bool saveInitialValues() const override { return false; }
    bool checkPasswordValidity() const override { return true; }
    const int32_t& fileFormat() const override { return number_; }
    const int32_t& font() const override { return number_; }
    const std::string& language() const override { return empty_; }
    const int32_t& pageFormat() const override { return number_; }
    const int32_t& pageDirection() const override { return number_; }
    const int32_t& pageMargin() const override { return number_; }
    const std::string& ownerPassword() const override { return empty_; }
    const std::string& userPassword() const override { return empty_; }
    const bool& allowPrint() const override { return no_; }
    const bool& allowCopy() const override { return no_; }
    const bool& allowEdit() const override { return no_; }
    const int32_t& headerType() const override { return number_; }
    const std::string& headerTitle() const override { return empty_; }
    const std::string& headerIcon() const override { return empty_; }
    const std::vector<vorn::VnData::HeaderRow>& rows() const override { return rows_; }
    int32_t unitDefinition() const override { return unitDefinitionType; }
    uint32_t unitDisplay() const override { return unitDisplayType; }
    llvm::StringRef measSystem() const override { return measurementSystem; }

private:
    const uint32_t zero_ = 0;
    const int32_t number_ = 0;
    const bool no_ = false;
    const std::string empty_{};
    const std::vector<vorn::VnData::HeaderRow> rows_{};
};

// A recorder's columns over variables that the test declares in the host.
class ColumnsTest : public LibraryTest, protected vorn::VnData::IColumnOwner {
protected:
    bool mayChangeColumns() override { return true; }
    void onColumnsChanged() override {}

    // The recorder's columns, as the configuration prints them.
    vorn::VnData::PvCollection columns() {
        vorn::VnData::PvCollection columns(items.collection().columns());
        columns.reconfigure(settings.mark, settings.separator, settings.pattern);
        return columns;
    }

    // One sample of all columns.
    std::vector<vorn::VnData::Value> sample() {
        std::vector<vorn::VnData::Value> row;
        bool isOutsideLimits = false;
        columns().getCurrentNumericValues(row, isOutsideLimits, false);
        return row;
    }

    std::string descriptions() {
        std::string text;
        columns().createDescriptionsHeader(text);
        return text;
    }

    std::string dataLines(const std::vector<std::vector<vorn::VnData::Value>>& rows) {
        std::string text;
        columns().formatValues(rows, text);
        return text;
    }

    PrintSettings settings;
    vorn::VnData::MemInfoWrapper memory;
    vorn::VnData::InfoProvider info;
    vorn::VnData::PvItemManager items{settings, memory, info, *this};
};

}  // namespace test
