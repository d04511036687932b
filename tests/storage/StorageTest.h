#pragma once

#include <gmock/gmock.h>

#include <optional>

#include "host/os/Faults.h"
#include "host/os/Settings.h"
#include "host/os/System.h"
#include "host/services/Diagnostics.h"
#include "host/services/Services.h"
#include "storage/FileConcept.h"
#include "tests/support/LibraryTest.h"

namespace test {

using vorn::Status;
using vorn::VnData::FileConcept;
using vorn::VnData::IStorageWriter;
using Names = std::vector<std::string>;

// The settings that the file side reads, to be changed by a test at will.
struct Settings final : vorn::VnData::IRecorderConfiguration {
    Status read(const char* /*configName*/, vorn::IConfigReader& /*reader*/) override { return 0; }
    void setConfigService(vorn::IConfigService* /*service*/) override {}

    const uint32_t& maxFileSize() const override { return fileSize; }
    const uint32_t& maxFiles() const override { return files; }
    uint32_t decimalDigits() const override { return 2; }
    int32_t getSaveInterval() const override { return 10; }
    uint32_t bufferSize() const override { return 100; }
    bool powerFailSafe() const override { return failSafe; }
    const std::string& filePattern() const override { return pattern; }
    const std::string& exportedFilePattern() const override { return exportedPattern; }
    const std::string& pdfFilePattern() const override { return pdfPattern; }
    const std::string& exportedPdfFilePattern() const override { return exportedPdfPattern; }
    const std::string& timeStampPattern() const override { return empty; }
    const std::string& columnSeparator() const override { return separator; }
    std::string decimalMark() const override { return ","; }
    bool autoSave() const override { return true; }
    bool overwriteOldestFile() const override { return ring; }
    bool saveInitialValues() const override { return false; }
    bool checkPasswordValidity() const override { return true; }
    const int32_t& fileFormat() const override { return fileType; }
    const int32_t& font() const override { return fontType; }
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
    int32_t unitDefinition() const override { return 0; }
    uint32_t unitDisplay() const override { return 0; }
    llvm::StringRef measSystem() const override { return {}; }

    // Sets the file pattern and the three that follow from it.
    void setPattern(const std::string& csv) {
        pattern = csv;
        exportedPattern = "Exported" + csv;
        pdfPattern = csv.substr(0, csv.find(".csv")) + ".pdf";
        exportedPdfPattern = "Exported" + pdfPattern;
    }

    uint32_t fileSize = 1;
    uint32_t files = 10;
    bool failSafe = true;
    bool ring = false;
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
    const std::string empty;
};

// The file side of one recorder on the device "Disk" of a stepped controller, as the recorder
// builds it, with a power-fail-safe header that outlives restarts of the controller.
class StorageTest : public testing::Test {
protected:
    StorageTest() { start(); }
    ~StorageTest() override { stop(); }

    // Builds the file side anew, as a recorder does when it is registered, and starts from where
    // the header says the last run got to.
    FileConcept& build() {
        sides_.reset();
        sides_.emplace(settings, info, &header, device);
        FileConcept& side = sides_->side;
        side.saveWriter().reset(settings.ring);
        side.exportWriter().reset(false);
        side.saveWriter().setFileNumber(header.fileNumber);
        side.intermediateWriter().setFileNumber(header.intermediateFileNumber);
        return side;
    }

    FileConcept& side() { return sides_->side; }

    // A warm restart: the files and the header stay.
    void restart() {
        stop();
        start();
    }

    // Hands over a save, as the engine does, and converts as it does after one.
    Status save(const std::string& rows, bool force = false) {
        IStorageWriter& writer = sides_->side.saveWriter();
        writer.prepare(rows, headerBlock, descriptions);
        const Status status = writer.write();
        if (status != 0) {
            return status;
        }
        const Status conversion = sides_->side.convert(false, force);
        header.fileNumber = writer.getFileNumber();
        header.intermediateFileNumber = sides_->side.intermediateWriter().getFileNumber();
        return conversion;
    }

    // Data lines that all differ: a time stamp and `columns` - 1 values.
    static std::string rows(int first, int count, int columns = 3) {
        std::string text;
        for (int row = first; row < first + count; ++row) {
            text += "2024 03 07 05:04:" + std::to_string(10000 + row) + ';';
            for (int column = 1; column < columns; ++column) {
                text += std::to_string(row) + '.' + std::to_string(column) + ';';
            }
            text += "\r\n";
        }
        return text;
    }

    Names filesOnDisk() const { return filesIn(files); }

    // For a new series of files.
    void clearDevice() {
        std::filesystem::remove_all(files);
        std::filesystem::create_directory(files);
        header = {};
    }

    host::Faults& faults() { return controller->system().faults(); }
    host::Settings& secrets() { return controller->system().settings(); }
    host::Diagnostics& events() { return controller->services().diagnostics(); }
    host::Services& services() { return controller->services(); }

    TemporaryDirectory directory;
    std::optional<host::Controller> controller;
    std::optional<StartedLibrary> library;
    std::filesystem::path files;
    vorn::VnData::InfoProvider info;
    vorn::VnData::Header header{};
    std::string device = "Disk";
    Settings settings;
    std::string headerBlock = "sep=;\r\nPress 4\r\nNight shift\r\n\r\n";
    std::string descriptions = "Timestamp;Speed;Torque;\r\n";

private:
    struct Sides {
        Sides(Settings& settings, vorn::VnData::InfoProvider& info, vorn::VnData::Header* header,
              const std::string& device)
            : side(settings, info, header, device, mutex) {}
        KZ::Core::Mutex mutex;
        FileConcept side;
    };

    void start() {
        controller.emplace(steppedOptions(directory.path()));
        library.emplace();
        files = controller->addFileDevice("Disk");
        registry_ = vorn::serviceCast<vorn::IRegistry>(controller->link("Line").Internal[0]);
        info.name = "DataRecorder";
        info.registry = registry_.get();
    }

    void stop() {
        sides_.reset();
        registry_ = nullptr;
        library.reset();
        controller.reset();
    }

    Tevik::Pointer<vorn::IRegistry> registry_;
    std::optional<Sides> sides_;
};

}  // namespace test
