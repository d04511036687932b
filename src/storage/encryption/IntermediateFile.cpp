#include "storage/encryption/IntermediateFile.h"

#include <algorithm>

#include "storage/CsvFormat.h"
#include "storage/configuration/Secrets.h"
#include "storage/encryption/AesStreams.h"

namespace vorn::VnData {
namespace {

using Storage::AesBlock;

constexpr AesBlock kInitialVector{};
constexpr uint32_t kKeyBits = 128;

// Opens a file of the series for reading, and answers kForeign for one that cannot be an
// intermediate file by its size or its first bytes.
Status openCandidate(File& file, const std::string& name, const std::string& device) {
    if (const Status status = file.open(name.c_str(), device.c_str(), true); status < 0) {
        return status;
    }
    const uint32_t size = file.size();
    if (size % sizeof(AesBlock) != 0 || size > IntermediateFile::kLargestFile) {
        return IntermediateFile::kForeign;
    }
    char start[Csv::kSeparatorKey.size()] = {};
    if (size >= sizeof start) {
        if (const Status status = file.readFromOffset(start, sizeof start, 0); status != 0) {
            return status;
        }
    }
    return llvm::StringRef(start, sizeof start) == Csv::kSeparatorKey ? IntermediateFile::kForeign
                                                                      : 0;
}

// Follows the plaintext block by block, as the recorder writes it: text without a zero byte, then
// zeros in the last block only, and the text's last two characters a line end.
class TextCheck {
public:
    explicit TextCheck(uint32_t blocks) : blocksLeft_(blocks) {}

    // Answers whether the text may still be the recorder's.
    bool take(const AesBlock& cipher, const AesBlock& plain) {
        // Chained blocks of the recorder's never repeat; those of a file of one block repeated do.
        if (cipher == previousCipher_ || isEnded_) {
            return false;
        }
        previousCipher_ = cipher;
        --blocksLeft_;
        const auto zero = std::find(plain.begin(), plain.end(), 0);
        if (zero != plain.end()) {
            isEnded_ = true;
            if (blocksLeft_ > 0 || zero == plain.begin() ||
                std::any_of(zero, plain.end(), [](uint8_t byte) { return byte != 0; })) {
                return false;
            }
        }
        for (auto byte = plain.begin(); byte != zero; ++byte) {
            ending_[0] = ending_[1];
            ending_[1] = static_cast<char>(*byte);
        }
        return true;
    }

    bool endsWithLineEnd() const { return llvm::StringRef(ending_, 2) == Csv::kLineEnd; }

private:
    uint32_t blocksLeft_;
    bool isEnded_ = false;
    AesBlock previousCipher_{};  // the initial vector comes before the first
    char ending_[2] = {};
};

}  // namespace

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

Status IntermediateFile::check(const std::string& name, const std::string& device) {
    return scan_(name, device, nullptr);
}

Status IntermediateFile::read(const std::string& name, const std::string& device,
                              std::string& text) {
    return scan_(name, device, &text);
}

Status IntermediateFile::scan_(const std::string& name, const std::string& device,
                               std::string* text) {
    const auto phrase = SecurePassword::keyPhrase();
    if (!phrase) {
        return Code::kPasswordsInvalid;
    }
    File file(0);
    if (const Status status = openCandidate(file, name, device); status != 0) {
        return status;
    }
    if (file.size() == 0) {
        return kForeign;  // no row in it
    }
    if (text != nullptr) {
        text->reserve(text->size() + file.size());
    }

    Storage::InStreamFile disk(file);
    Storage::AesChain chain(Storage::AesChain::Direction::Decrypt, kInitialVector, phrase->data(),
                            kKeyBits);
    TextCheck check(file.size() / sizeof(AesBlock));
    const void* piece = nullptr;
    uint32_t length = 0;
    while (!disk.read(&piece, &length)) {
        llvm::StringRef rest(static_cast<const char*>(piece), length);
        while (rest.size() >= sizeof(AesBlock)) {
            AesBlock cipher;
            std::copy_n(rest.bytes_begin(), cipher.size(), cipher.begin());
            const AesBlock& plain = *chain.consume(rest);
            if (!check.take(cipher, plain)) {
                return kForeign;
            }
            if (text != nullptr) {
                text->append(plain.begin(), std::find(plain.begin(), plain.end(), 0));
            }
        }
    }
    if (disk.status() != 0) {
        return disk.status();
    }
    return check.endsWithLineEnd() ? 0 : kForeign;
}

}  // namespace vorn::VnData
