#pragma once

#include <hpdf.h>

#include <cstdint>
#include <string>

namespace host::pdf {

struct Security {
    std::string ownerPassword;
    std::string userPassword;
    uint32_t permissions;  // of vorn::Pdf::Permission
};

// One document of libharu, and its first error. libharu's calls do nothing with the null handles
// that a failed call leaves, so it is enough to ask at the end.
class Haru {
public:
    Haru();
    Haru(const Haru&) = delete;
    Haru& operator=(const Haru&) = delete;
    ~Haru() { HPDF_Free(document_); }

    HPDF_Doc get() const { return document_; }

    void protect(const Security& security);

    // The bytes of the file.
    std::string save();

    bool failed() const { return error_ != HPDF_OK; }
    uint32_t error() const { return error_; }
    uint32_t errorDetail() const { return errorDetail_; }

private:
    static void onError(HPDF_STATUS error, HPDF_STATUS detail, void* self);

    uint32_t error_ = HPDF_OK;
    uint32_t errorDetail_ = 0;
    HPDF_Doc document_;
};

}  // namespace host::pdf
