/*
 * Copies text to the platform's clipboard and pastes from it, cleaning what comes in. Both
 * directions find the clipboard through ClipboardOf, which gives null without an app or a
 * clipboard.
 */
#include "client/app/ClipboardText.h"

#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/core/App.h"

namespace stylist {
namespace {

engine::Clipboard* ClipboardOf(engine::App* app) {
    engine::Clipboard* clipboard = app != nullptr ? app->GetPlatform().clipboard.get() : nullptr;
    if (clipboard == nullptr) base::LogDebug("clipboard: this device has none");
    return clipboard;
}

// Used for trimming at the ends only; the same characters between two visible ones are kept,
// joiners included.
bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\u00A0' || c == U'\u1680' || (c >= U'\u2000' && c <= U'\u200D') ||
           c == U'\u2028' || c == U'\u2029' || c == U'\u202F' || c == U'\u205F' || c == U'\u2060' ||
           c == U'\u3000' || c == U'\uFEFF';
}

}  // namespace

bool CopyToClipboard(engine::App* app, const std::string& text) {
    engine::Clipboard* clipboard = ClipboardOf(app);
    return clipboard != nullptr && clipboard->SetText(text);
}

std::optional<std::string> PasteFromClipboard(engine::App* app) {
    engine::Clipboard* clipboard = ClipboardOf(app);
    if (clipboard == nullptr) return std::nullopt;
    const std::optional<std::string> text = clipboard->GetText();
    if (!text) return std::nullopt;
    return CleanPastedText(*text);
}

std::optional<std::string> CleanPastedText(std::string_view text) {
    const std::string clean = base::Utf8Sanitize(text);
    // Sanitized first, so the loop decodes well-formed text. Positions are byte offsets: for a
    // no-break space (2 bytes), "AB" and a space, first becomes 2 and end 4, giving the 2 bytes of
    // "AB".
    std::size_t first = std::string::npos;
    std::size_t end = 0;
    for (std::size_t at = 0; at < clean.size();) {
        const base::Utf8Char c = base::DecodeUtf8At(clean, at);
        if (!IsBlank(c.codePoint)) {
            if (first == std::string::npos) first = at;
            end = at + c.length;
        }
        at += c.length;
    }
    if (first == std::string::npos) return std::nullopt;
    return clean.substr(first, end - first);
}

}  // namespace stylist
