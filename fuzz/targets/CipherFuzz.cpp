// The cipher's decrypt and unpad on bytes from outside, raw and as Base64:
// bad blocks or padding give nullopt, and whatever deciphers enciphers back.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/Cipher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const protocol::Cipher cipher =
        *protocol::Cipher::Create("0123456789abcdef0123456789ABCDEF", nullptr);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto plain = cipher.Decrypt(bytes)) {
        if (cipher.Encrypt(*plain) != bytes) std::abort();
    }
    if (const auto plain = cipher.DecryptFromBase64(bytes)) {
        if (cipher.EncryptToBase64(*plain) != bytes) std::abort();
    }
    const auto round = cipher.Decrypt(cipher.Encrypt(bytes));
    if (!round || *round != bytes) std::abort();
    return 0;
}
