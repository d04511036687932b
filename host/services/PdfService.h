#pragma once

#include "platform/PdfService.h"
#include "platform/ServiceBase.h"

namespace host {

class System;

// Makes PDF documents. An icon is a PNG or JPEG file on a file device; one that cannot be used is
// left out with a line in the journal. Every call can be made to fail, as "PdfCreateDocument",
// "PdfWriteText" and so on.
class PdfService final : public vorn::ServiceBase<vorn::Pdf::IPdfService> {
public:
    explicit PdfService(System& system) : ServiceBase(kName), system_(system) {}

    Tevik::Pointer<vorn::Pdf::DocStream> createDocument(const vorn::Pdf::PageSettings& page,
                                                        vorn::Pdf::IErrorHandler& errors) override;

private:
    System& system_;
};

}  // namespace host
