/*
 * Hands out a new document for the given page settings, or, when the fault "PdfCreateDocument"
 * strikes, reports NotWritten to the caller's handler and returns null.
 */
#include "host/services/PdfService.h"

#include "host/os/System.h"
#include "host/services/pdf/Document.h"

namespace host {

Tevik::Pointer<vorn::Pdf::DocStream> PdfService::createDocument(const vorn::Pdf::PageSettings& page,
                                                                vorn::Pdf::IErrorHandler& errors) {
    if (system_.faults().strikes("PdfCreateDocument")) {
        errors.onError(pdf::Error::NotWritten, "PdfCreateDocument");
        return nullptr;
    }
    return Tevik::Pointer<vorn::Pdf::DocStream>(new pdf::Document(system_, page, errors));
}

}  // namespace host
