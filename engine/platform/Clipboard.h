#pragma once
// The system clipboard, text only. What it holds came from anywhere (another
// program, another player), so readers treat it as outside input.

#include <optional>
#include <string>

namespace engine {

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // False when the system refused the text (logged).
    virtual bool SetText(const std::string& text) = 0;
    // The clipboard's text; nothing when it holds none or cannot be read.
    virtual std::optional<std::string> GetText() = 0;
};

}  // namespace engine
