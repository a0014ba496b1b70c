#pragma once
// The platform's clipboard as the windows use it: copy a code, paste one.
// Without a clipboard on the device both say so in the debug log and fail.

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class App;
}

namespace stylist {

bool CopyToClipboard(engine::App* app, const std::string& text);
// The clipboard's text as CleanPastedText leaves it; nothing when it holds none.
std::optional<std::string> PasteFromClipboard(engine::App* app);

// What a paste hands on, whoever put it on the clipboard: malformed UTF-8 and
// control characters dropped, then the blanks around it trimmed, the ones
// other programs put there too (no-break and ideographic spaces, zero-width
// characters, a byte-order mark). Nothing when no text is left.
std::optional<std::string> CleanPastedText(std::string_view text);

}  // namespace stylist
