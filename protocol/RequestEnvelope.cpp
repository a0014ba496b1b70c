#include "protocol/RequestEnvelope.h"

#include "protocol/FormEncoding.h"
#include "protocol/JsonWriter.h"

namespace protocol {
namespace {

std::string_view TrimAsciiSpace(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string EncodeRequest(const Cipher& cipher, const Record& record) {
    return cipher.EncryptToBase64(WriteJsonObject(record));
}

std::string BuildRequestBody(const Cipher& cipher, const Record& record) {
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
    return cipher.DecryptFromBase64(TrimAsciiSpace(body));
}

}  // namespace protocol
