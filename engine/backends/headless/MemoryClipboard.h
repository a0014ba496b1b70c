#pragma once
// A clipboard of its own in memory: what one run copies, the same run pastes.

#include <optional>
#include <string>

#include "engine/platform/Clipboard.h"

namespace engine {

class MemoryClipboard final : public Clipboard {
  public:
    bool SetText(const std::string& text) override {
        m_Text = text;
        return true;
    }
    std::optional<std::string> GetText() override { return m_Text; }

  private:
    std::optional<std::string> m_Text;
};

}  // namespace engine
