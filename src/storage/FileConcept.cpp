/*
 * Builds the writers for a device and decides which of them takes saves, intermediate data and
 * exports. Construction first scans the device, and the writers start from the file numbers this
 * yields. With PDF, data is first held in the encrypted writer's intermediate files, which the PDF
 * writer turns into documents; with CSV, one writer serves both roles. An object that is given its
 * writers from outside has no set of its own, and ignores header values and the display service.
 */
#include "storage/FileConcept.h"

#include "storage/EncryptedFile.h"
#include "storage/FileWriter.h"
#include "storage/PdfFile.h"

namespace vorn::VnData {
namespace {

// Any format other than CSV counts as PDF.
bool isPdf(const IRecorderConfiguration& configuration) {
    return configuration.fileFormat() != vnDATA_FILE_TYPE_CSV;
}

struct FileNumbers {
    uint32_t save = 0;
    uint32_t intermediate = 0;
};

// Lists the device, sweeps the empty files that a power cut leaves when it falls between the
// creation of a file and its first write, and answers the numbers that the writers go on from.
//
// The listing is always read, so that intermediate files that wait are taken over whatever the
// configuration. The CSV and PDF writers take over files only by the numbers in the header, which
// there is only with a power-fail-safe buffer.
FileNumbers scanDevice(const Destination& destination, const IRecorderConfiguration& configuration,
                       Header* header) {
    ListFiles& files = destination.listFiles;
    files.read();
    for (const std::string* pattern :
         {&configuration.filePattern(), &configuration.exportedFilePattern(),
          &configuration.pdfFilePattern(), &configuration.exportedPdfFilePattern()}) {
        files.sweepEmpty(*pattern, destination.device);
    }
    if (header == nullptr) {
        return {};
    }

    // Someone may have taken files away while the controller was off.
    if (BootMode::bootReason() == Os::kWarmRestart) {
        // With PDF the documents are counted, not the intermediate files, which are named by
        // filePattern().
        const std::string& pattern =
            isPdf(configuration) ? configuration.pdfFilePattern() : configuration.filePattern();
        const uint32_t found = files.read(pattern, configuration.maxFiles()).size();
        // The number is only ever lowered: with a limit of 10, a header at 7 goes to 5 when 5
        // files are found, and stays at 7 when 8 are.
        if (found < header->fileNumber && found < configuration.maxFiles()) {
            header->fileNumber = found;
            setIntermediateFiles(*header, found);
        }
    }
    return {header->fileNumber, intermediateFilesOf(*header)};
}

SeriesRules savedAs(const std::string& pattern, const IRecorderConfiguration& configuration) {
    return {pattern, configuration.maxFiles(), configuration.maxFileSize()};
}

SeriesRules exportedAs(const std::string& pattern) {
    return {pattern, kAnyNumberOfFiles, kOneWritePerFile};
}

}  // namespace

// Members are built in the order of their declaration, and the constructor relies on it: the
// listing needs the directory reader, the scan needs the destination, and the writers need the
// scan's numbers. Each PDF writer is handed a writer built before it. encryptedWriter keeps a
// reference to the configuration's pattern, so the configuration must outlive this struct.
struct FileConcept::Writers {
    Writers(const IRecorderConfiguration& config, InfoProvider& info, Header* header,
            const std::string& device, KZ::Core::Mutex& mutex, std::atomic<uint32_t>& changes)
        : dirReader(device),
          destination{file, device, listFiles, info, mutex, changes},
          numbers(scanDevice(destination, config, header)),
          csvWriter(destination, savedAs(config.filePattern(), config), numbers.save),
          encryptedWriter(destination, config.filePattern(), numbers.intermediate),
          exportCsvWriter(destination, exportedAs(config.exportedFilePattern()), numbers.save),
          pdfWriter(destination, savedAs(config.pdfFilePattern(), config), numbers.save,
                    encryptedWriter, config),
          exportPdfWriter(destination, exportedAs(config.exportedPdfFilePattern()), numbers.save,
                          exportCsvWriter, config) {}

    FileWrapper file;
    DirReadX dirReader;
    ListFiles listFiles{dirReader};
    const Destination destination;
    const FileNumbers numbers;
    FileWriter csvWriter;
    EncryptedFile encryptedWriter;
    FileWriter exportCsvWriter;
    PdfFile pdfWriter;
    PdfFile exportPdfWriter;
};

// Starts out as for CSV, where saves and intermediate data share a writer. Exports go to
// exportPdfWriter in either format.
FileConcept::FileConcept(const IRecorderConfiguration& configuration, InfoProvider& info,
                         Header* header, const std::string& device, KZ::Core::Mutex& mutex,
                         std::atomic<uint32_t>& changes)
    : writers_(std::make_unique<Writers>(configuration, info, header, device, mutex, changes)),
      saveWriter_(&writers_->csvWriter),
      intermediateWriter_(&writers_->csvWriter),
      exportWriter_(&writers_->exportPdfWriter) {
    if (isPdf(configuration)) {
        saveWriter_ = &writers_->pdfWriter;
        intermediateWriter_ = &writers_->encryptedWriter;
    }
}

// Leaves writers_ null; setHeaderValues() and the methods after it test for that.
FileConcept::FileConcept(IStorageWriter& saveWriter, IStorageWriter& exportWriter)
    : saveWriter_(&saveWriter), intermediateWriter_(&saveWriter), exportWriter_(&exportWriter) {}

// Defined here because destroying writers_ needs the complete Writers.
FileConcept::~FileConcept() = default;

Status FileConcept::convert(bool isExport, bool force) {
    if (!writesPdf()) {
        return 0;
    }
    return (isExport ? writers_->exportPdfWriter : writers_->pdfWriter).convert(isExport, force);
}

void FileConcept::setHeaderValues(const std::shared_ptr<const HeaderValues>& values) {
    if (writers_) {
        writers_->pdfWriter.setHeaderValues(values);
        writers_->exportPdfWriter.setHeaderValues(values);
    }
}

// With CSV this is not intermediateWriter_: intermediate files left on the device are held by
// encryptedWriter, which takes them over whatever the format.
IStorageWriter& FileConcept::waitingFiles() {
    return writers_ ? writers_->encryptedWriter : *intermediateWriter_;
}

IStorageWriter& FileConcept::documentWriter() {
    return writers_ ? writers_->pdfWriter : *saveWriter_;
}

// Does not ask writesPdf(), as convert() does, so files that wait are converted whichever format
// is set.
Status FileConcept::convertWaiting() {
    return writers_ ? writers_->pdfWriter.convert(false, true) : 0;
}

void FileConcept::setDisplayService(IDisplayService* service) {
    if (writers_) {
        // Only the writer for saves gets the service, not the one for exports.
        writers_->pdfWriter.setDisplayService(service);
    }
}

}  // namespace vorn::VnData
