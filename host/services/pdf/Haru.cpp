/*
 * Creates a libharu document, encrypts it on request and turns it into a string of bytes.
 * libharu's error callback and this code's own checks meet in onError, which keeps only the first
 * error. protect() must come before save(), since the bytes are made there.
 */
#include "host/services/pdf/Haru.h"

#include "platform/PdfService.h"

namespace host::pdf {

namespace {

constexpr HPDF_UINT kKeyBytes = 16;

// The bits of a file's permission word for which libharu has no names.
constexpr HPDF_UINT kReservedBits = 0xFFFFF0C0;
constexpr HPDF_UINT kFillForms = 1 << 8;
constexpr HPDF_UINT kReadAloud = 1 << 9;
constexpr HPDF_UINT kAssemble = 1 << 10;
constexpr HPDF_UINT kPrintInFullQuality = 1 << 11;

HPDF_UINT permissionWord(uint32_t permissions) {
    namespace Permission = vorn::Pdf::Permission;
    // kPrint alone gives 0xFFFFFAC4: the reserved bits, reading aloud, and printing in both
    // qualities.
    HPDF_UINT word = kReservedBits | kReadAloud;
    if ((permissions & Permission::kPrint) != 0) {
        word |= HPDF_ENABLE_PRINT | kPrintInFullQuality;
    }
    if ((permissions & Permission::kCopy) != 0) {
        word |= HPDF_ENABLE_COPY;
    }
    if ((permissions & Permission::kEdit) != 0) {
        word |= HPDF_ENABLE_EDIT_ALL | HPDF_ENABLE_EDIT | kFillForms | kAssemble;
    }
    return word;
}

}  // namespace

// libharu may call onError from within HPDF_New, so the error fields must stay declared before
// document_ to be set by then.
Haru::Haru() : document_(HPDF_New(onError, this)) {
    if (document_ == nullptr) {
        onError(HPDF_FAILD_TO_ALLOC_MEM, 0, this);
    }
    HPDF_SetCompressionMode(document_, HPDF_COMP_ALL);
}

void Haru::protect(const Security& security) {
    // The passwords come first, because libharu refuses a mode or permissions for a document
    // without them.
    HPDF_SetPassword(document_, security.ownerPassword.c_str(), security.userPassword.c_str());
    HPDF_SetEncryptionMode(document_, HPDF_ENCRYPT_R3, kKeyBytes);
    HPDF_SetPermission(document_, permissionWord(security.permissions));
}

std::string Haru::save() {
    if (failed() || HPDF_SaveToStream(document_) != HPDF_OK) {
        // Counts only if no earlier error is recorded.
        onError(HPDF_INVALID_DOCUMENT, 0, this);
        return {};
    }
    HPDF_UINT32 size = HPDF_GetStreamSize(document_);
    std::string bytes(size, '\0');
    HPDF_ReadFromStream(document_, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    // The read sets size to the bytes it delivered.
    if (size != bytes.size()) {
        onError(HPDF_STREAM_EOF, 0, this);
    }
    return bytes;
}

void Haru::onError(HPDF_STATUS error, HPDF_STATUS detail, void* self) {
    auto& haru = *static_cast<Haru*>(self);
    if (!haru.failed()) {
        haru.error_ = error;
        haru.errorDetail_ = detail;
    }
}

}  // namespace host::pdf
