#pragma once
// The resource names and text codes that the layout files name: the pictures
// of "sprite", "pressedSprite" and "disabledSprite", the label ids from 20000
// to 20700 (each shows the text of that code after sign-in), and the sound
// clips given to effect sounds as the "m_Clip" field of a component.

#include <string>
#include <string_view>
#include <vector>

namespace stylist::content {

struct LayoutReference {
    std::string m_Where;  // "file.json: Window/Panel/Node"
    std::string m_Value;  // the name, or the code in decimal
};

class LayoutReferences {
  public:
    static constexpr int kFirstLabelCode = 20000;
    static constexpr int kLastLabelCode = 20700;

    // Scans one layout text; false (with `error` set) when it is no layout JSON.
    bool AddFile(const std::string& name, std::string_view json, std::string& error);

    std::vector<LayoutReference> m_Sprites;
    std::vector<LayoutReference> m_LabelCodes;
    std::vector<LayoutReference> m_SoundClips;
};

}  // namespace stylist::content
