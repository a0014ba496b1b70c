#pragma once
// The platform's clipboard as the windows use it: copy a code, paste one.
// Without a clipboard on the device both say so in the debug log and fail.

#include <optional>
#include <string>

namespace engine {
class App;
}

namespace stylist {

bool CopyToClipboard(engine::App* app, const std::string& text);
// The clipboard's text with surrounding blanks trimmed; nothing when it holds none.
std::optional<std::string> PasteFromClipboard(engine::App* app);

}  // namespace stylist
