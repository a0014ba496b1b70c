// Base64: decoding any text never fails loudly, and what decodes encodes back.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto bytes = protocol::Base64Decode(text)) {
        // Strict decoding: the only text that gives these bytes is their own encoding.
        if (protocol::Base64Encode(*bytes) != text) std::abort();
    }
    const std::string encoded = protocol::Base64Encode(text);
    const auto back = protocol::Base64Decode(encoded);
    if (!back || *back != text) std::abort();
    return 0;
}
