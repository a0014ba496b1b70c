#pragma once
// Ending the application: set by a quit message box or by closing the window.

#include "engine/platform/AppControl.h"

namespace engine {

class SdlAppControl final : public AppControl {
  public:
    void Quit() override { m_Quit = true; }
    bool QuitRequested() const override { return m_Quit; }

  private:
    bool m_Quit = false;
};

}  // namespace engine
