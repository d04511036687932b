#pragma once

#include "storage/configuration/IRecorderConfiguration.h"
#include "storage/files/GuardedWriter.h"
#include "storage/pdf/HeaderValues.h"

namespace vorn::VnData {

// So many kB of waiting text make a document, unless the configured file size is smaller.
inline constexpr uint32_t ENCRYPTION_LIMIT = 100;

// Passes saves on to a source, and turns the source's files into PDF documents, each in a file of
// its own. A source file goes only when its text is in a document that was written without error.
class PdfFile final : public RotatingWriter {
public:
    // A document holds no more text than this, so that a conversion needs no more memory.
    static constexpr uint32_t kLargestText = 16 * 1024 * 1024;

    PdfFile(const Destination& destination, const SeriesRules& rules, uint32_t fileNumber,
            IStorageWriter& source, const IRecorderConfiguration& configuration);

    Status write() override { return source_.write(); }
    void prepare(const std::string& data, const std::string& header,
                 const std::string& descriptionsHeader) override;
    void reset(bool ringBuffer) override;

    // Converts the source's latest CSV file for an export, and otherwise the intermediate files
    // that it holds, once enough text waits or when forced. For the background.
    Status convert(bool isExport, bool force);

    void setDisplayService(IDisplayService* service) { converter_.displayService.assign(service); }

    // The values for the header of the next document. For the background.
    void setHeaderValues(std::shared_ptr<const HeaderValues> values) {
        headerValues_ = std::move(values);
    }

private:
    Status generate_();
    Status export_();
    Status decrypt_(std::string& text, size_t& converted);
    Status makeDocument_(llvm::StringRef text);
    Status clearEncryptedFiles_(size_t count);
    void removeBrokenDocuments_();

    IStorageWriter& source_;
    const IRecorderConfiguration& configuration_;
    std::string header_;
    std::string descriptions_;
    std::vector<std::string> brokenDocuments_;
    UnitConverter converter_;
    std::shared_ptr<const HeaderValues> headerValues_;
};

}  // namespace vorn::VnData
