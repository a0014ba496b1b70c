/*
 * Wraps requests and unwraps answers with one cipher that SetKey must create first. Until then
 * GetEncryptString returns an empty string and Decrypt returns nullopt; the static forms build
 * their own cipher for each call.
 */
#include "client/net/AES256.h"

#include "client/net/UserData.h"
#include "protocol/RequestEnvelope.h"

namespace stylist {

bool AES256::SetKey(std::string_view tempkey, std::string* error) {
    // A failed call also drops the earlier key, so HasKey turns false.
    m_Cipher = protocol::Cipher::Create(tempkey, error);
    return m_Cipher.has_value();
}

std::string AES256::GetEncryptString(protocol::Record _dic, const UserData* user) const {
    if (!m_Cipher) return {};
    // The record is a by-value copy, so the caller's own never gains these two fields.
    _dic.Set("UserIDLoginKey", user != nullptr ? user->m_ID : std::string());
    _dic.Set("LoginKey", std::to_string(user != nullptr ? user->iLoginKey : -1));
    return protocol::EncodeRequest(*m_Cipher, _dic);
}

std::optional<std::string> AES256::Decrypt(std::string_view body) const {
    if (!m_Cipher) return std::nullopt;
    return protocol::DecodeAnswer(*m_Cipher, body);
}

std::optional<std::string> AES256::AESEncrypt256(std::string_view Input, std::string_view key) {
    std::string error;
    // The reason for a bad key stays in the local string; callers see just nullopt.
    auto cipher = protocol::Cipher::Create(key, &error);
    if (!cipher) return std::nullopt;
    return cipher->EncryptToBase64(Input);
}

std::optional<std::string> AES256::Decrypt256(std::string_view Input, std::string_view key) {
    std::string error;
    auto cipher = protocol::Cipher::Create(key, &error);
    if (!cipher) return std::nullopt;
    return cipher->DecryptFromBase64(Input);
}

}  // namespace stylist
