#pragma once

#include "model/InfoProvider.h"
#include "platform/PdfService.h"
#include "storage/configuration/IRecorderConfiguration.h"
#include "storage/pdf/HeaderValues.h"

namespace vorn::VnData {

// Builds one document: a page header, and a table with a row for each line of CSV text.
class CreatePdf {
public:
    // `text` is data lines, or a whole CSV file that begins with `header`. The file `pdfName` must
    // be empty, and holds a sound document only if the answer is 0. A user-defined header shows
    // `values`, which may be null.
    static Status create_(llvm::StringRef text, const IRecorderConfiguration& configuration,
                          const char* pdfName, const char* device, llvm::StringRef header,
                          llvm::StringRef descriptionsHeader, UnitConverter& converter,
                          InfoProvider& info, const HeaderValues* values);

    // Whether a document could tell the owner from the user by these passwords: its cipher reads
    // no more than 32 bytes of each.
    static bool arePasswordsDistinct(const IRecorderConfiguration& configuration);

private:
    static void defineHeader_(Pdf::DocStream& document, const IRecorderConfiguration& configuration,
                              llvm::StringRef header, UnitConverter& converter,
                              const HeaderValues* values);
};

}  // namespace vorn::VnData
