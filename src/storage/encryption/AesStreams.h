// AES in CBC mode, as streams.
#pragma once

#include <mbedtls/aes.h>

#include <array>

#include "storage/encryption/Streams.h"

namespace vorn::Storage {

using AesBlock = std::array<uint8_t, 16>;

// Gathers bytes into blocks and runs them through the cipher.
class AesChain {
public:
    enum class Direction { Encrypt = MBEDTLS_AES_ENCRYPT, Decrypt = MBEDTLS_AES_DECRYPT };

    AesChain(Direction direction, const AesBlock& initialVector, const char* key, uint32_t keyBits);
    AesChain(const AesChain&) = delete;
    AesChain& operator=(const AesChain&) = delete;
    ~AesChain();

    // Takes bytes off the front of `input` until a block is complete, and answers its output; null
    // when the input ran out first.
    const AesBlock* consume(llvm::StringRef& input);

    size_t pendingCount() const { return pendingCount_; }

private:
    Direction direction_;
    mbedtls_aes_context context_{};
    AesBlock chainingVector_;
    AesBlock pending_{};
    AesBlock output_{};
    size_t pendingCount_ = 0;
};

class OutStreamAes final : public IOutStream {
public:
    OutStreamAes(IOutStream& inner, const AesBlock& initialVector, const char* key,
                 uint32_t keyBits)
        : chain_(AesChain::Direction::Encrypt, initialVector, key, keyBits), inner_(inner) {}
    ~OutStreamAes() override { flush(); }

    void write(const void* data, uint32_t length) override;

    // Fills a begun block with zeros and writes it. The inner stream is not flushed.
    void flush() override;

private:
    AesChain chain_;
    IOutStream& inner_;
};

// Gives one block at a time. An incomplete block at the end is dropped.
class InStreamAes final : public IInStream {
public:
    InStreamAes(IInStream& inner, const AesBlock& initialVector, const char* key, uint32_t keyBits)
        : chain_(AesChain::Direction::Decrypt, initialVector, key, keyBits), inner_(inner) {}

    bool read(const void** data, uint32_t* length) override;

private:
    AesChain chain_;
    llvm::StringRef piece_;
    IInStream& inner_;
};

}  // namespace vorn::Storage
