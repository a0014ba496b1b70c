/*
 * Enciphers and deciphers whole messages with OpenSSL, as raw bytes or wrapped in Base64. Create
 * checks the key length and fetches the algorithm once into a State that the copies of a Cipher
 * share and do not change. Each message gets a context of its own, so nothing carries over from
 * one message to the next. Failures come back as return values: an empty string from Encrypt,
 * nullopt from Decrypt.
 */
#include "protocol/Cipher.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>
#include <climits>

#include "base/Log.h"
#include "protocol/Base64.h"

namespace protocol {
namespace {

constexpr int kBlock = 16;
constexpr std::array<unsigned char, kBlock> kZeroIv{};

// Frees the context on every way out of Encrypt and Decrypt, early returns included.
struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

const char* AlgorithmFor(std::size_t keyBytes) {
    switch (keyBytes) {
        case 16:
            return "AES-128-CBC";
        case 24:
            return "AES-192-CBC";
        case 32:
            return "AES-256-CBC";
        default:
            return nullptr;
    }
}

}  // namespace

// Owns the key copy and the fetched algorithm. OPENSSL_cleanse is used because a compiler may drop
// an ordinary overwrite of memory about to be freed. The algorithm is still null here when the
// fetch in Create failed, which EVP_CIPHER_free accepts.
struct Cipher::State {
    std::string key;
    EVP_CIPHER* algorithm = nullptr;  // fetched once, not on every message

    ~State() {
        OPENSSL_cleanse(key.data(), key.size());
        EVP_CIPHER_free(algorithm);
    }
};

std::optional<Cipher> Cipher::Create(std::string_view key, std::string* error) {
    const char* name = AlgorithmFor(key.size());
    if (name == nullptr) {
        if (error) {
            *error =
                "cipher key must be 16, 24 or 32 bytes long, got " + std::to_string(key.size()) + " bytes";
        }
        return std::nullopt;
    }
    // The State owns the key before the fetch, so the early return below wipes it too.
    auto state = std::make_shared<State>();
    state->key.assign(key);
    state->algorithm = EVP_CIPHER_fetch(nullptr, name, nullptr);
    if (state->algorithm == nullptr) {
        if (error) *error = std::string("OpenSSL does not provide ") + name;
        return std::nullopt;
    }
    return Cipher(std::move(state));
}

std::size_t Cipher::KeyBytes() const {
    return m_State->key.size();
}

std::string Cipher::Encrypt(std::string_view plain) const {
    // OpenSSL takes lengths as int, and the output can be up to a block longer than the input, so
    // both must fit. The empty result cannot be mistaken for ciphertext, since padding makes even
    // an empty message 16 bytes long.
    if (plain.size() > static_cast<std::size_t>(INT_MAX - kBlock)) {
        base::LogError("Cipher: message of ", plain.size(), " bytes is too large");
        return {};
    }
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    // Padding adds 1 to 16 bytes: 5 bytes become 16, and 16 become 32.
    std::string out(plain.size() + kBlock, '\0');
    int written = 0;
    int finalLen = 0;
    const auto* key = reinterpret_cast<const unsigned char*>(m_State->key.data());
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (!ctx || EVP_EncryptInit_ex2(ctx.get(), m_State->algorithm, key, kZeroIv.data(), nullptr) != 1 ||
        EVP_EncryptUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), dst + written, &finalLen) != 1) {
        // Only an allocation failure inside OpenSSL gets here.
        ERR_clear_error();
        base::LogError("Cipher: encryption failed");
        return {};
    }
    // For 20 bytes, Update writes the one full block and Final the padded rest, 16 + 16 = 32. The
    // spare room is cut off.
    out.resize(static_cast<std::size_t>(written + finalLen));
    return out;
}

std::optional<std::string> Cipher::Decrypt(std::string_view cipher) const {
    if (cipher.empty() || cipher.size() % kBlock != 0) return std::nullopt;
    if (cipher.size() > static_cast<std::size_t>(INT_MAX - kBlock)) return std::nullopt;
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    // DecryptUpdate may need room for a block beyond its input, although the plaintext ends up
    // shorter than the ciphertext.
    std::string out(cipher.size() + kBlock, '\0');
    int written = 0;
    int finalLen = 0;
    const auto* key = reinterpret_cast<const unsigned char*>(m_State->key.data());
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (!ctx || EVP_DecryptInit_ex2(ctx.get(), m_State->algorithm, key, kZeroIv.data(), nullptr) != 1 ||
        EVP_DecryptUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(cipher.data()),
                          static_cast<int>(cipher.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), dst + written, &finalLen) != 1) {
        // Bad padding leaves an entry on the thread's error queue; drop it so
        // a stream of bad messages cannot make the queue grow.
        ERR_clear_error();
        return std::nullopt;
    }
    // Update holds back the last block until Final has checked and removed its padding: 32 bytes
    // made from a 20-byte message come out as 16 + 4. A lone block of padding gives an empty
    // string, which is a success and differs from nullopt.
    out.resize(static_cast<std::size_t>(written + finalLen));
    return out;
}

std::string Cipher::EncryptToBase64(std::string_view plain) const {
    // When Encrypt fails, its empty result encodes to an empty text, so callers see the failure as
    // "".
    return Base64Encode(Encrypt(plain));
}

std::optional<std::string> Cipher::DecryptFromBase64(std::string_view text) const {
    // An empty text passes Base64Decode as no bytes and is then refused by Decrypt.
    const std::optional<std::string> bytes = Base64Decode(text);
    if (!bytes) return std::nullopt;
    return Decrypt(*bytes);
}

}  // namespace protocol
