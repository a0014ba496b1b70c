/*
 * Passes text to and from the desktop clipboard, reporting failure as false or nullopt rather than
 * as an empty text.
 */
#include "engine/backends/sdl/SdlClipboard.h"

#include <SDL.h>

#include "base/Log.h"
#include "base/Utf8.h"

namespace engine {

bool SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        base::LogWarning("clipboard: cannot copy: ", SDL_GetError());
        return false;
    }
    return true;
}

std::optional<std::string> SdlClipboard::GetText() {
    if (SDL_HasClipboardText() != SDL_TRUE) return std::nullopt;
    char* raw = SDL_GetClipboardText();
    if (raw == nullptr) return std::nullopt;
    // SDL allocated the buffer, so it is copied first and then released with SDL_free.
    std::string text(raw);
    SDL_free(raw);
    // Another program put it there: only whole, visible characters go on.
    text = base::Utf8Sanitize(text);
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace engine
