/*
 * Chains the JSON writer, the cipher and the form encoding into the request and answer formats. A
 * request passes through all three layers in that order; decoding undoes the form and cipher
 * layers and hands back JSON text, not a Record. An answer uses the cipher alone, with no JSON or
 * form step.
 */
#include "protocol/RequestEnvelope.h"

#include "base/Strings.h"
#include "protocol/FormEncoding.h"
#include "protocol/JsonWriter.h"

namespace protocol {
std::string EncodeRequest(const Cipher& cipher, const Record& record) {
    return cipher.EncryptToBase64(WriteJsonObject(record));
}

std::string BuildRequestBody(const Cipher& cipher, const Record& record) {
    // The form encoding is needed because Base64 may contain '+', which FormFieldValue would
    // otherwise read back as a space.
    return BuildFormBody(kRequestField, EncodeRequest(cipher, record));
}

std::optional<std::string> DecodeRequestBody(const Cipher& cipher, std::string_view body) {
    const std::optional<std::string> value = FormFieldValue(body, kRequestField);
    if (!value) return std::nullopt;
    return cipher.DecryptFromBase64(*value);
}

std::string EncodeAnswer(const Cipher& cipher, std::string_view line) {
    return cipher.EncryptToBase64(line);
}

std::optional<std::string> DecodeAnswer(const Cipher& cipher, std::string_view body) {
    return cipher.DecryptFromBase64(base::Trim(body));
}

}  // namespace protocol
