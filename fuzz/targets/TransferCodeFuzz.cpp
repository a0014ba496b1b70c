// Transfer codes as a player types or pastes them. What reads is 12
// characters of the alphabet, reads as itself, and reads back from the
// grouped form the window shows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/TransferCode.h"
#include "fuzz/Broken.h"

namespace {

constexpr const char* kTarget = "transfer code";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> code = base::NormalizeTransferCode(input);
    if (!code) return 0;
    if (code->size() != base::kTransferCodeLength) Broken(kTarget, "not 12 characters", input);
    for (char c : *code)
        if (base::kTransferCodeAlphabet.find(c) == std::string_view::npos)
            Broken(kTarget, "outside the alphabet", input);
    if (base::NormalizeTransferCode(*code) != code) Broken(kTarget, "does not read as itself", input);
    if (base::NormalizeTransferCode(base::GroupTransferCode(*code)) != code)
        Broken(kTarget, "its grouped form reads otherwise", input);
    return 0;
}
