#pragma once
// Borders of the interface skin's stretchable sprites (frames, buttons,
// tags): the corners keep their size and the edges stretch one way only,
// so a frame drawn larger than its picture keeps thin, round corners.
// Read from sprites/slices.json under the resource root:
//   {"panel_frame": [44, 44, 44, 44], ...}  left, top, right, bottom
// in the sprite's own units. A missing file means no slicing; a bad entry
// is logged and skipped.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

struct SliceBorder {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

class SpriteSlices {
  public:
    // Loads the table at `path`; an absent file gives an empty table.
    void Load(const std::filesystem::path& path);
    // Parses `json` (named `source` in log lines). False when it is no object.
    bool LoadText(std::string_view json, std::string_view source);

    // The sprite's borders, or null when it stretches whole.
    const SliceBorder* Find(const std::string& sprite) const;
    std::size_t Count() const { return m_Borders.size(); }

  private:
    std::unordered_map<std::string, SliceBorder> m_Borders;
};

}  // namespace engine
