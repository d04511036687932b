// An intermediate file is the data lines of one save, filled up with zeros to whole blocks and
// encrypted with AES-128 in CBC mode. The initial vector is zero, and the key is the start of the
// library's key phrase. There is no header and no checksum.
#pragma once

#include <string>

#include "storage/encryption/Streams.h"

namespace vorn::VnData {

struct IntermediateFile {
    // What check() and read() answer for a file that is something else.
    static constexpr Status kForeign = Code::kInvalidValue;

    // No intermediate file is larger: a save with more text is written into several.
    static constexpr uint32_t kLargestFile = 16 * 1024 * 1024;

    // Fills an empty file.
    static Status write(const std::string& name, const std::string& device, llvm::StringRef text);

    // Whether a file that bears a name of the series is one that the recorder wrote: its size in
    // whole blocks up to kLargestFile, and its text whole lines, each ended by CR LF, followed only
    // by the zeros that fill up the last block. A file that begins as a CSV file does is none. It
    // reads one piece of the file at a time, and stops at the first sign of something else.
    static Status check(const std::string& name, const std::string& device);

    // Appends the text of a file that passes check(), and answers as check() does; what it
    // appends of another file is no part of the recorder's.
    static Status read(const std::string& name, const std::string& device, std::string& text);

private:
    static Status scan_(const std::string& name, const std::string& device, std::string* text);
};

}  // namespace vorn::VnData
