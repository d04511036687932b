/*
 * Turns CSV text into a PDF file. The document comes from the PDF service, gets its passwords and
 * permissions, then the page header and the table, and is streamed to the device last. Errors of
 * the service arrive in `status` by way of the error object, so create_() tests it between the
 * steps. Lines and cells are both split by CsvParser, one nested in the other.
 */
#include "storage/pdf/CreatePdf.h"

#include <vector>

#include "_Shared/services/Com.h"
#include "_Shared/texts/TextSystem.h"
#include "storage/CsvFormat.h"
#include "storage/encryption/Streams.h"
#include "storage/pdf/CsvParser.h"
#include "storage/pdf/PdfError.h"
#include "storage/pdf/PvFormat.h"

namespace vorn::VnData {
namespace {

using llvm::StringRef;

void writeText(Pdf::DocStream& document, StringRef text) {
    document.writeText(text.data(), text.size(), 0, 0);
}

StringRef firstLine(StringRef text) {
    return text.split(Csv::kLineEnd).first;
}

// The loop body runs before the test, so even an empty line counts as one cell and a table has at
// least one column.
uint32_t countCells(StringRef line, StringRef separator) {
    uint32_t count = 0;
    CsvParser cells;
    do {
        cells.next(line, separator);
        ++count;
    } while (cells.hasMore());
    return count;
}

// An empty text gives one empty row.
void writeRows(Pdf::DocStream& document, StringRef text, StringRef separator) {
    CsvParser lines;
    do {
        const StringRef line = lines.next(text, Csv::kLineEnd);
        CsvParser cells;
        do {
            writeText(document, cells.next(line, separator));
            // The parser knows after each cell whether another follows. A row of two cells
            // therefore gives text, nextCell, text, nextRow.
            cells.hasMore() ? document.nextCell() : document.nextRow();
        } while (cells.hasMore());
    } while (lines.hasMore());
}

void writeTable(Pdf::DocStream& document, StringRef text, StringRef header,
                StringRef descriptions) {
    constexpr float kColumnWidth = 100;

    // The configured separator may have changed since the text was printed.
    const StringRef separator = firstLine(header).substr(Csv::kSeparatorKey.size());
    // A whole CSV file starts with the header, and the line after it holds its own descriptions,
    // which replace those passed in. Plain data lines keep the passed ones. The test for an empty
    // header is needed because consume_front() succeeds on an empty prefix, and the first data
    // line would then be taken for the descriptions.
    if (!header.empty() && text.consume_front(header)) {
        std::tie(descriptions, text) = text.split(Csv::kLineEnd);
    }

    // Only the first data line is measured along with the descriptions: 4 descriptions and 6 cells
    // give six columns. The parentheses matter, since braces would make a list of two widths.
    const std::vector<float> widths(std::max(countCells(firstLine(descriptions), separator),
                                             countCells(firstLine(text), separator)),
                                    kColumnWidth);
    document.beginTable({.columnWidths = widths.data(),
                         .columnCount = static_cast<uint32_t>(widths.size()),
                         .ruleWidth = 1,
                         .framePadding = 1,
                         .headingRows = 1,
                         .rowShades = 2},
                        0, 0);
    // Must come first, as the table treats its first row as the heading. Empty descriptions still
    // give one empty row, so no data line slips into that place.
    writeRows(document, descriptions, separator);
    writeRows(document, text, separator);
}

void writeUserHeader(Pdf::DocStream& document, const IRecorderConfiguration& configuration,
                     UnitConverter& converter, const HeaderValues* pvs) {
    constexpr float kTextAndIcon[] = {70, 30};
    const PvFormat values(configuration.decimalMark(), configuration.decimalDigits(), pvs);
    TextOptions options;
    options.setLanguage(configuration.language());
    TextSystem texts(options);

    document.beginTable({.columnWidths = kTextAndIcon, .columnCount = 2, .rowShades = 1}, 0, 0);
    for (const HeaderRow& row : configuration.rows()) {
        std::string filled;
        std::string translated;
        values.formatText(row.text, filled, converter);
        // The values are filled in before the text system sees the row. If it fails, the row
        // appears untranslated instead of being lost.
        writeText(document, texts.formatText(filled, translated) < 0 ? filled : translated);
        if (row.horizontalRule) {
            document.horizontalRule(1);
        }
        document.newLine();
    }
    // All the rows share the first cell, separated by line breaks; the icon takes the second.
    document.nextCell();
    document.image({.name = configuration.headerIcon()}, true, 0, 1);
    document.endTable();
}

uint32_t permissionsOf(const IRecorderConfiguration& configuration) {
    return (configuration.allowPrint() ? Pdf::Permission::kPrint : 0) |
           (configuration.allowCopy() ? Pdf::Permission::kCopy : 0) |
           (configuration.allowEdit() ? Pdf::Permission::kEdit : 0);
}

}  // namespace

bool CreatePdf::arePasswordsDistinct(const IRecorderConfiguration& configuration) {
    constexpr size_t kReadBytes = 32;
    // take_front() returns a shorter password whole. Two passwords of 40 bytes that first differ
    // at byte 33 count as equal, and so do two empty ones.
    return StringRef(configuration.ownerPassword()).take_front(kReadBytes) !=
           StringRef(configuration.userPassword()).take_front(kReadBytes);
}

Status CreatePdf::create_(StringRef text, const IRecorderConfiguration& configuration,
                          const char* pdfName, const char* device, StringRef header,
                          StringRef descriptionsHeader, UnitConverter& converter,
                          InfoProvider& info, const HeaderValues* values) {
    Status status = 0;
    PdfError errors(status, info);
    const Pdf::PageSettings page{.font = configuration.font(),
                                 .pageFormat = configuration.pageFormat(),
                                 .pageMargin = configuration.pageMargin(),
                                 .pageDirection = configuration.pageDirection()};
    const auto service = vornCom::service<Pdf::IPdfService>();
    const auto document = service ? service->createDocument(page, errors) : nullptr;
    // A missing service and a document that could not be created give the same answer.
    if (!document) {
        return Code::kNoPdfService;
    }

    document->setSecurity(configuration.ownerPassword().c_str(),
                          configuration.userPassword().c_str(), permissionsOf(configuration));
    // Nothing in this function assigns `status` after its start; the document's calls change it
    // through `errors`.
    if (status < 0) {
        return status;
    }
    defineHeader_(*document, configuration, header, converter, values);
    writeTable(*document, text, header, descriptionsHeader);
    if (status < 0) {
        return status;
    }

    // The output is set up only once the content is complete, so an error up to here returns with
    // nothing written to the file.
    File file(Storage::kFileBufferSize, pdfName, device);
    Storage::OutStreamFile disk(file);
    document->write(disk);
    // Has to precede the status query, or a failure to write the remaining bytes would go
    // unnoticed.
    disk.flush();
    // An error of the document takes precedence over one of the disk.
    return status < 0 ? status : disk.status();
}

void CreatePdf::defineHeader_(Pdf::DocStream& document, const IRecorderConfiguration& configuration,
                              StringRef header, UnitConverter& converter,
                              const HeaderValues* values) {
    document.beginHeader();
    if (!configuration.headerTitle().empty()) {
        document.setTextStyle(Pdf::TextStyle::Title);
        writeText(document, configuration.headerTitle());
        // Back to the body style, so that the lines below the title do not inherit its style.
        document.setTextStyle(Pdf::TextStyle::Body);
        document.newLine();
    }
    if (configuration.headerType() == vnDATA_HEADER_STANDARD) {
        // Leaves out the first line, which carries the separator and not text for the reader. The
        // next statement also drops the last character. If nothing follows the first line, `size()
        // - 1` wraps to the largest value, substr() clamps it and the text is empty.
        const StringRef lines = header.split(Csv::kLineEnd).second;
        writeText(document, lines.substr(0, lines.size() - 1));
    } else {
        writeUserHeader(document, configuration, converter, values);
    }
    document.endHeader();
}

}  // namespace vorn::VnData
