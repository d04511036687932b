#include "storage/PdfFile.h"

#include "_Shared/logging/Log.h"
#include "model/variables/PvRegisterable.h"
#include "storage/CsvFormat.h"
#include "storage/encryption/IntermediateFile.h"
#include "storage/files/FileUtilities.h"
#include "storage/pdf/CreatePdf.h"

namespace vorn::VnData {
namespace {

SeriesRules withinEncryptionLimit(const SeriesRules& rules) {
    return {rules.pattern, rules.maxFiles, rules.maxFileSize, ENCRYPTION_LIMIT};
}

Status removeFile(const std::string& name, const std::string& device) {
    const Status status = FileUtilities::deleteFile(name, device);
    return status == kNoSuchFile ? 0 : status;
}

// Headings for rows whose columns are not known any more: the time stamp, and the others numbered
// as those of an earlier recording, as many as the first row has cells.
std::string earlierHeadings(llvm::StringRef header, llvm::StringRef text) {
    const llvm::StringRef separator =
        header.split(Csv::kLineEnd).first.drop_front(Csv::kSeparatorKey.size());
    const llvm::StringRef row = text.split(Csv::kLineEnd).first;
    const size_t cells = separator.empty() ? 1 : std::max<size_t>(row.count(separator), 1);
    std::string headings = PvRegisterable::kTimestampDescription + separator.str();
    for (size_t column = 1; column < cells; ++column) {
        headings += "Earlier PV " + std::to_string(column) + separator.str();
    }
    return headings + Csv::kLineEnd.str();
}

}  // namespace

PdfFile::PdfFile(const Destination& destination, const SeriesRules& rules, uint32_t fileNumber,
                 IStorageWriter& source, const IRecorderConfiguration& configuration)
    : RotatingWriter(destination, withinEncryptionLimit(rules), fileNumber,
                     [](const std::string& /*name*/) { return true; }),
      source_(source),
      configuration_(configuration) {}

void PdfFile::prepare(const std::string& data, const std::string& header,
                      const std::string& descriptionsHeader) {
    source_.prepare(data, header, descriptionsHeader);
    header_ = header;
    descriptions_ = descriptionsHeader;
}

void PdfFile::reset(bool ringBuffer) {
    source_.reset(ringBuffer);
    RotatingWriter::reset(ringBuffer);
}

Status PdfFile::convert(bool isExport, bool force) {
    const uint32_t limit = std::min(configuration_.maxFileSize(), ENCRYPTION_LIMIT) * 1024;
    if (!force && source_.totalSize() <= limit) {
        return 0;
    }
    configureUnits(converter_, configuration_, converter_.displayService);
    return FileUtilities::report(isExport ? export_() : generate_(), destination_.info);
}

Status PdfFile::generate_() {
    std::string text;
    size_t converted = 0;
    Status status = decrypt_(text, converted);
    if (status == 0) {
        status = makeDocument_(text);
    }
    return status == 0 ? clearEncryptedFiles_(converted) : status;
}

Status PdfFile::export_() {
    const std::string csvName = source_.getFileName();
    File csv(0);
    Status status = csv.open(csvName.c_str(), destination_.device.c_str(), true);
    if (status == 0 && csv.size() > kLargestText) {
        status = Code::kOutOfMemory;  // the file stays, for someone to read otherwise
    } else if (status == 0) {
        const char* text = csv.content();
        status = text == nullptr ? csv.error() : makeDocument_({text, csv.size()});
    }
    csv.close();
    if (status == 0) {
        FileUtilities::deleteFile(csvName, destination_.device);
    }
    return status;
}

// Takes the oldest files, as many as their text allows; the others wait for the next document.
Status PdfFile::decrypt_(std::string& text, size_t& converted) {
    const std::vector<std::string>& names = source_.names();
    for (size_t i = 0; i < names.size(); ++i) {
        std::string rows;
        const Status status = IntermediateFile::read(names[i], destination_.device, rows);
        if (status == kNoSuchFile || status == IntermediateFile::kForeign) {
            // No later attempt would fare better, and it must not hold up the others for ever. A
            // file that is not the recorder's stays as it is.
            Log::event(status, vnDATA_ERR_FILE_SYSTEM, destination_.info.registry)
                .with(names[i].c_str())
                .send();
            source_.letGo(i);
        }
        if (status != 0) {
            return status;
        }
        if (!text.empty() && text.size() + rows.size() > kLargestText) {
            break;
        }
        text += rows;
        converted = i + 1;
    }
    return 0;
}

Status PdfFile::makeDocument_(llvm::StringRef text) {
    const Work work(*this);
    removeBrokenDocuments_();

    const std::string& device = destination_.device;
    std::string name = name_;
    uint32_t size = 0;
    creator().tryRecoverFileName(name);
    Status status = creator().createFile(name, size);
    if (status != 0) {
        return status;
    }
    // Without descriptions the rows are of columns that were registered before a restart.
    const std::string descriptions = descriptions_.empty() && !text.startswith(Csv::kSeparatorKey)
                                         ? earlierHeadings(header_, text)
                                         : descriptions_;
    status = CreatePdf::create_(text, configuration_, name.c_str(), device.c_str(), header_,
                                descriptions, converter_, destination_.info, headerValues_.get());
    if (status != 0) {
        creator().letGo(creator().names().size() - 1);
        brokenDocuments_.push_back(name);
        removeBrokenDocuments_();
        return status;
    }

    creator().makeRoom();
    fileNumber_.increase();
    size_ = FileUtilities::size(destination_.file, name, device);
    name_ = std::move(name);
    return 0;
}

// Files that stay are converted again the next time. The oldest go first, so that what a cut among
// the deletions repeats is the newest part of the document, right after it.
Status PdfFile::clearEncryptedFiles_(size_t count) {
    for (const auto& names = source_.names(); count > 0 && !names.empty();
         source_.letGo(0), --count) {
        if (const Status status = removeFile(names.front(), destination_.device); status != 0) {
            return status;
        }
    }
    return 0;
}

// The fault that broke a document may also keep it from being deleted for a while.
void PdfFile::removeBrokenDocuments_() {
    std::erase_if(brokenDocuments_, [this](const std::string& name) {
        return removeFile(name, destination_.device) == 0;
    });
}

}  // namespace vorn::VnData
