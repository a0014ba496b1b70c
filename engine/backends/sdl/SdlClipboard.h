#pragma once
// The desktop's clipboard through SDL (the video subsystem must be up).

#include "engine/platform/Clipboard.h"

namespace engine {

class SdlClipboard final : public Clipboard {
  public:
    bool SetText(const std::string& text) override;
    std::optional<std::string> GetText() override;
};

}  // namespace engine
