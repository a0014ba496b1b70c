#pragma once
// Quit requests, remembered; the loop ends after the frame that asked.

#include "engine/platform/AppControl.h"

namespace engine {

class RecordingAppControl final : public AppControl {
  public:
    void Quit() override { ++m_QuitCount; }
    bool QuitRequested() const override { return m_QuitCount > 0; }
    int QuitCount() const { return m_QuitCount; }

  private:
    int m_QuitCount = 0;
};

}  // namespace engine
