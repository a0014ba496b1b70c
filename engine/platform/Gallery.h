#pragma once
// The photo gallery: pictures saved into a named album.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Gallery {
  public:
    virtual ~Gallery() = default;
    // Saves PNG bytes under `fileName` in `album`; false when refused. Callers need not wait for it.
    virtual bool SavePng(const std::string& album, const std::string& fileName,
                         const std::vector<std::uint8_t>& png) = 0;
};

}  // namespace engine
