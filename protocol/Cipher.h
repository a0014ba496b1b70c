#pragma once
// AES in CBC mode with PKCS7 padding and an all-zero initialisation vector,
// keyed with the key text's bytes as they are. The fixed IV means the same
// plaintext always gives the same ciphertext; peers depend on that format.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace protocol {

class Cipher {
  public:
    // 16, 24 or 32 byte keys select AES-128, AES-192 or AES-256. Any other
    // length gives nullopt and a reason in *error (which never holds the key).
    static std::optional<Cipher> Create(std::string_view key, std::string* error);

    // Raw ciphertext bytes; always a whole number of 16-byte blocks.
    std::string Encrypt(std::string_view plain) const;
    // nullopt for empty input, a partial block, or bad padding.
    std::optional<std::string> Decrypt(std::string_view cipher) const;

    std::string EncryptToBase64(std::string_view plain) const;
    // nullopt when the text is not strict Base64 or does not decipher.
    std::optional<std::string> DecryptFromBase64(std::string_view text) const;

    std::size_t KeyBytes() const;

  private:
    struct State;
    explicit Cipher(std::shared_ptr<const State> state) : m_State(std::move(state)) {}

    // Shared so copies are cheap; the key is wiped when the last copy goes.
    std::shared_ptr<const State> m_State;
};

}  // namespace protocol
