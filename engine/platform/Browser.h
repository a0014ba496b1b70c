#pragma once
// Opening a web page outside the game.

#include <string>

namespace engine {

class Browser {
  public:
    virtual ~Browser() = default;
    virtual void OpenUrl(const std::string& url) = 0;
};

}  // namespace engine
