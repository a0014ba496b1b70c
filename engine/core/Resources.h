#pragma once
// Text, sprites, item parts, sounds and layouts found by name under the
// resource root. A missing resource is an empty result and a debug-log line;
// a name that could leave the root ("..", absolute, NUL) is refused.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
  public:
    // `root` empty: see FindRoot.
    explicit Resources(std::filesystem::path root = {});

    // The first of: `configured` (a setting or flag), $STYLIST_RESOURCE_ROOT,
    // an installed share/stylist next to the program, the source tree it was built from.
    static std::filesystem::path FindRoot(const std::filesystem::path& configured = {});

    const std::filesystem::path& Root() const { return m_Root; }

    // "GameTable/ITM6" -> <root>/client/GameTable/ITM6, other names -> <root>/assets/text/<name>.
    // Bytes as stored (line ends kept); empty when missing.
    std::string ReadText(std::string_view name) const;
    // Paths of existing files, or empty.
    std::filesystem::path SpritePath(std::string_view name) const;  // assets/sprites/<name>.svg|.png
    std::filesystem::path PartPath(std::string_view name) const;    // assets/parts/<name>.json
    std::filesystem::path SoundPath(std::string_view name) const;   // assets/sounds/<name>.wav|.ogg
    std::filesystem::path LayoutPath(std::string_view name) const;  // assets/layout/<name>.json

    // A relative name without "..", "." parts, NUL or backslashes.
    static bool IsSafeName(std::string_view name);

  private:
    std::filesystem::path Existing(std::string_view kind, std::string_view folder, std::string_view name,
                                   std::initializer_list<std::string_view> extensions) const;
    std::filesystem::path m_Root;
};

}  // namespace engine
