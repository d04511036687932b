/*
 * Receives the callbacks of the PDF library and writes their outcome into a status that the caller
 * owns and must keep alive.
 */
#pragma once

#include "_Shared/logging/Log.h"
#include "model/InfoProvider.h"
#include "platform/PdfService.h"

namespace vorn::VnData {

// Turns whatever the PDF service reports into the status of the document being built.
class PdfError final : public Pdf::IErrorHandler {
public:
    PdfError(Status& status, InfoProvider& info) : status_(status), info_(info) {}

    void onError(Pdf::ErrorID::PfdServiceErrors code, const char* /*text*/) override {
        fail_(static_cast<uint32_t>(code));
    }

    void onInternalError(uint32_t code, uint32_t /*detail*/) override { fail_(code); }

    void onInternalResult(Log::EventRef& event) override {
        Log::event(event, vnDATA_ERR_FILE_SYSTEM, info_.registry).send();
        // An error noted earlier is kept here, whereas fail_() overwrites what is there.
        if (status_ == 0) {
            status_ = vnDATA_ERR_FILE_SYSTEM;
        }
    }

private:
    void fail_(uint32_t code) {
        constexpr uint32_t kLibraryError = 0xC0920000;
        // Only the low 16 bits of the code survive: 0x12345 becomes 0xC0922345.
        status_ = static_cast<Status>(kLibraryError | static_cast<uint16_t>(code));
    }

    Status& status_;
    InfoProvider& info_;
};

}  // namespace vorn::VnData
