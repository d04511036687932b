#pragma once

#include <map>
#include <string>

#include "host/services/pdf/Haru.h"

namespace host {
class System;
}

namespace host::pdf {

// The pictures of one document, from PNG and JPEG files on the file devices.
class Icons {
public:
    Icons(Haru& haru, System& system) : haru_(haru), system_(system) {}

    // Null, with one line in the journal, when the file is missing or of no use.
    HPDF_Image find(const std::string& name);

private:
    HPDF_Image load(const std::string& name);

    Haru& haru_;
    System& system_;
    std::map<std::string, HPDF_Image> images_;
};

}  // namespace host::pdf
