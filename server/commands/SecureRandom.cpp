/*
 * Shapes OpenSSL random bytes into keys and codes. Each function passes a failed draw on as
 * nullopt, and none checks whether a value is already in use.
 */
#include "server/commands/SecureRandom.h"

#include <openssl/rand.h>

#include <cstdint>

#include "base/TransferCode.h"

namespace server {
namespace {

std::optional<std::uint32_t> Random32() {
    std::uint32_t value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> RandomLoginKey() {
    // Zero is not a valid key, so it is drawn again, at most four times in all.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const auto value = Random32();
        if (!value) return std::nullopt;
        // Clearing the top bit keeps the cast from going negative.
        const int key = static_cast<int>(*value & 0x7FFFFFFFu);
        if (key != 0) return key;
    }
    return std::nullopt;
}

std::optional<int> RandomFriendCode() {
    const auto value = Random32();
    if (!value) return std::nullopt;
    // The remainder is 0 to 89999999, so the code runs from 10000000 to 99999999; a draw of
    // 90000005 gives 10000005.
    return 10000000 + static_cast<int>(*value % 90000000u);
}

std::optional<std::string> RandomHex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        return std::nullopt;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char c : raw) {
        // High half first: byte 0xA7 becomes "a7", so the text is twice as long as bytes.
        text += kDigits[c >> 4];
        text += kDigits[c & 15];
    }
    return text;
}

std::optional<std::string> RandomTransferCode() {
    // Bytes at or past the largest multiple of the alphabet's size are drawn
    // again, so that no character is likelier than another.
    const std::size_t size = base::kTransferCodeAlphabet.size();
    // For an alphabet of 10 the limit would be 250, and bytes 250 to 255 are redrawn.
    const unsigned limit = static_cast<unsigned>(256 - 256 % size);
    std::string code;
    for (int draws = 0; code.size() < base::kTransferCodeLength; ++draws) {
        unsigned char byte = 0;
        // Rejected bytes count as draws too, so the loop cannot run forever.
        if (draws > 1000 || RAND_bytes(&byte, 1) != 1) return std::nullopt;
        if (byte < limit) code += base::kTransferCodeAlphabet[byte % size];
    }
    return code;
}

}  // namespace server
