// PDF documents, built in the background.
#pragma once

#include <llvm/ADT/StringRef.h>

#include "platform/DiagnosticService.h"

namespace vorn::Storage {

// Library: a sink for bytes, the document's file, handed to DocStream::write(). It keeps its
// failures for its owner to ask about.
class IOutStream {
public:
    virtual ~IOutStream() = default;
    virtual void write(const void* data, uint32_t length) = 0;
    virtual void flush() = 0;
};

}  // namespace vorn::Storage

namespace vorn::Pdf {

namespace ErrorID {
enum class PfdServiceErrors : uint32_t {
    InvalidSettings = 0x0E01,
    SecurityRefused = 0x0E02,
    WrongOrder = 0x0E03,
    ImageUnusable = 0x0E04,
    NotWritten = 0x0E05,
};
}  // namespace ErrorID

// Library: handed to IPdfService::createDocument(). Any report means that the document is not to
// be relied on.
class IErrorHandler {
public:
    virtual ~IErrorHandler() = default;
    virtual void onError(ErrorID::PfdServiceErrors code, const char* text) = 0;
    virtual void onInternalError(uint32_t code, uint32_t detail) = 0;
    virtual void onInternalResult(Log::EventRef& event) = 0;
};

// The values are those of the enumerations in VnData.h.
struct PageSettings {
    int32_t font = 0;
    int32_t pageFormat = 0;
    int32_t pageMargin = 0;
    int32_t pageDirection = 0;
    int32_t reserved[6] = {};
};

struct IconDescription {
    bool inMemory = false;
    uint32_t reserved = 0;
    llvm::StringRef name;  // empty: no icon
};

struct TableDescription {
    const float* columnWidths = nullptr;  // relative to each other
    uint32_t columnCount = 0;
    float background[3] = {};
    float ruleWidth = 0;
    float framePadding = 0;
    uint32_t headingRows = 0;  // repeated on every page
    uint32_t rowShades = 0;    // 1: all rows alike; 2: every other row is shaded
    bool fillsPageWidth = true;
    bool keepsTogether = false;
};

enum class TextStyle : uint32_t { Title = 2, Body = 5 };

namespace Permission {
inline constexpr uint32_t kPrint = 1;
inline constexpr uint32_t kCopy = 2;
inline constexpr uint32_t kEdit = 4;
}  // namespace Permission

// Controller: one document, made by IPdfService. It copies what it is given. What stands between
// beginHeader() and endHeader() heads every page; write() closes a table that is still open.
class DocStream {
public:
    virtual void writeText(const char* text, uint32_t length, uint32_t reserved1,
                           uint32_t reserved2) = 0;
    virtual void horizontalRule(float thickness) = 0;
    virtual void image(const IconDescription& icon, bool alignRight, uint32_t reserved,
                       float scale) = 0;
    virtual void newLine() = 0;
    virtual void beginHeader() = 0;
    virtual void endHeader() = 0;
    virtual void beginTable(const TableDescription& table, uint32_t reserved1,
                            uint32_t reserved2) = 0;
    virtual void nextCell() = 0;
    virtual void nextRow() = 0;
    virtual void endTable() = 0;
    virtual void setTextStyle(TextStyle style) = 0;
    virtual void setSecurity(const char* ownerPassword, const char* userPassword,
                             uint32_t permissions) = 0;

    // Hands the whole document to the stream in one write.
    virtual void write(Storage::IOutStream& stream) = 0;

    // The last release deletes the document.
    virtual void release() = 0;
    virtual void acquire() = 0;

protected:
    ~DocStream() = default;
};

// Controller, optional: has no identifier of its own, so the name and that of IService must do.
// Without it a PDF recorder's conversions fail (vnDATA_ERR_FILE_SYSTEM), and its intermediate
// files wait for the next one; CSV recorders do without it.
class IPdfService : public IService {
public:
    static constexpr const char* kName = "vorn.Pdf";

    // `errors` must outlive the document. Null when none can be made.
    virtual Tevik::Pointer<DocStream> createDocument(const PageSettings& page,
                                                     IErrorHandler& errors) = 0;
};

}  // namespace vorn::Pdf
