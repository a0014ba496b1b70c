#pragma once
// The request envelope: the sign-in keys added to a record, the record as
// JSON, enciphered and in Base64; and the answer deciphered the same way. The
// key text is held only inside the cipher and never logged.

#include <optional>
#include <string>
#include <string_view>

#include "protocol/Cipher.h"
#include "protocol/Record.h"

namespace stylist {

class UserData;

class AES256 {
  public:
    // False (with a reason that never holds the key) when the key text is not 16, 24 or 32 bytes.
    bool SetKey(std::string_view tempkey, std::string* error);
    bool HasKey() const { return m_Cipher.has_value(); }

    // Adds UserIDLoginKey (the account id, empty before sign-in) and LoginKey
    // ("-1" before sign-in), writes JSON, enciphers, returns Base64. Empty without a key.
    std::string GetEncryptString(protocol::Record _dic, const UserData* user) const;
    // The answer line of an HTTP body; nullopt when it does not decode or decipher.
    std::optional<std::string> Decrypt(std::string_view body) const;

    // One-off forms with a key text; nullopt when the key or the input is unusable.
    static std::optional<std::string> AESEncrypt256(std::string_view Input, std::string_view key);
    static std::optional<std::string> Decrypt256(std::string_view Input, std::string_view key);

  private:
    std::optional<protocol::Cipher> m_Cipher;
};

}  // namespace stylist
