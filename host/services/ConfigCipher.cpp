#include "host/services/ConfigCipher.h"

#include <mbedtls/gcm.h>
#include <mbedtls/sha256.h>
#include <unistd.h>

#include <climits>
#include <nlohmann/json.hpp>

namespace host {
namespace {

// A sealed value is the nonce, the tag and the encrypted text.
constexpr const char* kSealed = "Encrypted";
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr size_t kTextOffset = kNonceSize + kTagSize;

unsigned char* bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

const unsigned char* bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

class Gcm {
public:
    Gcm() { mbedtls_gcm_init(&context_); }
    Gcm(const Gcm&) = delete;
    Gcm& operator=(const Gcm&) = delete;
    ~Gcm() { mbedtls_gcm_free(&context_); }

    bool setKey(const ConfigCipher::Key& key) {
        return mbedtls_gcm_setkey(&context_, MBEDTLS_CIPHER_ID_AES, key.data(),
                                  key.size() * CHAR_BIT) == 0;
    }

    std::optional<std::string> encrypt(std::string_view path, std::string_view text) {
        std::string sealed(kTextOffset + text.size(), '\0');
        unsigned char* nonce = bytes(sealed);
        if (getentropy(nonce, kNonceSize) != 0 ||
            mbedtls_gcm_crypt_and_tag(&context_, MBEDTLS_GCM_ENCRYPT, text.size(), nonce,
                                      kNonceSize, bytes(path), path.size(), bytes(text),
                                      nonce + kTextOffset, kTagSize, nonce + kNonceSize) != 0) {
            return std::nullopt;
        }
        return sealed;
    }

    std::optional<std::string> decrypt(std::string_view path, std::string_view sealed) {
        if (sealed.size() < kTextOffset) {
            return std::nullopt;
        }
        std::string text(sealed.size() - kTextOffset, '\0');
        const unsigned char* nonce = bytes(sealed);
        if (mbedtls_gcm_auth_decrypt(&context_, text.size(), nonce, kNonceSize, bytes(path),
                                     path.size(), nonce + kNonceSize, kTagSize, nonce + kTextOffset,
                                     bytes(text)) != 0) {
            return std::nullopt;
        }
        return text;
    }

private:
    mbedtls_gcm_context context_;
};

}  // namespace

void ConfigCipher::protect(const std::string& path, std::string_view keyPhrase) {
    Key key;
    if (mbedtls_sha256_ret(bytes(keyPhrase), keyPhrase.size(), key.data(), /*is224=*/0) == 0) {
        const std::lock_guard lock(mutex_);
        keys_[path] = key;
    }
}

std::optional<Json> ConfigCipher::seal(const std::string& path, const std::string& text) const {
    if (text.empty()) {
        return Json(text);
    }
    const auto key = keyFor(path);
    Gcm gcm;
    const auto sealed = key && gcm.setKey(*key) ? gcm.encrypt(path, text) : std::nullopt;
    if (!sealed) {
        return std::nullopt;
    }
    return bytesValue(kSealed, *sealed);
}

std::optional<std::string> ConfigCipher::open(const std::string& path, const Json* value) const {
    if (value == nullptr || *value == Json("")) {
        return "";
    }
    const auto key = keyFor(path);
    const auto sealed = bytesOf(kSealed, value);
    Gcm gcm;
    return key && sealed && gcm.setKey(*key) ? gcm.decrypt(path, *sealed) : std::nullopt;
}

std::optional<ConfigCipher::Key> ConfigCipher::keyFor(const std::string& path) const {
    const std::lock_guard lock(mutex_);
    const auto found = keys_.find(path);
    return found == keys_.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace host
