#pragma once
// A browser that opens nothing and remembers what it was asked to open.

#include <string>
#include <vector>

#include "engine/platform/Browser.h"

namespace engine {

class RecordingBrowser final : public Browser {
  public:
    void OpenUrl(const std::string& url) override { m_Urls.push_back(url); }
    const std::vector<std::string>& Urls() const { return m_Urls; }

  private:
    std::vector<std::string> m_Urls;
};

}  // namespace engine
