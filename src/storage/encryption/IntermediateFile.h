// An intermediate file is the data lines of one save, filled up with zeros to whole blocks and
// encrypted with AES-128 in CBC mode. The initial vector is zero, and the key is the start of the
// library's key phrase. There is no header and no checksum.
#pragma once

#include <string>

#include "storage/encryption/Streams.h"

namespace vorn::VnData {

struct DecryptAes {
    // Appends the text, which ends at the first zero byte; nothing without the key phrase.
    static void decrypt(Storage::IInStream& in, Storage::OutStreamMemory& out);
};

struct IntermediateFile {
    // What read() answers for a file that is something else, or is damaged.
    static constexpr Status kForeign = Code::kInvalidValue;

    // Fills an empty file.
    static Status write(const std::string& name, const std::string& device, llvm::StringRef text);

    // The last line of `text` is incomplete when the writing was cut short.
    static Status read(const std::string& name, const std::string& device, std::string& text);
};

}  // namespace vorn::VnData
