#include "storage/encryption/IntermediateFile.h"

#include "storage/CsvFormat.h"
#include "storage/configuration/Secrets.h"
#include "storage/encryption/AesStreams.h"

namespace vorn::VnData {
namespace {

constexpr Storage::AesBlock kInitialVector{};
constexpr uint32_t kKeyBits = 128;

// An intermediate file is whole blocks. Other content decrypts to noise, which soon has a zero byte
// and seldom a line end.
bool looksLikeRows(llvm::StringRef text, uint32_t fileSize) {
    constexpr size_t kTooLongForNoise = 4096;
    const bool isWholeBlocks = fileSize % sizeof(Storage::AesBlock) == 0;
    const bool endsInLastBlock = text.size() + sizeof(Storage::AesBlock) > fileSize;
    return isWholeBlocks && endsInLastBlock &&
           (fileSize == 0 || text.contains(Csv::kLineEnd) || text.size() >= kTooLongForNoise);
}

}  // namespace

void DecryptAes::decrypt(Storage::IInStream& in, Storage::OutStreamMemory& out) {
    const auto phrase = SecurePassword::keyPhrase();
    if (!phrase) {
        return;
    }
    Storage::InStreamAes plain(in, kInitialVector, phrase->data(), kKeyBits);
    const void* block = nullptr;
    uint32_t length = 0;
    while (!plain.read(&block, &length)) {
        const size_t characters = strnlen(static_cast<const char*>(block), length);
        out.write(block, characters);
        if (characters < length) {
            return;
        }
    }
}

Status IntermediateFile::write(const std::string& name, const std::string& device,
                               llvm::StringRef text) {
    const auto phrase = SecurePassword::keyPhrase();
    if (!phrase) {
        return Code::kPasswordsInvalid;
    }
    File file(Storage::kFileBufferSize, name.c_str(), device.c_str());
    Storage::OutStreamFile disk(file);
    Storage::OutStreamAes cipher(disk, kInitialVector, phrase->data(), kKeyBits);
    cipher.write(text.data(), text.size());
    cipher.flush();
    disk.flush();
    return disk.status();
}

Status IntermediateFile::read(const std::string& name, const std::string& device,
                              std::string& text) {
    if (!SecurePassword::keyPhrase()) {
        return Code::kPasswordsInvalid;
    }
    File file(0);
    if (const Status status = file.open(name.c_str(), device.c_str(), true); status < 0) {
        return status;
    }
    text.resize(file.size());
    Storage::InStreamFile disk(file);
    Storage::OutStreamMemory memory(text.data(), text.size());
    DecryptAes::decrypt(disk, memory);
    text.resize(memory.used());

    if (file.error() != 0) {
        return file.error();
    }
    return looksLikeRows(text, file.size()) ? 0 : kForeign;
}

}  // namespace vorn::VnData
