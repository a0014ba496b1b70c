#include "client/app/ClipboardText.h"

#include "base/Log.h"
#include "base/Strings.h"
#include "engine/core/App.h"

namespace stylist {
namespace {

engine::Clipboard* ClipboardOf(engine::App* app) {
    engine::Clipboard* clipboard = app != nullptr ? app->GetPlatform().clipboard.get() : nullptr;
    if (clipboard == nullptr) base::LogDebug("clipboard: this device has none");
    return clipboard;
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
    const std::string_view trimmed = base::Trim(*text);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

}  // namespace stylist
