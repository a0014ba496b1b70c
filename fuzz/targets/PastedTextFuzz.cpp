// What a paste hands on from a clipboard another program filled: whole UTF-8
// with no control characters, nothing blank around it, the same when cleaned
// again, and then read as either code without a fault.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/TransferCode.h"
#include "base/Utf8.h"
#include "client/app/ClipboardText.h"
#include "fuzz/Broken.h"
#include "tables/OutfitCode.h"

namespace {

constexpr const char* kTarget = "pasted text";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> text = stylist::CleanPastedText(input);
    if (!text) return 0;
    if (text->empty()) Broken(kTarget, "an empty text handed on", input);
    if (!base::IsValidUtf8(*text)) Broken(kTarget, "malformed UTF-8 handed on", input);
    for (std::size_t at = 0; at < text->size();) {
        const base::Utf8Char c = base::DecodeUtf8At(*text, at);
        if (c.codePoint < 0x20 || c.codePoint == 0x7F)
            Broken(kTarget, "a control character handed on", input);
        at += c.length;
    }
    if (text->front() == ' ' || text->back() == ' ') Broken(kTarget, "a blank left around it", input);
    if (stylist::CleanPastedText(*text) != text) Broken(kTarget, "cleaning it again changes it", input);
    if (text->size() > input.size()) Broken(kTarget, "longer than what was pasted", input);
    (void)stylist::OutfitCode::Decode(*text);
    (void)base::NormalizeTransferCode(*text);
    return 0;
}
