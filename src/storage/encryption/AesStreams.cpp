/*
 * Cuts a byte stream of any piece sizes into 16-byte blocks and runs each through AES-CBC. Both
 * streams loop on AesChain::consume(), which keeps an incomplete block for the next call. Its
 * result lies in a buffer that the next block overwrites, so it must be used at once.
 */
#include "storage/encryption/AesStreams.h"

namespace vorn::Storage {

AesChain::AesChain(Direction direction, const AesBlock& initialVector, const char* key,
                   uint32_t keyBits)
    : direction_(direction), chainingVector_(initialVector) {
    const auto setKey =
        direction == Direction::Encrypt ? mbedtls_aes_setkey_enc : mbedtls_aes_setkey_dec;
    mbedtls_aes_init(&context_);
    setKey(&context_, reinterpret_cast<const uint8_t*>(key), keyBits);
}

AesChain::~AesChain() {
    mbedtls_aes_free(&context_);
}

const AesBlock* AesChain::consume(llvm::StringRef& input) {
    const llvm::StringRef taken = input.take_front(pending_.size() - pendingCount_);
    input = input.drop_front(taken.size());

    const uint8_t* block = taken.bytes_begin();
    // With 10 bytes pending and 20 coming in, 6 complete the block and the next call stores the
    // other 14. A whole block with nothing pending is used in place, without a copy.
    if (taken.size() < pending_.size()) {
        std::copy(taken.begin(), taken.end(), pending_.begin() + pendingCount_);
        pendingCount_ += taken.size();
        if (pendingCount_ < pending_.size()) {
            return nullptr;
        }
        block = pending_.data();
        pendingCount_ = 0;
    }
    // The call also updates chainingVector_ for the next block, so blocks must pass in stream
    // order.
    mbedtls_aes_crypt_cbc(&context_, static_cast<int>(direction_), output_.size(),
                          chainingVector_.data(), block, output_.data());
    return &output_;
}

void OutStreamAes::write(const void* data, uint32_t length) {
    llvm::StringRef rest(static_cast<const char*>(data), length);
    while (const AesBlock* block = chain_.consume(rest)) {
        inner_.write(block->data(), block->size());
    }
}

void OutStreamAes::flush() {
    // With 14 bytes pending, 2 zeros follow. On a block boundary nothing is written, so a second
    // flush, as by the destructor, adds nothing.
    if (chain_.pendingCount() > 0) {
        const AesBlock zeros{};
        write(zeros.data(), zeros.size() - chain_.pendingCount());
    }
}

bool InStreamAes::read(const void** data, uint32_t* length) {
    const AesBlock* block = nullptr;
    while ((block = chain_.consume(piece_)) == nullptr) {
        const void* next = nullptr;
        uint32_t nextLength = 0;
        if (inner_.read(&next, &nextLength)) {
            return true;
        }
        piece_ = {static_cast<const char*>(next), nextLength};
    }
    *data = block->data();
    *length = block->size();
    return false;
}

}  // namespace vorn::Storage
